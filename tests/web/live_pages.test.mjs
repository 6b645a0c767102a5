// The castle page and the online players in the browser, with three scripted clients in the
// world: a siege registration added on the page lands in AttackSabukWall.txt (an unknown guild
// leaves the overlay's OK off); the list shows the clients, the sheet follows one client's walk
// live and turns to "下线" when it leaves, after which "修改数据" does nothing; kicking by a part of
// a name asks with the count and logs out the matching client only.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { answerBox, openMenu, shot, withWorld } from './harness.mjs';

const sheet = (sel) => `[data-overlay="HumanInfo"] ${sel}`;
const entry = (sel) => `[data-overlay="AttackSabukWall"] ${sel}`;

test('an operator manages the castle and the players online', { timeout: 300000 }, async () => {
  await withWorld({}, async ({ dir, page, standIns }) => {
    for (const name of ['Alpha', 'Beta', 'Gamma']) await standIns.ask(`enter ${name}`, new RegExp(`^entered ${name} `));

    // The castle: its defenders, then a registration for Ravens stored in the attacker file.
    await openMenu(page, 'MENU_MANAGE', 'MENU_MANAGE_CASTLE');
    await page.locator('#page table.castles tbody tr').first().click();
    await page.waitForFunction(() => document.querySelectorAll('#page table.guards tbody tr').length === 20);
    assert.equal(await page.locator('#page table.guards tbody tr').nth(19).locator('td').first().textContent(), '19');
    await page.click('#page [data-tab-button="攻城申请"]');
    await page.click('#page [data-button="attack-add"]');
    await page.locator(entry('option'), { hasText: 'Ravens' }).waitFor({ state: 'attached' });
    await page.fill(entry('[data-field="guildName"]'), 'Nobody');
    await page.click(entry('[data-button="ok"]'));
    await answerBox(page, '输入的行会名不存在！！！', true);
    assert.equal(await page.locator(entry('[data-button="ok"]')).isDisabled(), true);
    await page.click(entry('[data-button="close"]'));

    await page.click('#page [data-button="attack-add"]');
    await page.selectOption(entry('[data-list="guilds"]'), { label: 'Ravens' });
    assert.equal(await page.locator(entry('[data-field="guildName"]')).inputValue(), 'Ravens');
    await page.fill(entry('[data-field="date"]'), '2027-06-01');
    await page.click(entry('[data-button="ok"]'));
    await page.locator('[data-overlay="AttackSabukWall"]').waitFor({ state: 'detached' });
    await page.locator('#page table.attackers td', { hasText: 'Ravens' }).waitFor();
    const attackers = fs.readFileSync(path.join(dir, 'CastleDir/0/AttackSabukWall.txt'), 'latin1');
    assert.match(attackers, /^Ravens\s+"2027-06-01"\r\n$/m);
    await shot(page, 'page-castle');
    await page.click('#page [data-button="close"]');

    // The list shows the three clients.
    await openMenu(page, 'MENU_VIEW', 'MENU_VIEW_ONLINEHUMAN');
    const rows = page.locator('#page table.humans tbody tr');
    await rows.first().waitFor();
    const names = await rows.evaluateAll((trs) => trs.map((tr) => tr.cells[1].textContent));
    assert.deepEqual([...names].sort(), ['Alpha', 'Beta', 'Gamma']);
    assert.match(await page.locator('#page .page-caption').textContent(), /\[在线人数：3\]$/);
    await shot(page, 'page-online-humans');

    // The sheet follows Beta's walk while "实时监控" is ticked; Save is off meanwhile.
    await rows.nth(names.indexOf('Beta')).click();
    await page.click('#page [data-button="view"]');
    const position = page.locator(sheet('[data-field="position"]'));
    await position.waitFor();
    assert.equal(await page.locator(sheet('[data-field="status"]')).inputValue(), '在线');
    await page.check(sheet('[data-field="monitor"]'));
    assert.equal(await page.locator(sheet('[data-button="sheet-save"]')).isDisabled(), true);
    const before = await position.inputValue();
    const [x, y] = before.split(':').map(Number);
    // A step down, or up where the cell below is taken.
    let moved = null;
    for (const [dir, dy] of [[4, 1], [0, -1]]) {
      standIns.child.stdin.write(`steps Beta walk ${dir}\n`);
      const [, result] = await standIns.next(/^answer Beta walk (GOOD|FAIL) /, 'the step');
      await standIns.next(/^steps Beta done$/, 'the end of the step');
      if (result === 'GOOD') { moved = `${x}:${y + dy}`; break; }
    }
    assert.ok(moved, 'Beta could not step');
    await page.waitForFunction(
      (want) => document.querySelector('[data-overlay="HumanInfo"] [data-field="position"]').value === want, moved,
      { timeout: 30000 });
    await shot(page, 'page-human-sheet');

    // Beta leaves: the status turns to "下线" and "修改数据" does nothing.
    await page.uncheck(sheet('[data-field="monitor"]'));
    await standIns.ask('logout Beta', /^left Beta$/);
    await page.waitForFunction(
      () => document.querySelector('[data-overlay="HumanInfo"] [data-field="status"]').value === '下线', null,
      { timeout: 30000 });
    await page.click(sheet('[data-tab-button="普通数据"]'));
    await page.fill(sheet('[data-field="level"]'), '50');
    await page.click(sheet('[data-button="sheet-save"]'));
    assert.equal(await page.locator('#box').isVisible(), false);
    assert.equal(await page.locator(sheet('[data-field="status"]')).inputValue(), '下线');
    await page.click(sheet('[data-button="close"]'));

    // Kicking by "LPH" asks with the one match, then logs out Alpha only and closes the list.
    await page.fill('#page [data-field="search"]', 'LPH');
    await page.click('#page [data-button="kick"]');
    await answerBox(page, '名称中含有"LPH"的在线人物共 1 个，是否确认踢下线？', true);
    await page.locator('#page').waitFor({ state: 'hidden' });
    await standIns.ask('gone Alpha', /^gone Alpha$/);
    await standIns.ask('told Gamma', /^told Gamma no$/);
    await standIns.ask('logout Gamma', /^left Gamma$/);
  });
});
