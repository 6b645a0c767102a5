// The list editor in a real headless Chromium, on a scratch copy of the sample world with the
// scripted gate and client: a map added and saved on "禁止传送地图" is in DisableMoveMap.txt and
// refuses the move of a client already in the world; a duplicate is refused with its message box;
// a Save clears the modified mark of every name-list page. Screenshots are kept under
// build/web-artifacts/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { answerBox, openMenu, saveButtons, shot, untilModified, untilSaved, withWorld } from './harness.mjs';

const box = (page, name) => page.locator(`#page [data-list="${name}"]`);
const press = (page, name) => page.click(`#page [data-button="${name}"]`);

test('an operator bars a map from teleport moves', { timeout: 300000 }, async () => {
  // Alpha may use the move command, at a level (5) below the one that frees him from the list.
  const admin = (dir) => fs.appendFileSync(path.join(dir, 'Envir', 'AdminList.txt'), '5\tAlpha\r\n');
  await withWorld({}, async ({ dir, page, standIns }) => {
    await standIns.ask('enter Alpha', /^entered Alpha /);
    await openMenu(page, 'MENU_VIEW', 'MENU_VIEW_LIST');
    await box(page, 'ListBoxDisableMakeList').waitFor();
    const captions = (await page.locator('#page [data-tab-button]').allTextContents()).map((c) => c.trim());
    assert.equal(captions.length, 15);
    assert.deepEqual(captions.slice(0, 5), ['禁止制造物品', '允许制造物品', '游戏日志过滤', '禁止传送地图', '禁止发言列表']);
    assert.equal(await page.locator(saveButtons).count(), 8);
    for (const b of await page.locator(saveButtons).all()) assert.ok(await b.isDisabled());

    await page.click('#page [data-tab-button="DisableMoveMap"]');
    await box(page, 'ListBoxMapList').selectOption({ label: '1' });
    await press(page, 'ButtonDisableMoveMapAdd');
    await box(page, 'ListBoxDisableMoveMap').locator('option', { hasText: '1' }).waitFor();
    await untilModified(page);
    // Once more: refused with the page's message.
    await press(page, 'ButtonDisableMoveMapAdd');
    await answerBox(page, '此地图已在列表中！！！', true);
    assert.equal(await box(page, 'ListBoxDisableMoveMap').locator('option').count(), 1);
    await shot(page, 'page-list-editor-maps');

    await press(page, 'ButtonDisableMoveMapSave');
    await untilSaved(page);
    const file = new TextDecoder('gbk').decode(fs.readFileSync(path.join(dir, 'Envir', 'DisableMoveMap.txt')));
    assert.equal(file, '1\r\n');
    // The world uses the list at once.
    const [, , line] = await standIns.ask('ask Alpha 不允许传送 @PositionMove 1 1 30', /^asked Alpha (\S*) (.*)$/);
    assert.match(line, /地图1\(.*\)不允许传送/u);
    await standIns.ask('logout Alpha', /^left Alpha$/);
  }, admin);
});
