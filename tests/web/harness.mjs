// What the browser tests share: the built programs, scratch copies of the sample world, the
// server as a child process, Debian's chromium driven by playwright-core, signing in.
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = path.resolve(root, process.env.KORVANE_BUILD || 'build/debug');
export const server = path.join(buildDir, 'src/app/korvane');
export const demo = path.join(buildDir, 'tools/demo/korvane-demo');
export const artifacts = path.join(root, 'build/web-artifacts');

export function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

export async function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Sets keys of a section of !Setup.txt, which is GBK: only ASCII is touched.
export function setSectionKeys(file, section, keys) {
  let text = fs.readFileSync(file, 'latin1');
  for (const [key, value] of Object.entries(keys)) {
    const line = new RegExp(`^${key}=.*$`, 'm');
    text = line.test(text) ? text.replace(line, `${key}=${value}\r`) : text.replace(`[${section}]\r\n`, `[${section}]\r\n${key}=${value}\r\n`);
  }
  fs.writeFileSync(file, text, 'latin1');
}

export function setServerKeys(file, keys) {
  setSectionKeys(file, 'Server', keys);
}

// A key's value in a section of an INI text, or null.
export function iniValue(text, section, key) {
  let inSection = false;
  for (const line of text.split(/\r?\n/)) {
    const head = line.match(/^\[(.*)\]$/);
    if (head) inSection = head[1] === section;
    else if (inSection && line.startsWith(`${key}=`)) return line.slice(key.length + 1);
  }
  return null;
}

export function scratchWorld() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-web-'));
  fs.cpSync(path.join(root, 'world'), dir, { recursive: true });
  // The SQL is GBK, as the names in the tables are: handed over as bytes, never decoded.
  const sql = Buffer.concat(['schema.sql', 'data.sql'].flatMap((f) => [fs.readFileSync(path.join(dir, 'Database', f)), Buffer.from('\n')]));
  execFileSync('sqlite3', [path.join(dir, 'HeroDB.db')], { input: sql });
  return dir;
}

// The lines the child writes to its standard output, as they come.
export function collectLines(child) {
  const lines = [];
  let buffered = '';
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (chunk) => {
    buffered += chunk;
    const parts = buffered.split('\n');
    buffered = parts.pop();
    lines.push(...parts);
  });
  return lines;
}

// Starts the server and resolves with its console address once it says where it listens.
export function startServer(dir) {
  const child = spawn(server, [], { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'] });
  const lines = collectLines(child);
  let stderr = '';
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (chunk) => (stderr += chunk));
  const address = new Promise((resolve, reject) => {
    const deadline = Date.now() + 60000;
    const look = () => {
      for (const line of lines) {
        const m = line.match(/Web console: (http:\/\/\S+\/) \(access key in (.+)\)$/);
        if (m) return resolve({ url: m[1], keyFile: m[2] });
      }
      if (child.exitCode !== null) return reject(new Error(`server ended (${child.exitCode}): ${stderr}`));
      if (Date.now() > deadline) return reject(new Error(`no console address; output:\n${lines.join('\n')}`));
      setTimeout(look, 100);
    };
    look();
  });
  return { child, lines, address, stderr: () => stderr };
}

export async function stopServer(child, graceMs = 20000) {
  if (child.exitCode !== null) return child.exitCode;
  const ended = new Promise((resolve) => child.once('exit', (code, signal) => resolve(code ?? signal)));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), graceMs);
  const result = await ended;
  clearTimeout(timer);
  return result;
}

export async function launchBrowser(profile) {
  const browserPath = findOnPath(['chromium', 'chromium-browser']);
  assert.ok(browserPath, 'chromium is not on PATH');
  const isRoot = process.getuid?.() === 0;
  return chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    chromiumSandbox: !isRoot,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
    viewport: { width: 1280, height: 800 },
  });
}

export async function signIn(context, url, key) {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(url);
  await page.fill('#key', key);
  await page.click('#login');
  await page.waitForURL(url);
  return page;
}

