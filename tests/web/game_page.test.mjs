// The game parameter page in a real headless Chromium, on a scratch copy of the sample world,
// signed in: a changed interval and a tab change ask first (No stays; Yes goes on, the value
// live and the file as it was); an experience plan halves the table and Save writes it; a grid
// cell that is no number is reported at its row; a colour change repaints its swatch; the
// combined-action button opens its page. End to end with the scripted gate and client: a line
// notice prefix saved on the page is the prefix of the next line notice the client receives.
// Screenshots are kept under build/web-artifacts/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  answerBox, control, iniValue, openMenu, pageJson, rgbOf, saveButtons, setupText, shot, signIn, untilModified,
  untilSaved, withConsole, withWorld,
} from './harness.mjs';

const kPage = 'MENU_OPTION_GAME';
const loaded = (page, url) => pageJson(page, url, kPage);

const gridCell = (page, n) => page.locator(`#page [data-control="GridLevelExp"] tr[data-grid-row="${n}"] input`);

test('an operator edits the game parameters', { timeout: 240000 }, async () => {
  await withConsole(async ({ dir, url, keyFile, context }) => {
    const page = await signIn(context, url, fs.readFileSync(keyFile, 'utf8').trim());
    await page.locator('#log').getByText('物品数据库加载成功', { exact: false }).first().waitFor();

    await openMenu(page, 'MENU_OPTION', kPage);
    // The first tab shows first; opening marks nothing.
    await control(page, 'EditSoftVersionDate').waitFor();
    assert.ok(await page.locator('#page [data-tab-button="general"]').evaluate((b) => b.classList.contains('active')));
    for (const b of await page.locator(saveButtons).all()) assert.ok(await b.isDisabled());
    await page.locator('#page .page-footer').getByText('调整的参数立即生效', { exact: false }).waitFor();
    await shot(page, 'page-game-general');

    // Speed: an interval changes through its arrows only, live; leaving the tab asks.
    await page.click('#page [data-tab-button="speed"]');
    const hit = control(page, 'EditHitIntervalTime');
    await hit.waitFor();
    assert.notEqual(await hit.getAttribute('readonly'), null, 'arrows only');
    const before = Number(await hit.inputValue());
    const fileBefore = setupText(dir);
    await page.click('#page [data-row="EditHitIntervalTime"] [data-arrow="down"]');
    await untilModified(page);
    assert.equal(await hit.inputValue(), String(before - 10));
    await page.click('#page [data-tab-button="status"]');
    await answerBox(page, '参数设置已经被修改，是否确认不保存修改的设置？', false);
    assert.ok(await hit.isVisible(), 'No keeps the tab');
    await page.click('#page [data-tab-button="status"]');
    await answerBox(page, '参数设置已经被修改，是否确认不保存修改的设置？', true);
    await control(page, 'CheckBoxParalyCanRun').waitFor();
    await untilSaved(page);
    assert.equal((await loaded(page, url)).values.EditHitIntervalTime, before - 10, 'the value stays live');
    assert.equal(setupText(dir), fileBefore, 'the file is as it was');

    // The combined-action button opens its page over this one.
    await page.click('#page [data-tab-button="speed"]');
    await page.click('#page [data-control="ButtonActionSpeedConfig"]');
    const overlay = page.locator('[data-overlay="ActionSpeed"]');
    await overlay.locator('[data-control="CheckBoxControlActionInterval"]').waitFor();
    await overlay.locator('[data-action="close"]').click();
    await overlay.waitFor({ state: 'detached' });

    // Experience: a cell that is no number is reported at its row; nothing is saved.
    await page.click('#page [data-tab-button="exp"]');
    await gridCell(page, 10).waitFor();
    const level10 = Number(await gridCell(page, 10).inputValue());
    await gridCell(page, 5).fill('0');
    await gridCell(page, 3).fill('x');
    await untilModified(page);
    await page.click('#page [data-action="save"][data-tab="exp"]');
    await answerBox(page, '等级 3 升级经验设置错误！！！', true);
    await page.waitForFunction(() => document.activeElement?.closest('tr')?.dataset.gridRow === '3');
    assert.ok(await page.locator('#page tr.selected[data-grid-row="3"]').isVisible());
    assert.equal(setupText(dir), fileBefore);
    // A plan asks first, then halves the live table; Save writes it.
    await control(page, 'ComboBoxLevelExp').selectOption({ label: '当前1/2倍经验' });
    await answerBox(page, '升级经验计划设置的经验将立即生效，是否确认使用此经验计划？', true);
    await page.waitForFunction(
      (want) =>
        document.querySelector('#page [data-control="GridLevelExp"] tr[data-grid-row="10"] input').value === want,
      String(Math.floor(level10 / 2)),
    );
    assert.notEqual(await gridCell(page, 3).inputValue(), 'x', 'the grid shows the table again');
    await shot(page, 'page-game-exp');
    await page.click('#page [data-action="save"][data-tab="exp"]');
    await untilSaved(page);
    assert.equal(iniValue(setupText(dir), 'Exp', 'Level10'), String(Math.floor(level10 / 2)));

    // Colours: a change repaints the swatch from the palette.
    await page.click('#page [data-tab-button="colour"]');
    const colour = control(page, 'EditHearMsgFColor');
    await colour.waitFor();
    const { palette } = (await loaded(page, url)).schema;
    const swatch = page.locator('#page [data-swatch="EditHearMsgFColor"]');
    const paintOf = () => swatch.evaluate((s) => getComputedStyle(s).backgroundColor);
    assert.equal(await paintOf(), rgbOf(palette[Number(await colour.inputValue())]));
    await page.click('#page [data-row="EditHearMsgFColor"] [data-arrow="up"]');
    await untilModified(page);
    const value = Number(await colour.inputValue());
    assert.equal(await paintOf(), rgbOf(palette[value]));
    assert.equal((await loaded(page, url)).values.EditHearMsgFColor, value);
    await shot(page, 'page-game-colour');
  });
});

