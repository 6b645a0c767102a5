// The function settings page in a real headless Chromium, on a scratch copy of the sample world,
// signed in: the fifteen tabs in order; the password switches enable their locks and switching
// the system off unticks and stores off all of them; a name colour's arrow repaints its swatch
// and Save writes the byte; a tab change after a change asks first. End to end with the scripted
// gate and client: password protection switched on live on the page makes "@SetPassword" answer
// with the password prompt instead of the notice that the system is off. Screenshots are kept
// under build/web-artifacts/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  answerBox, control, iniValue, openMenu, pageJson, rgbOf, saveButtons, setupText, shot, signIn, untilModified,
  untilSaved, withConsole, withWorld,
} from './harness.mjs';

const kPage = 'MENU_OPTION_FUNCTION';
const loaded = (page, url) => pageJson(page, url, kPage);

// Ticks or unticks a box and waits until the server's answer has come back.
async function tick(page, id, on) {
  const box = control(page, id);
  if (on) await box.check();
  else await box.uncheck();
  await untilModified(page);
}

const kLocks = [
  'CheckBoxLockWalk', 'CheckBoxLockRun', 'CheckBoxLockHit', 'CheckBoxLockSpell', 'CheckBoxLockInObMode',
  'CheckBoxLockSendMsg', 'CheckBoxLockDealItem', 'CheckBoxLockDropItem', 'CheckBoxLockUseItem',
];

