// The configuration pages of the console in a real headless Chromium, on a scratch copy of the
// sample world: the performance page takes a typed value bounded and saves it; Default asks and
// changes nothing on No; the general page refuses a bad port with its message and leaves the
// file alone; the monster page shows an emptied field as 0 and keeps at least one coin a pile;
// the action-speed page opens over the console. Requests without a session are refused. A
// screenshot of each page is kept under build/web-artifacts/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { answerBox, control, openMenu, setupText, shot, signIn, withConsole, withWorld } from './harness.mjs';

test('an operator edits the configuration pages', { timeout: 180000 }, async () => {
  await withConsole(async ({ dir, url, keyFile, context, page }) => {
    // Without a session no page opens and nothing is changed.
    for (const name of ['MENU_OPTION_SERVERCONFIG', 'ActionSpeed']) {
      assert.equal((await page.request.get(`${url}api/page/${name}`)).status(), 401);
      const set = await page.request.post(`${url}api/page/${name}`, {
        headers: { Origin: url.replace(/\/$/, ''), 'Content-Type': 'application/json' },
        data: { action: 'set', control: 'EditHumLimit', value: 1 },
      });
      assert.equal(set.status(), 401);
    }

    await signIn(context, url, fs.readFileSync(keyFile, 'utf8').trim());
    await page.locator('#log').getByText('物品数据库加载成功', { exact: false }).first().waitFor();

    // Performance: 500 typed is 150 at once, and OK writes it.
    await openMenu(page, 'MENU_OPTION', 'MENU_OPTION_SERVERCONFIG');
    const hum = control(page, 'EditHumLimit');
    await hum.waitFor();
    const ok = page.locator('#page [data-action="save"]');
    assert.ok(await ok.isDisabled(), 'opening marks nothing');
    assert.ok(await control(page, 'EditDecLimit').isDisabled());
    await hum.fill('500');
    assert.ok(await ok.isDisabled(), 'a key press writes nothing');
    await hum.press('Enter');
    await page.waitForFunction(() => !document.querySelector('#page [data-action="save"]').disabled);
    assert.equal(await hum.inputValue(), '150');
    await page.locator('#page .page-footer').getByText('调整的参数立即生效', { exact: false }).waitFor();
    await shot(page, 'page-server-value');
    await ok.click();
    await page.waitForFunction(() => document.querySelector('#page [data-action="save"]').disabled);
    assert.match(setupText(dir), /^HumLimit=150\r?$/m);

    // Default answered No changes nothing.
    const beforeDefault = setupText(dir);
    await page.click('#page [data-action="default"]');
    await answerBox(page, '是否确认恢复默认设置？', false);
    assert.equal(await hum.inputValue(), '150');
    assert.ok(await ok.isDisabled());
    assert.equal(setupText(dir), beforeDefault);
    // On Yes the defaults are live, and nothing is written before OK.
    await page.click('#page [data-action="default"]');
    await answerBox(page, '是否确认恢复默认设置？', true);
    await page.waitForFunction(() => document.querySelector('#page [data-control="EditHumLimit"]').value === '30');
    assert.equal(await control(page, 'EditMonLimit').inputValue(), '10');
    assert.ok(!(await ok.isDisabled()));
    assert.equal(setupText(dir), beforeDefault);

    // General: a bad port is refused with its message; the file stays as it was.
    await openMenu(page, 'MENU_OPTION', 'MENU_OPTION_GENERAL');
    const gatePort = control(page, 'EditGatePort');
    await gatePort.waitFor();
    const beforeGeneral = setupText(dir);
    await gatePort.fill('70000');
    await page.click('#page [data-action="save"][data-tab="network"]');
    await answerBox(page, '网关端口设置错误！！！', true);
    assert.equal(await page.locator('#box-title').textContent(), '错误信息');
    await page.waitForFunction(() => document.activeElement?.dataset.control === 'EditGatePort');
    assert.equal(setupText(dir), beforeGeneral);
    // Leaving the tab while modified asks; No stays.
    await page.click('#page [data-tab-button="server"]');
    await answerBox(page, '参数设置已经被修改，是否确认不保存修改的设置？', false);
    assert.ok(await gatePort.isVisible());
    await page.click('#page [data-tab-button="server"]');
    await answerBox(page, '参数设置已经被修改，是否确认不保存修改的设置？', true);
    await control(page, 'EditServerName').waitFor();
    // The test box enables its fields as it is ticked.
    const testBox = control(page, 'CheckBoxTestServer');
    await testBox.setChecked(false);
    assert.ok(await control(page, 'EditTestGold').isDisabled());
    await testBox.setChecked(true);
    assert.ok(!(await control(page, 'EditTestGold').isDisabled()));
    await shot(page, 'page-general');

    // Monster: an emptied field shows 0 at once and is 1 once left.
    await openMenu(page, 'MENU_OPTION', 'MENU_OPTION_MONSTER');
    const gold = control(page, 'EditMonOneDropGoldCount');
    await gold.waitFor();
    await gold.press('Control+a');
    await gold.press('Backspace');
    assert.equal(await gold.inputValue(), '0');
    await gold.press('Tab');
    await page.waitForFunction(() => document.querySelector('#page [data-control="EditMonOneDropGoldCount"]').value === '1');
    await page.click('#page [data-action="save"][data-tab="basic"]');
    await page.waitForFunction(() => document.querySelector('#page [data-action="save"]').disabled);
    assert.match(setupText(dir), /^MonOneDropGoldCount=1\r?$/m);
    await shot(page, 'page-monster');

    // The action-speed page opens over the page that opens it; its master holds the others.
    await page.evaluate(async () => (await import('/js/pages.js')).openOverlay('ActionSpeed'));
    const overlay = page.locator('[data-overlay="ActionSpeed"]');
    const master = overlay.locator('[data-control="CheckBoxControlActionInterval"]');
    await master.waitFor();
    // The arrows step by 10, and by 1 with the fine adjustment ticked.
    const walkHit = overlay.locator('[data-control="EditWalkHitIntervalTime"]');
    const up = overlay.locator('[data-row="EditWalkHitIntervalTime"] [data-arrow="up"]');
    const start = Number(await walkHit.inputValue());
    await up.click();
    assert.equal(await walkHit.inputValue(), String(start + 10));
    await overlay.locator('[data-control="CheckBoxFineAdjust"]').setChecked(true);
    await up.click();
    assert.equal(await walkHit.inputValue(), String(start + 11));
    await master.setChecked(false);
    await page.waitForFunction(
      () => document.querySelector('[data-overlay="ActionSpeed"] [data-control="CheckBoxControlRunHit"]').disabled,
    );
    assert.ok(await overlay.locator('[data-control="EditActionIntervalTime"]').isDisabled());
    await shot(page, 'page-action-speed');
    await overlay.locator('[data-action="close"]').click();
    await answerBox(page, '设置已被修改是否不保存设置退出？', false);
    assert.ok(await overlay.isVisible(), 'No keeps the page open');
    await overlay.locator('[data-action="close"]').click();
    await answerBox(page, '设置已被修改是否不保存设置退出？', true);
    await overlay.waitFor({ state: 'detached' });

    // Every change is in the main log with the address it came from.
    for (const line of ['Console 127.0.0.1: MENU_OPTION_SERVERCONFIG', 'Console 127.0.0.1: ActionSpeed'])
      await page.locator('#log').getByText(line, { exact: false }).first().waitFor({ timeout: 15000 });
  });
});

