// The item settings page in a real headless Chromium, on a scratch copy of the sample world,
// signed in: the three tabs in order; a spin's arrow is live at once; the hidden ring odds stand
// disabled; one Save clears the one modified mark of all three tabs and writes its own keys only,
// the other tab's change staying live. Screenshots are kept under build/web-artifacts/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  control, iniValue, openMenu, pageJson, saveButtons, setupText, shot, signIn, untilModified, untilSaved,
  withConsole,
} from './harness.mjs';

const kPage = 'MENU_OPTION_ITEMFUNC';
const loaded = (page, url) => pageJson(page, url, kPage);

async function arrow(page, id, direction) {
  await page.click(`#page [data-row="${id}"] [data-arrow="${direction}"]`);
  await untilModified(page);
}

test('an operator edits the item settings', { timeout: 240000 }, async () => {
  await withConsole(async ({ dir, url, keyFile, context }) => {
    const page = await signIn(context, url, fs.readFileSync(keyFile, 'utf8').trim());
    await page.locator('#log').getByText('物品数据库加载成功', { exact: false }).first().waitFor();

    await openMenu(page, 'MENU_OPTION', kPage);
    await control(page, 'EditItemExpRate').waitFor();
    const captions = await page.locator('#page [data-tab-button]').allTextContents();
    assert.deepEqual(captions.map((c) => c.trim()), ['特殊属性', '神秘套装', '极品机率']);
    const saves = page.locator(saveButtons);
    assert.equal(await saves.count(), 3);
    for (const b of await saves.all()) assert.ok(await b.isDisabled());
    assert.ok(await control(page, 'EditAttackPosionTime').evaluate((e) => e.readOnly), 'arrows only');

    // An arrow on the first tab is live at once; the file is untouched.
    const time = (await loaded(page, url)).values.EditAttackPosionTime;
    const up = time < 100;
    await arrow(page, 'EditAttackPosionTime', up ? 'up' : 'down');
    const newTime = up ? time + 1 : time - 1;
    assert.equal((await loaded(page, url)).values.EditAttackPosionTime, newTime);
    await shot(page, 'page-item-special');

    // The odds tab: the hidden ring fields are never edited; Save writes its keys and clears the
    // mark of all three tabs, while the first tab's change stays live and out of the file.
    await page.click('#page [data-tab-button="addvalue"]');
    await control(page, 'EditMonRandomAddValue').waitFor();
    assert.ok(await control(page, 'EditRing22DCAddRate').isDisabled());
    const odds = (await loaded(page, url)).values.EditMonRandomAddValue;
    const oddsUp = odds < 100;
    await arrow(page, 'EditMonRandomAddValue', oddsUp ? 'up' : 'down');
    const fileTime = iniValue(setupText(dir), 'Setup', 'AttackPosionTime');
    await shot(page, 'page-item-addvalue');
    await page.click('#page [data-action="save"][data-tab="addvalue"]');
    await untilSaved(page);
    const text = setupText(dir);
    assert.equal(iniValue(text, 'Setup', 'MonRandomAddValue'), String(oddsUp ? odds + 1 : odds - 1));
    assert.equal(iniValue(text, 'Setup', 'AttackPosionTime'), fileTime);
    assert.equal((await loaded(page, url)).values.EditAttackPosionTime, newTime);
  });
});
