// The view pages in the browser with two scripted clients in the world: the generator list,
// the kernel counters following the logins live, the sessions, the level view, and a line of the
// online message page stored in MsgList.txt and broadcast to both clients, and the probe
// plug-in's own configuration run from the plug-in page.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { buildDir, openMenu, shot, withWorld } from './harness.mjs';

// The probe plug-in with its own configuration, loaded at start after the list's default line.
function withProbe(dir) {
  fs.copyFileSync(path.join(buildDir, 'tests/plugins/probe_b.so'), path.join(dir, 'probe_b.so'));
  fs.appendFileSync(path.join(dir, 'PlugList.txt'), 'probe_b.so\r\n');
}

test('an operator watches the world and broadcasts to two players', { timeout: 300000 }, async () => {
  await withWorld({}, async ({ dir, page, standIns }) => {
    // The generation points, one line each, in the Part's form.
    await openMenu(page, 'MENU_TOOLS', 'MENU_TOOLS_MONGEN');
    const lines = page.locator('#page [data-list="mongen"] li');
    await lines.first().waitFor();
    assert.ok((await lines.count()) > 1);
    assert.match(await lines.first().textContent(), /^.{1,15}\d+:\d+\) - .+$/u);
    await shot(page, 'page-mongen');
    await page.click('#page [data-button="close"]');

    // The counters follow the two logins while the page stays open.
    await openMenu(page, 'MENU_VIEW', 'MENU_VIEW_KERNELINFO');
    const loaded = page.locator('#page [data-field="db.loaded"]');
    await loaded.waitFor();
    const before = Number(await loaded.inputValue());
    await standIns.ask('enter Alpha', /^entered Alpha /);
    await standIns.ask('enter Beta', /^entered Beta /);
    await page.waitForFunction(
      (n) => Number(document.querySelector('#page [data-field="db.loaded"]').value) >= n + 2, before, { timeout: 30000 });
    assert.equal(await page.locator('#page table.threads tbody tr').count(), 3);
    await shot(page, 'page-kernel-info');
    await page.click('#page [data-button="close"]');

    // The two sessions the login server granted, in list order.
    await openMenu(page, 'MENU_VIEW', 'MENU_VIEW_SESSION');
    await page.click('#page [data-button="refresh"]');
    const rows = page.locator('#page table.sessions tbody tr');
    await rows.first().waitFor();
    assert.deepEqual(await rows.evaluateAll((trs) => trs.map((tr) => tr.cells[1].textContent)), ['accAlpha', 'accBeta']);
    await shot(page, 'page-sessions');
    await page.click('#page [data-button="close"]');

    // The level view: a taoist of level 40 (the arrows only change the level).
    await openMenu(page, 'MENU_VIEW', 'MENU_VIEW_LEVEL');
    const levelRows = page.locator('#page table.levels tbody tr');
    await levelRows.first().waitFor();
    await page.selectOption('#page [data-field="job"]', '2');
    await page.locator('#page [data-field="level"]').evaluate((e) => { e.value = '40'; e.dispatchEvent(new Event('change')); });
    await page.waitForFunction(() => document.querySelector('#page table.levels tbody tr:nth-child(6) td:nth-child(2)')?.textContent === '4/5');
    assert.equal(await levelRows.nth(1).locator('td').nth(1).textContent(), '0/0');
    await shot(page, 'page-levels');
    await page.click('#page [data-button="close"]');

    // Added, the line is stored in the file; sent, it is in the memo and the input is cleared.
    await openMenu(page, 'MENU_MANAGE', 'MENU_MANAGE_ONLINEMSG');
    const input = page.locator('#page [data-field="text"]');
    await input.waitFor();
    await input.fill('  今晚八点攻城  ');
    await page.click('#page [data-button="add"]');
    await page.locator('#page [data-list="stored"] option', { hasText: '今晚八点攻城' }).waitFor();
    const stored = new TextDecoder('gbk').decode(fs.readFileSync(path.join(dir, 'MsgList.txt')));
    assert.equal(stored, '今晚八点攻城\r\n');
    // Sent, the line reaches both clients as a system line behind the system prefix, goes into the
    // memo the same way and leaves the input empty.
    const line = '〖系统〗今晚八点攻城';
    await standIns.ask(`hear-all ${line}`, /^listening$/);
    await input.press('Enter');
    const [, heard] = await standIns.next(/^heard-all (.*)$/, 'the broadcast at both clients');
    assert.equal(heard, 'Alpha Beta');
    await page.waitForFunction(() => document.querySelector('#page [data-field="memo"]').value.endsWith('今晚八点攻城'));
    assert.equal((await page.locator('#page [data-field="memo"]').inputValue()).split('\n').at(-1), line);
    assert.equal(await input.inputValue(), '');
    await shot(page, 'page-online-msg');
    await page.click('#page [data-button="close"]');

    // The plug-in page: Config is enabled for the probe, which logs its line when it runs.
    await openMenu(page, 'MENU_MANAGE', 'MENU_MANAGE_PLUG');
    const probe = page.locator('#page [data-list="plugins"] option', { hasText: 'Probe B' });
    await probe.waitFor();
    const config = page.locator('#page [data-button="config"]');
    assert.equal(await config.isDisabled(), true);
    await page.selectOption('#page [data-list="plugins"]', { label: 'Probe B' });
    assert.equal(await config.isDisabled(), false);
    await config.click();
    await page.waitForFunction(() => document.getElementById('log').textContent.includes('Probe B: Config'));
    await shot(page, 'page-plugins');
    await standIns.ask('logout Alpha', /^left Alpha$/);
    await standIns.ask('logout Beta', /^left Beta$/);
  }, withProbe);
});