// What the page shows of the action-speed settings, as the server answers its load.
async function actionSpeedValues(page, url) {
  const response = await page.request.get(`${url}api/page/ActionSpeed`);
  assert.equal(response.status(), 200);
  return (await response.json()).values;
}

async function untilValue(page, url, id, value) {
  const deadline = Date.now() + 15000;
  while ((await actionSpeedValues(page, url))[id] !== value) {
    assert.ok(Date.now() < deadline, `${id} never became ${value}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// From the answer to a walk to the answer to the turn sent right after it.
async function walkThenTurn(standIns, name, dir) {
  standIns.child.stdin.write(`steps ${name} walk ${dir} turn ${dir}\n`);
  const walk = await standIns.next(new RegExp(`^answer ${name} walk (GOOD|FAIL) sent=\\d+ at=(\\d+)$`), `${name}'s walk`);
  const turn = await standIns.next(new RegExp(`^answer ${name} turn (GOOD|FAIL) sent=\\d+ at=(\\d+)$`), `${name}'s turn`);
  await standIns.next(new RegExp(`^steps ${name} done$`), `${name}'s steps`);
  assert.equal(turn[1], 'GOOD');
  return Number(turn[2]) - Number(walk[2]);
}

test('the combined-action switch turned off live takes the pause out of a later login', { timeout: 300000 }, async () => {
  await withWorld({}, async ({ url, page, standIns }) => {
    await page.evaluate(async () => (await import('/js/pages.js')).openOverlay('ActionSpeed'));
    const overlay = page.locator('[data-overlay="ActionSpeed"]');
    // A pause long enough to tell apart from any delay of a loaded machine.
    const pause = overlay.locator('[data-control="EditActionIntervalTime"]');
    await pause.waitFor();
    await pause.fill('6000');
    await pause.press('Enter');
    await untilValue(page, url, 'EditActionIntervalTime', 6000);
    assert.equal((await actionSpeedValues(page, url)).CheckBoxControlActionInterval, true);

    await standIns.ask('enter Paused', /^entered Paused /);
    const held = await walkThenTurn(standIns, 'Paused', 2);
    assert.ok(held >= 5000, `with the switch on the turn waits out the pause (${held} ms)`);

    await overlay.locator('[data-control="CheckBoxControlActionInterval"]').setChecked(false);
    await untilValue(page, url, 'CheckBoxControlActionInterval', false);
    await standIns.ask('enter Free', /^entered Free /);
    const free = await walkThenTurn(standIns, 'Free', 6);
    assert.ok(free < 3000, `with the switch off the turn is answered at once (${free} ms)`);

    await standIns.ask('say Free hello', /^said Free$/);
    await standIns.ask('logout Free', /^left Free$/);
    await standIns.ask('logout Paused', /^left Paused$/);
  });
});
