// The hero settings page in a real headless Chromium, on a scratch copy of the sample world,
// signed in: the three tabs in order; a plan asks first (No changes nothing), then halves the
// live hero table, and the first tab's Save writes it under section HeroExp; the joint-attack
// power is live at once and saved by its own tab. Screenshots are kept under build/web-artifacts/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  answerBox, control, iniValue, openMenu, pageJson, setupText, shot, signIn, untilModified, untilSaved,
  withConsole,
} from './harness.mjs';

const kPage = 'MENU_OPTION_HERO';
const kQuestion = '升级经验计划设置的经验将立即生效，是否确认使用此经验计划？';
const loaded = (page, url) => pageJson(page, url, kPage);
const cell = (page, n) => page.locator(`#page [data-control="GridLevelExp"] tr[data-grid-row="${n}"] input`);

test('an operator applies a hero experience plan and saves it', { timeout: 240000 }, async () => {
  await withConsole(async ({ dir, url, keyFile, context }) => {
    const page = await signIn(context, url, fs.readFileSync(keyFile, 'utf8').trim());
    await page.locator('#log').getByText('物品数据库加载成功', { exact: false }).first().waitFor();

    await openMenu(page, 'MENU_OPTION', kPage);
    await control(page, 'GridLevelExp').waitFor();
    const captions = await page.locator('#page [data-tab-button]').allTextContents();
    assert.deepEqual(captions.map((c) => c.trim()), ['基本设置', '英雄死亡', '英雄合击']);
    const level10 = Number(await cell(page, 10).inputValue());
    assert.equal((await loaded(page, url)).values.GridLevelExp[9], level10);

    // No leaves the table as it is.
    const plans = control(page, 'ComboBoxLevelExp');
    await plans.selectOption({ label: '当前1/2倍经验' });
    assert.equal(await page.locator('#box-title').textContent(), '确认信息');
    await answerBox(page, kQuestion, false);
    assert.equal((await loaded(page, url)).values.GridLevelExp[9], level10);

    // Yes halves the live table at once; Save writes it.
    await plans.selectOption({ label: '当前1/2倍经验' });
    await answerBox(page, kQuestion, true);
    const half = String(Math.max(1, Math.floor(level10 / 2)));
    await page.waitForFunction(
      (want) => document.querySelector('#page [data-control="GridLevelExp"] tr[data-grid-row="10"] input').value === want,
      half,
    );
    await untilModified(page);
    assert.equal((await loaded(page, url)).values.GridLevelExp[9], Number(half));
    await shot(page, 'page-hero-base');
    await page.click('#page [data-action="save"][data-tab="base"]');
    await untilSaved(page);
    assert.equal(iniValue(setupText(dir), 'HeroExp', 'Level10'), half);

    // The bag list: none chosen, the level shows 1 disabled; "35格" shows its level, which an
    // arrow changes live and the first tab's Save writes under BagItemCount2.
    const bags = control(page, 'ComboBoxBagItemCount');
    assert.equal(await bags.locator('option:checked').textContent(), '选择包裹数');
    const none = page.locator('#page [data-chosen="ComboBoxBagItemCount"]');
    assert.equal(await none.inputValue(), '1');
    assert.ok(await none.isDisabled());
    assert.ok(!(await control(page, 'SpinEditNeedLevel2').isVisible()));
    await bags.selectOption({ label: '35格' });
    const need = control(page, 'SpinEditNeedLevel2');
    await need.waitFor();
    assert.ok(!(await none.isVisible()));
    const bag = (await loaded(page, url)).values.SpinEditNeedLevel2;
    assert.equal(Number(await need.inputValue()), bag);
    await shot(page, 'page-hero-bag');
    await page.click('#page [data-row="SpinEditNeedLevel2"] [data-arrow="up"]');
    await untilModified(page);
    assert.equal((await loaded(page, url)).values.SpinEditNeedLevel2, bag + 1);
    await page.click('#page [data-action="save"][data-tab="base"]');
    await untilSaved(page);
    assert.equal(iniValue(setupText(dir), 'HeroSetup', 'BagItemCount2'), String(bag + 1));

    // The joint-attack power: live at once, written by its tab's Save.
    await page.click('#page [data-tab-button="attack"]');
    const power = control(page, 'EditHeroAttackRate');
    await power.waitFor();
    await power.fill('250');
    await power.press('Enter');
    await untilModified(page);
    assert.equal((await loaded(page, url)).values.EditHeroAttackRate, 250);
    await shot(page, 'page-hero-attack');
    await page.click('#page [data-action="save"][data-tab="attack"]');
    await untilSaved(page);
    assert.equal(iniValue(setupText(dir), 'HeroSetup', 'HeroAttackRate'), '250');
  });
});