// !Setup.txt is GBK; the keys and numbers looked for are ASCII.
export function setupText(dir) {
  return fs.readFileSync(path.join(dir, '!Setup.txt'), 'latin1');
}

export async function shot(page, name) {
  fs.mkdirSync(artifacts, { recursive: true });
  await page.screenshot({ path: path.join(artifacts, `${name}.png`) });
}

// The message box: its text, then the answer given.
export async function answerBox(page, text, yes) {
  const box = page.locator('#box');
  await box.waitFor({ state: 'visible' });
  assert.equal(await page.locator('#box-text').textContent(), text);
  await page.click(yes ? '#box-yes' : '#box-no');
  await box.waitFor({ state: 'hidden' });
}

export const control = (page, id) => page.locator(`#page [data-control="${id}"]`);

export async function openMenu(page, ...names) {
  for (const name of names) await page.click(`[data-name="${name}"]`);
}

// Resolves with the first match of the pattern in the lines the child wrote, once one has come.
export function lineMatching(run, pattern, what) {
  return new Promise((resolve, reject) => {
    const deadline = Date.now() + 180000;
    const look = () => {
      for (const line of run.lines) {
        const m = line.match(pattern);
        if (m) return resolve(m);
      }
      if (run.child.exitCode !== null) return reject(new Error(`the program ended (${run.child.exitCode}) before ${what}`));
      if (Date.now() > deadline) return reject(new Error(`no ${what}; output:\n${run.lines.join('\n')}`));
      setTimeout(look, 100);
    };
    look();
  });
}


export const standInsProgram = path.join(buildDir, 'tests/peers/korvane-stand-ins');