test('an operator edits the function settings', { timeout: 240000 }, async () => {
  await withConsole(async ({ dir, url, keyFile, context }) => {
    const page = await signIn(context, url, fs.readFileSync(keyFile, 'utf8').trim());
    await page.locator('#log').getByText('物品数据库加载成功', { exact: false }).first().waitFor();

    await openMenu(page, 'MENU_OPTION', kPage);
    await control(page, 'CheckBoxHungerSystem').waitFor();
    const captions = await page.locator('#page [data-tab-button]').allTextContents();
    assert.deepEqual(captions.map((c) => c.trim()), [
      '基本功能', '密码保护', '结婚系统', '师徒系统', '转生系统', '宝宝升级', '怪物说话', '技能魔法',
      '升级武器', '挖矿控制', '祝福油控制', '彩票控制', '祈祷生效', '寄售系统', '装备刻名',
    ]);
    for (const b of await page.locator(saveButtons).all()) assert.ok(await b.isDisabled());
    await page.locator('#page .page-footer').getByText('调整的参数立即生效', { exact: false }).waitFor();

    // A colour's arrow repaints its swatch and stores the byte.
    const colour = control(page, 'EditPKLevel2NameColor');
    const { palette } = (await loaded(page, url)).schema;
    const swatch = page.locator('#page [data-swatch="EditPKLevel2NameColor"]');
    const paintOf = () => swatch.evaluate((s) => getComputedStyle(s).backgroundColor);
    const before = Number(await colour.inputValue());
    assert.equal(await paintOf(), rgbOf(palette[before]));
    const arrow = before < 255 ? 'up' : 'down';
    const value = before < 255 ? before + 1 : before - 1;
    await page.click(`#page [data-row="EditPKLevel2NameColor"] [data-arrow="${arrow}"]`);
    await untilModified(page);
    assert.equal(await paintOf(), rgbOf(palette[value]));
    assert.equal((await loaded(page, url)).values.EditPKLevel2NameColor, value);
    await shot(page, 'page-function-general');
    await page.click('#page [data-action="save"][data-tab="general"]');
    await untilSaved(page);
    assert.equal(iniValue(setupText(dir), 'Setup', 'PKLevel2NameColor'), String(value));

    // Password protection: the system enables two boxes, the login lock nine more; switching
    // the system off unticks and stores off all eleven.
    await page.click('#page [data-tab-button="password"]');
    const system = control(page, 'CheckBoxEnablePasswordLock');
    await system.waitFor();
    if (await system.isChecked()) await tick(page, 'CheckBoxEnablePasswordLock', false);
    assert.ok(await control(page, 'CheckBoxLockLogin').isDisabled());
    assert.ok(await control(page, 'CheckBoxErrorCountKick').isDisabled());
    await tick(page, 'CheckBoxEnablePasswordLock', true);
    assert.ok(await control(page, 'CheckBoxLockWalk').isDisabled(), 'the login lock is still off');
    await tick(page, 'CheckBoxLockGetBackItem', true);
    await tick(page, 'CheckBoxLockLogin', true);
    for (const id of kLocks) await tick(page, id, true);
    await shot(page, 'page-function-password');
    await tick(page, 'CheckBoxEnablePasswordLock', false);
    await page.waitForFunction(() => document.querySelector('#page [data-control="CheckBoxLockWalk"]').disabled);
    const values = (await loaded(page, url)).values;
    for (const id of [...kLocks, 'CheckBoxLockLogin', 'CheckBoxLockGetBackItem']) {
      assert.equal(await control(page, id).isChecked(), false, id);
      assert.equal(values[id], false, id);
    }

    // Leaving the tab while modified asks: Yes goes on, the changes live and the file unchanged.
    const fileBefore = setupText(dir);
    await page.click('#page [data-tab-button="master"]');
    await answerBox(page, '参数设置已经被修改，是否确认不保存修改的设置？', true);
    await control(page, 'EditMasterOKLevel').waitFor();
    await untilSaved(page);
    assert.equal(setupText(dir), fileBefore);

    // The blessing-oil Save is enabled while nothing is modified, and writes its keys.
    await page.click('#page [data-tab-button="makeluck"]');
    const luckSave = page.locator('#page [data-action="save"][data-tab="makeluck"]');
    await luckSave.waitFor();
    assert.ok(await luckSave.isEnabled());
    assert.ok(await page.locator(saveButtons).first().isDisabled());
    const luck = (await loaded(page, url)).values.ScrollBarWeaponMakeLuckPoint3Rate;
    const setupFile = path.join(dir, '!Setup.txt');
    fs.writeFileSync(setupFile, setupText(dir).replace(/^WeaponMakeLuckPoint3Rate=.*\r?\n/m, ''), 'latin1');
    await luckSave.click();
    for (let waited = 0; iniValue(setupText(dir), 'Setup', 'WeaponMakeLuckPoint3Rate') !== String(luck); waited += 100) {
      assert.ok(waited < 60000, 'the blessing-oil keys are written');
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.ok(await luckSave.isEnabled(), 'still enabled after Save');

    // The marriage tab holds nothing.
    await page.click('#page [data-tab-button="marriage"]');
    assert.equal(await page.locator('#page [data-tab="marriage"] [data-control]').count(), 0);
  });
});

test('password protection switched on live on the page opens the password commands', { timeout: 300000 }, async () => {
  await withWorld({ PasswordLockSystem: 0 }, async ({ page, standIns }) => {
    await openMenu(page, 'MENU_OPTION', kPage);
    await page.click('#page [data-tab-button="password"]');
    const system = control(page, 'CheckBoxEnablePasswordLock');
    await system.waitFor();
    assert.equal(await system.isChecked(), false);

    await standIns.ask('enter Keeper', /^entered Keeper /);
    const [, , off] = await standIns.ask('ask Keeper 游戏密码保护系统 @SetPassword', /^asked Keeper (\S+) (.*)$/);
    assert.ok(off.endsWith('游戏密码保护系统还没有启用！！！'), off);

    await tick(page, 'CheckBoxEnablePasswordLock', true);
    const [, idents, prompt] = await standIns.ask('ask Keeper 请输入 @SetPassword', /^asked Keeper (\S+) (.*)$/);
    // The world's password notice (10416) reaches the client as 3030, the mask of its next
    // line, and comes before the green question (a system line, 100).
    const seen = idents.split(',').map(Number);
    assert.ok(seen.includes(3030), `the password mask first: ${idents}`);
    assert.equal(seen.at(-1), 100);
    assert.ok(seen.indexOf(3030) < seen.length - 1);
    assert.ok(prompt.includes('请输入一个长度为 4 - 7 位的仓库密码'), prompt);
    await standIns.ask('logout Keeper', /^left Keeper$/);
  });
});

// Moves a range input as a drag does: its value, then the input and change events.
async function slide(page, id, value) {
  await control(page, id).evaluate((bar, v) => {
    bar.value = String(v);
    bar.dispatchEvent(new Event('input', { bubbles: true }));
    bar.dispatchEvent(new Event('change', { bubbles: true }));
  }, value);
}

const boxOf = (page, id) => page.locator(`#page [data-position="${id}"]`);

test('an operator moves the ore bands, saves the summons and the lottery', { timeout: 240000 }, async () => {
  await withConsole(async ({ dir, url, keyFile, context }) => {
    const page = await signIn(context, url, fs.readFileSync(keyFile, 'utf8').trim());
    await page.locator('#log').getByText('物品数据库加载成功', { exact: false }).first().waitFor();
    await openMenu(page, 'MENU_OPTION', kPage);
    await control(page, 'CheckBoxHungerSystem').waitFor();

    // The silver band's top moves the iron band's start.
    await page.click('#page [data-tab-button="makemine"]');
    assert.equal(await boxOf(page, 'ScrollBarSilverStoneMax').inputValue(), '3-20');
    await slide(page, 'ScrollBarSilverStoneMax', 30);
    await untilModified(page);
    await page.waitForFunction(() => document.querySelector('#page [data-position="ScrollBarSteelStoneMax"]').value === '31-45');
    assert.equal(await boxOf(page, 'ScrollBarSilverStoneMax').inputValue(), '3-30');
    assert.equal(await control(page, 'ScrollBarSteelStoneMax').getAttribute('min'), '31');
    await shot(page, 'page-function-makemine');

    // A summon of no monster: the message, the name cell selected, the file unchanged.
    await page.click('#page [data-tab-button="skill"]');
    await answerBox(page, '参数设置已经被修改，是否确认不保存修改的设置？', true);
    await page.click('#page [data-subpage-button="29"]');
    const cell = (n) => page.locator(`#page [data-control="GridBoneFamm"] [data-cell="${n}"]`);
    await cell('1-0').fill('10');
    await cell('1-1').fill('无此怪物');
    await cell('1-2').fill('1');
    await cell('1-3').fill('1');
    await untilModified(page);
    const before = setupText(dir);
    await page.click('#page [data-action="save"][data-tab="skill"]');
    await answerBox(page, '怪物名称设置错误！！！', true);
    await page.waitForFunction(() => document.activeElement?.dataset.cell === '1-1');
    assert.ok(await cell('1-1').evaluate((c) => c.classList.contains('selected')));
    assert.equal(setupText(dir), before);
    await shot(page, 'page-function-skill');

    // A box without bounds reads a text that is no number as 0.
    await page.click('#page [data-subpage-button="39"]');
    const attack = control(page, 'SpinEditWarrorAttackTime');
    await attack.fill('abc');
    await attack.press('Enter');
    await page.waitForFunction(() => document.querySelector('#page [data-control="SpinEditWarrorAttackTime"]').value === '0');
    assert.equal((await loaded(page, url)).values.SpinEditWarrorAttackTime, 0);
    await page.click('#page [data-subpage-button="29"]');

    // With a monster of the table the grid is saved.
    await cell('1-1').fill('鸡');
    await page.click('#page [data-action="save"][data-tab="skill"]');
    await untilSaved(page);
    assert.equal(iniValue(setupText(dir), 'Setup', 'BoneFammHumLevel0'), '10');
    assert.equal(iniValue(setupText(dir), 'Setup', 'BoneFammHumLevel1'), '0');

    // The lottery's Save writes its keys and goes back to the main view.
    await page.click('#page [data-tab-button="lottery"]');
    await slide(page, 'ScrollBarWinLottery3Max', 16160);
    await page.waitForFunction(() => document.querySelector('#page [data-position="ScrollBarWinLottery2Max"]').value === '16161-16179');
    await page.click('#page [data-action="save"][data-tab="lottery"]');
    await page.locator('#page').waitFor({ state: 'hidden' });
    assert.equal(iniValue(setupText(dir), 'Setup', 'WinLottery2Min'), '16161');
    assert.equal(iniValue(setupText(dir), 'Setup', 'WinLottery3Max'), '16160');
  });
});