test('a line notice prefix saved on the page heads the next line notice a player sees', { timeout: 300000 }, async () => {
  // A line notice every ten seconds, the shortest the page offers.
  await withWorld({ ShowLineNoticeTime: 10000 }, async ({ dir, page, standIns }) => {
    await openMenu(page, 'MENU_OPTION', kPage);
    const prefix = control(page, 'EditLineNoticePreFix');
    await prefix.waitFor();
    const old = await prefix.inputValue();

    // The notices as the client sees them: a line of the notice file without its colour letter.
    const notices = fs
      .readFileSync(path.join(dir, 'Notice', 'LineNotice.txt'))
      .toString('latin1')
      .split(/\r?\n/)
      .filter((l) => l.trim());
    const decoder = new TextDecoder('gbk');
    const shown = notices.map((l) => decoder.decode(Buffer.from(l, 'latin1')).replace(/^[BGR]/, ''));

    await standIns.ask('enter Reader', /^entered Reader /);
    const [, before] = await standIns.ask(`hear Reader ${old}`, /^heard Reader (.*)$/);
    assert.ok(shown.includes(before.slice(old.length)), `a notice with the old prefix: ${before}`);

    await prefix.fill('【测试】');
    await prefix.press('Enter');
    await untilModified(page);
    await page.click('#page [data-action="save"][data-tab="general"]');
    await untilSaved(page);
    const strings = decoder.decode(fs.readFileSync(path.join(dir, 'String.ini')));
    assert.equal(iniValue(strings, 'String', 'LineNoticePreFix'), '【测试】');

    const [, after] = await standIns.ask('hear Reader 【测试】', /^heard Reader (.*)$/);
    assert.ok(shown.includes(after.slice('【测试】'.length)), `a notice with the new prefix: ${after}`);
    await standIns.ask('logout Reader', /^left Reader$/);
  });
});