// The scripted database and login servers, gate and clients (tests/peers/stand_ins), driven by
// lines: each request waits for the answer line that matches.
export class StandIns {
  constructor() {
    this.child = spawn(standInsProgram, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.run = { child: this.child, lines: collectLines(this.child) };
    this.seen = 0;
  }

  // The next line after those already taken that matches, once it has come; a line that begins
  // with "failed" or "error" ends the wait as a failure.
  async next(pattern, what) {
    const deadline = Date.now() + 180000;
    for (;;) {
      for (; this.seen < this.run.lines.length; ++this.seen) {
        const line = this.run.lines[this.seen];
        const found = line.match(pattern);
        if (found) {
          ++this.seen;
          return found;
        }
        if (/^(failed|error)\b/.test(line)) throw new Error(`${what}: ${line}`);
      }
      if (this.child.exitCode !== null || Date.now() > deadline)
        throw new Error(`no ${what}; the stand-ins said:\n${this.run.lines.join('\n')}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  async ask(line, pattern) {
    this.child.stdin.write(`${line}\n`);
    return this.next(pattern, `answer to "${line}"`);
  }

  async stop() {
    if (this.child.exitCode !== null) return this.child.exitCode;
    const ended = new Promise((resolve) => this.child.once('exit', (code, signal) => resolve(code ?? signal)));
    this.child.stdin.end('quit\n');
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 20000);
    const code = await ended;
    clearTimeout(timer);
    return code;
  }
}

// The Save buttons of the open page that show its modified mark: all enabled while it is
// modified, all disabled once saved (a Save marked always-enabled is not among them).
export const saveButtons = '#page [data-action="save"]:not([data-always])';

export async function untilSaved(page) {
  await page.waitForFunction((sel) => [...document.querySelectorAll(sel)].every((b) => b.disabled), saveButtons);
}

export async function untilModified(page) {
  await page.waitForFunction((sel) => [...document.querySelectorAll(sel)].every((b) => !b.disabled), saveButtons);
}

// The page as the server sends it: { schema, values, modified }.
export async function pageJson(page, url, name) {
  const response = await page.request.get(`${url}api/page/${name}`);
  assert.equal(response.status(), 200);
  return response.json();
}

// A palette entry "#rrggbb" as the browser reports a computed colour.
export function rgbOf(hex) {
  const n = Number.parseInt(hex.slice(1), 16);
  return `rgb(${(n >> 16) & 255}, ${(n >> 8) & 255}, ${n & 255})`;
}

// A scratch world whose server runs beside the stand-ins (its database, login server and gate),
// its gate and both links up, and a browser signed in to its console:
// body({ dir, url, page, standIns, restart }) runs, and then everything is stopped and removed;
// the server and the stand-ins must end cleanly. keys: more keys of section Setup, set before
// start; prepare(dir), when given, readies the world further before the server starts.
// restart() stops the server, its stand-ins (whose records are then gone) and the browser, and
// starts them again on the same world; it resolves with the new { dir, url, page, standIns }.
export async function withWorld(keys, body, prepare = null) {
  assert.ok(fs.existsSync(standInsProgram), `no stand-ins at ${standInsProgram}; build them first`);
  const dir = scratchWorld();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-chromium-'));
  let up = null;
  let first = true;
  const bringUp = async () => {
    up = { standIns: new StandIns(), run: null, context: null };
    const { standIns } = up;
    const [, dbPort, loginPort] = await standIns.next(/^ready db=(\d+) login=(\d+)$/, 'the stand-ins');
    const gatePort = await freePort();
    const setup = path.join(dir, '!Setup.txt');
    setServerKeys(setup, {
      WebAddr: '127.0.0.1',
      WebPort: 0,
      GatePort: gatePort,
      DBAddr: '127.0.0.1',
      DBPort: dbPort,
      IDSAddr: '127.0.0.1',
      IDSPort: loginPort,
      MsgSrvPort: 0,
      LogServerPort: 9,
    });
    if (first) {
      first = false;
      if (Object.keys(keys).length) setSectionKeys(setup, 'Setup', keys);
      if (prepare) prepare(dir);
    }
    up.run = startServer(dir);
    const { url, keyFile } = await up.run.address;
    await standIns.ask(`gate ${gatePort}`, /^gate connected$/);
    await standIns.ask('links', /^links ready$/);
    up.context = await launchBrowser(profile);
    const page = await signIn(up.context, url, fs.readFileSync(keyFile, 'utf8').trim());
    return { dir, url, page, standIns };
  };
  const bringDown = async () => {
    const { standIns, run, context } = up;
    up = null;
    if (context) await context.close();
    const code = run ? await stopServer(run.child, 60000) : 0;
    const standInsCode = await standIns.stop();
    assert.equal(code, 0, `server exit: ${run?.stderr()}`);
    assert.equal(standInsCode, 0);
  };
  try {
    const world = await bringUp();
    await body({
      ...world,
      restart: async () => {
        await bringDown();
        return bringUp();
      },
    });
  } finally {
    try {
      if (up) await bringDown();
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
}

// A scratch world whose server runs with its console on a free loopback port and no peers, and
// a browser beside it: body({ dir, run, url, keyFile, context, page }) runs (not signed in), and
// then everything is stopped and removed; the server must end cleanly.
export async function withConsole(body) {
  assert.ok(fs.existsSync(server), `no server at ${server}; build it first`);
  const dir = scratchWorld();
  setServerKeys(path.join(dir, '!Setup.txt'), {
    WebAddr: '127.0.0.1',
    WebPort: 0,
    GatePort: await freePort(),
    DBPort: 1,
    LogServerPort: 9,
    MsgSrvPort: 0,
  });
  const run = startServer(dir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-chromium-'));
  let context = null;
  try {
    const { url, keyFile } = await run.address;
    context = await launchBrowser(profile);
    const page = context.pages()[0] ?? (await context.newPage());
    await body({ dir, run, url, keyFile, context, page });
  } finally {
    if (context) await context.close();
    const code = await stopServer(run.child);
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(dir, { recursive: true, force: true });
    assert.equal(code, 0, `server exit: ${run.stderr()}`);
  }
}
