// The list editor in a real headless Chromium, on a scratch copy of the sample world with the
// scripted gate and client: an administrator added on "管理员列表" is live at once and saved; a
// map added and saved on "禁止传送地图" is in DisableMoveMap.txt and refuses that administrator's
// move at once; after a restart both come back from their files. Duplicates and a bad address are
// refused with their message boxes; a Save clears the modified mark of every name-list page.
// Screenshots are kept under build/web-artifacts/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { answerBox, openMenu, saveButtons, shot, untilModified, untilSaved, withWorld } from './harness.mjs';

const box = (page, name) => page.locator(`#page [data-list="${name}"]`);
const field = (page, name) => page.locator(`#page [data-control="${name}"]`);
const press = (page, name) => page.click(`#page [data-button="${name}"]`);
const envirText = (dir, file) => new TextDecoder('gbk').decode(fs.readFileSync(path.join(dir, 'Envir', file)));
// The move command, at a level (5) below the one that frees an administrator from the list.
const move = 'ask Keeper 不允许传送 @PositionMove 1 1 30';

async function openEditor(page) {
  await openMenu(page, 'MENU_VIEW', 'MENU_VIEW_LIST');
  await box(page, 'ListBoxDisableMakeList').waitFor();
}

test('an operator adds an administrator and bars a map from teleport moves', { timeout: 400000 }, async () => {
  await withWorld({}, async ({ dir, page, standIns, restart }) => {
    await openEditor(page);
    const captions = (await page.locator('#page [data-tab-button]').allTextContents()).map((c) => c.trim());
    assert.equal(captions.length, 15);
    assert.deepEqual(captions.slice(0, 5), ['禁止制造物品', '允许制造物品', '游戏日志过滤', '禁止传送地图', '禁止发言列表']);
    assert.equal(await page.locator(saveButtons).count(), 8);
    for (const b of await page.locator(saveButtons).all()) assert.ok(await b.isDisabled());

    // The administrator: live at once, in the file only through the page's own Save.
    await page.click('#page [data-tab-button="AdminList"]');
    await field(page, 'EditAdminName').fill('Keeper');
    await field(page, 'EditAdminPremission').fill('5');
    await press(page, 'ButtonAdminListAdd');
    await box(page, 'ListBoxAdminList').locator('option', { hasText: 'Keeper - 5' }).waitFor();
    await press(page, 'ButtonAdminListAdd');
    await answerBox(page, '输入不正确！！！', true);  // the fields were cleared
    await shot(page, 'page-list-editor-admins');
    await press(page, 'ButtonAdminLitsSave');
    await page.waitForFunction(() => document.querySelector('#page [data-button="ButtonAdminLitsSave"]').disabled);
    assert.match(envirText(dir, 'AdminList.txt'), /^5\tKeeper\r$/m);
    await standIns.ask('enter Keeper', /^entered Keeper /);

    // A map barred: the duplicate refused, the Save puts the list into use and writes the file.
    await page.click('#page [data-tab-button="DisableMoveMap"]');
    await box(page, 'ListBoxMapList').selectOption({ label: '1' });
    await press(page, 'ButtonDisableMoveMapAdd');
    await box(page, 'ListBoxDisableMoveMap').locator('option', { hasText: '1' }).waitFor();
    await untilModified(page);
    await press(page, 'ButtonDisableMoveMapAdd');
    await answerBox(page, '此地图已在列表中！！！', true);
    assert.equal(await box(page, 'ListBoxDisableMoveMap').locator('option').count(), 1);
    await shot(page, 'page-list-editor-maps');
    await press(page, 'ButtonDisableMoveMapSave');
    await untilSaved(page);
    assert.equal(envirText(dir, 'DisableMoveMap.txt'), '1\r\n');
    const [, , refused] = await standIns.ask(move, /^asked Keeper (\S*) (.*)$/);
    assert.match(refused, /地图1\(.*\)不允许传送/u);

    // A binding: a bad address is refused; a cleared index reads 0.
    await page.click('#page [data-tab-button="ItemBindIPaddr"]');
    await field(page, 'EditItemBindIPaddrItemIdx').fill('');
    assert.equal(await field(page, 'EditItemBindIPaddrItemIdx').inputValue(), '0');
    await field(page, 'EditItemBindIPaddrItemIdx').fill('1');
    // The index shows its standard item's name.
    await page.waitForFunction(() => document.querySelector('#page [data-control="EditItemBindIPaddrItemName"]').value !== '');
    await field(page, 'EditItemBindIPaddrName').fill('10.0.0.256');
    await press(page, 'ButtonItemBindIPaddrAdd');
    await answerBox(page, 'IP地址格式输入不正确！！！', true);
    await field(page, 'EditItemBindIPaddrName').fill('10.0.0.25');
    await press(page, 'ButtonItemBindIPaddrAdd');
    await page.locator('#page [data-grid="GridItemBindIPaddr"] tbody tr td', { hasText: '10.0.0.25' }).waitFor();
    assert.match(envirText(dir, 'ItemBindIPaddr.txt'), /10\.0\.0\.25/);
    await shot(page, 'page-list-editor-bindings');
    await standIns.ask('logout Keeper', /^left Keeper$/);

    // Restarted, the server reads both lists back from their files.
    const again = await restart();
    await again.standIns.ask('enter Keeper', /^entered Keeper /);
    const [, , still] = await again.standIns.ask(move, /^asked Keeper (\S*) (.*)$/);
    assert.match(still, /地图1\(.*\)不允许传送/u);
    await openEditor(again.page);
    await again.page.click('#page [data-tab-button="AdminList"]');
    await box(again.page, 'ListBoxAdminList').locator('option', { hasText: 'Keeper - 5' }).waitFor();
    await again.standIns.ask('logout Keeper', /^left Keeper$/);
  });
});
