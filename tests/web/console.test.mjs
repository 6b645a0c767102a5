// The web console in a real headless Chromium: the server runs on a scratch copy of the sample
// world; the test signs in with the key the server wrote, watches the start-up in the live log,
// reloads the monster table, closes the gate port and sees the gate grid change, signs out and
// is refused. Then the demo runs its crowd on another copy, and the console shows the players in
// the world and the gate's sessions. Screenshots of the main view are kept under
// build/web-artifacts/.
//
// Needs the built server (KORVANE_BUILD, default build/debug) and Debian's chromium on PATH.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {
  artifacts, collectLines, demo, freePort, launchBrowser, lineMatching, openMenu, scratchWorld, server, setServerKeys,
  signIn, startServer, stopServer,
} from './harness.mjs';

test('an operator runs the server from the web console', { timeout: 180000 }, async () => {
  assert.ok(fs.existsSync(server), `no server at ${server}; build it first`);

  const dir = scratchWorld();
  const gatePort = await freePort();
  setServerKeys(path.join(dir, '!Setup.txt'), {
    WebAddr: '127.0.0.1',
    WebPort: 0,
    GatePort: gatePort,
    DBPort: 1,
    LogServerPort: 9,
  });
  const run = startServer(dir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-chromium-'));
  let context = null;
  let gate = null;
  try {
    const { url, keyFile } = await run.address;
    assert.equal(path.dirname(keyFile), fs.realpathSync(dir));
    assert.equal(fs.statSync(keyFile).mode & 0o777, 0o600, 'the key file is for its owner only');
    const key = fs.readFileSync(keyFile, 'utf8').trim();
    assert.ok(!run.lines.some((line) => line.includes(key)), 'the key is never logged');

    context = await launchBrowser(profile);
    const page = context.pages()[0] ?? (await context.newPage());

    // Without a session the console answers with its login page only.
    const before = await page.request.get(`${url}api/state`);
    assert.equal(before.status(), 401);
    await page.goto(url);
    assert.match(page.url(), /\/login\.html$/);

    await page.fill('#key', 'not the key at all, but long enough to look like one');
    await page.click('#login');
    await page.waitForSelector('#login-error:not(:empty)');
    assert.match(page.url(), /\/login\.html$/);

    await page.fill('#key', key);
    await page.click('#login');
    await page.waitForURL(url);

    const log = page.locator('#log');
    await log.getByText('正在加载物品数据库...').waitFor();
    await log.getByText('物品数据库加载成功', { exact: false }).first().waitFor();

    // A gate connects: its row appears in the grid at the next status update.
    gate = net.connect(gatePort, '127.0.0.1');
    await new Promise((resolve, reject) => {
      gate.once('connect', resolve);
      gate.once('error', reject);
    });
    const firstRow = page.locator('#gate-grid tr').nth(1);
    await firstRow.locator('td').nth(1).filter({ hasText: '127.0.0.1:' }).waitFor({ timeout: 15000 });
    fs.mkdirSync(artifacts, { recursive: true });
    await page.screenshot({ path: path.join(artifacts, 'console.png') });

    await openMenu(page, 'MENU_CONTROL', 'MENU_CONTROL_RELOAD', 'MENU_CONTROL_RELOAD_MONSTERDB');
    await log.getByText('重新加载怪物数据库完成...', { exact: false }).waitFor({ timeout: 15000 });

    // The function NPC's script and the robots are read again.
    await openMenu(page, 'MENU_CONTROL', 'MENU_CONTROL_RELOAD', 'QFunctionNPC');
    await log.getByText('QFunction 脚本加载完成...', { exact: false }).waitFor({ timeout: 15000 });
    await openMenu(page, 'MENU_CONTROL', 'MENU_CONTROL_RELOAD', 'RobotManageNPC');
    await log.getByText('重新加载机器人脚本完成...', { exact: false }).waitFor({ timeout: 15000 });

    await openMenu(page, 'MENU_CONTROL', 'MENU_CONTROL_GATE');
    assert.ok(await page.locator('[data-name="MENU_CONTROL_GATE_OPEN"]').isDisabled(), 'the open port cannot be opened');
    await page.click('[data-name="MENU_CONTROL_GATE_CLOSE"]');
    await log.getByText(`游戏网关端口(127.0.0.1:${gatePort})已关闭...`, { exact: false }).waitFor({ timeout: 15000 });
    await firstRow.locator('td').nth(1).filter({ hasText: /^$/ }).waitFor({ timeout: 15000 });
    assert.equal(await page.locator('#gate-grid tr.in-use').count(), 0);
    await openMenu(page, 'MENU_CONTROL', 'MENU_CONTROL_GATE');
    assert.ok(await page.locator('[data-name="MENU_CONTROL_GATE_CLOSE"]').isDisabled());
    assert.ok(!(await page.locator('[data-name="MENU_CONTROL_GATE_OPEN"]').isDisabled()));
    await page.keyboard.press('Escape');

    // Every command is in the main log with the address it came from.
    const logText = await log.innerText();
    assert.match(logText, /Console 127\.0\.0\.1: MENU_CONTROL_RELOAD_MONSTERDB/);
    assert.match(logText, /Console 127\.0\.0\.1: QFunctionNPC/);
    assert.match(logText, /Console 127\.0\.0\.1: MENU_CONTROL_GATE_CLOSE/);

    await page.click('#logout');
    await page.waitForURL(/\/login\.html$/);
    const after = await page.request.get(`${url}api/state`);
    assert.equal(after.status(), 401, 'a signed-out session is refused');
    const command = await page.request.post(`${url}api/command`, {
      headers: { Origin: url.replace(/\/$/, ''), 'Content-Type': 'application/json' },
      data: { name: 'MENU_CONTROL_RELOAD_MONSTERDB' },
    });
    assert.equal(command.status(), 401);
    await page.goto(url);
    assert.match(page.url(), /\/login\.html$/);
  } finally {
    if (gate) gate.destroy();
    if (context) await context.close();
    const code = await stopServer(run.child);
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(dir, { recursive: true, force: true });
    assert.equal(code, 0, `server exit: ${run.stderr()}`);
  }
});

test('the console shows the crowd of the demo', { timeout: 300000 }, async () => {
  assert.ok(fs.existsSync(demo), `no demo program at ${demo}; build it first`);
  const dir = scratchWorld();
  const child = spawn(demo, ['--folder', dir, '--server', server, '--players', '3', '--ports', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const run = { child, lines: collectLines(child) };
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-chromium-'));
  let context = null;
  try {
    const [, url] = await lineMatching(run, /^Web console: (http:\/\/\S+\/)$/, 'console address');
    const [, keyFile] = await lineMatching(run, /^Access key: +(\S+) /, 'key file');
    await lineMatching(run, /^crowd: 3 of 3 in the world/, 'crowd in the world');
    context = await launchBrowser(profile);
    const page = await signIn(context, url, fs.readFileSync(keyFile, 'utf8').trim());

    // The status bar counts the players in the world; the gate's row counts its sessions.
    await page.locator('#panel1').filter({ hasText: / 3\/3\[/ }).waitFor({ timeout: 30000 });
    const gateRow = page.locator('#gate-grid tr').nth(1);
    await gateRow.locator('td').nth(6).filter({ hasText: /^3\// }).waitFor({ timeout: 30000 });
    fs.mkdirSync(artifacts, { recursive: true });
    await page.screenshot({ path: path.join(artifacts, 'demo.png') });
  } finally {
    if (context) await context.close();
    // The crowd's saves, then the server's close.
    const code = await stopServer(child, 150000);
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(dir, { recursive: true, force: true });
    assert.equal(code, 0, `demo exit; output:\n${run.lines.join('\n')}`);
    assert.ok(run.lines.some((line) => line.includes('every character saved')), run.lines.join('\n'));
  }
});
