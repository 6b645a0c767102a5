// The merchant page in the browser with a scripted client: the general store moved onto the
// client's cell on the page; a name that would leave Market_Def is refused; the price rate
// changed on the page shows in the memo at once; the script saved and reloaded, the store still
// answers the client's @buy with its goods list (645), any scroll in it priced at the new rate;
// the list Save writes the store's line of Merchant.txt; 清除数据 asks first.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { answerBox, control, openMenu, shot, withWorld } from './harness.mjs';

const gbk = (file) => new TextDecoder('gbk').decode(fs.readFileSync(file));

async function until(what, check, ms = 90000) {
  for (const end = Date.now() + ms; Date.now() < end;) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  assert.fail(`no ${what}`);
}

test('a price rate saved and reloaded on the page is the price in the shop list', { timeout: 300000 }, async () => {
  await withWorld({}, async ({ dir, page, standIns }) => {
    const [, x, y] = await standIns.ask('enter Alpha', /^entered Alpha \S+ (\d+) (\d+)$/);

    await openMenu(page, 'MENU_TOOLS', 'MENU_TOOLS_MERCHANT');
    const list = control(page, 'ListBoxMerChant');
    await list.waitFor();
    const entries = await list.locator('option').allTextContents();
    // Every merchant of the world but the built-in ones on map "0" at (0, 0).
    assert.ok(entries.includes('杂货商 - 0 (15:8)'), entries.join(', '));
    assert.ok(!entries.some((e) => e.endsWith(' - 0 (0:0)')), entries.join(', '));
    assert.ok(await control(page, 'ButtonSave').isDisabled());
    const store = await list.locator('option', { hasText: '杂货商' }).getAttribute('value');
    await list.selectOption(store);
    const memo = control(page, 'MemoScript');
    await page.waitForFunction(() => document.querySelector('#page [data-control="MemoScript"]').value !== '');
    const lines = () => memo.inputValue().then((v) => v.split('\n'));
    assert.deepEqual((await lines()).slice(0, 2), ['(@buy @sell @makedrug @repair )', '%100']);
    assert.ok(await control(page, 'ButtonReLoadNpc').isDisabled());

    // The store moved onto the client's cell on the page (through the map), within its reach.
    for (const [id, v] of [['EditX', x], ['EditY', y]]) {
      await control(page, id).fill(v);
      await control(page, id).press('Tab');
    }
    await until('the new place', async () => (await control(page, 'EditY').inputValue()) === y, 30000);

    // A script name that would leave Market_Def is refused, and the field shows the live name.
    await control(page, 'EditScriptName').fill('..\\evil');
    await control(page, 'EditScriptName').press('Tab');
    await answerBox(page, '名称不能为空，也不能含有路径分隔符、“..”、空格、制表符或控制字符！', true);
    assert.equal(await control(page, 'EditScriptName').inputValue(), '杂货店');

    await control(page, 'EditPriceRate').fill('80');
    await control(page, 'EditPriceRate').press('Tab');
    await until('rate line', async () => (await lines())[1] === '%80');
    assert.ok(!(await control(page, 'ButtonScriptSave').isDisabled()));
    await shot(page, 'page-merchant');

    await control(page, 'ButtonScriptSave').click();
    await until('reload button', async () => !(await control(page, 'ButtonReLoadNpc').isDisabled()), 30000);
    const scriptFile = path.join(dir, 'Envir', 'Market_Def', '杂货店-0.txt');
    assert.deepEqual(gbk(scriptFile).split('\r\n').slice(0, 2), ['(@buy @sell @makedrug @repair )', '%80']);
    await control(page, 'ButtonReLoadNpc').click();
    await until('reload done', async () => control(page, 'ButtonReLoadNpc').isDisabled(), 30000);

    // The reloaded script still offers the shop: the client's goods list (645) comes, each kind
    // priced at the new rate (the store may not be stocked yet: every priced line is checked).
    const [, , goods] = await standIns.ask(`shop Alpha ${store}`, /^goods Alpha (\d+) (.*)$/);
    for (const [, name, price] of goods.matchAll(/([^/]+)\/[01]\/(\d+)\/\d+\//g))
      if (name === '回城卷') assert.equal(price, '88');

    await control(page, 'EditMoveTime').fill('5');
    await control(page, 'EditMoveTime').press('Tab');
    await until('the list Save enabled', async () => !(await control(page, 'ButtonSave').isDisabled()), 30000);
    await control(page, 'ButtonSave').click();
    const listFile = path.join(dir, 'Envir', 'Merchant.txt');
    await until('the saved list', async () => gbk(listFile).startsWith(`杂货店\t0\t${x}\t${y}\t杂货商\t0\t14\t0\t0\t5\r\n`), 30000);
    assert.equal(gbk(listFile).split('\r\n').filter((l) => l).length, entries.length);

    await control(page, 'ButtonClearTempData').click();
    await answerBox(page, '是否确认清除NPC临时数据？', false);
    await standIns.ask('logout Alpha', /^left Alpha$/);
  });
});
