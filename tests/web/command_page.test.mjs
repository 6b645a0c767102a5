// The command table page in the browser with a scripted client in the world: an empty name is
// refused with its message box; the user command Date renamed Time on the page is the word the
// client's next line must use, at once; Save writes it to Command.ini under the key Date.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { answerBox, control, iniValue, openMenu, shot, withWorld } from './harness.mjs';

const kReply = '当前日期时间';

test('a user command renamed on the page is the word a player types at once', { timeout: 300000 }, async () => {
  await withWorld({}, async ({ dir, page, standIns }) => {
    await standIns.ask('enter Alpha', /^entered Alpha /);
    await standIns.ask(`ask Alpha ${kReply} @Date`, new RegExp(`^asked Alpha \\S+ .*${kReply}`));

    await openMenu(page, 'MENU_OPTION', 'G1');
    const grid = control(page, 'StringGridGameCmd');
    await grid.waitFor();
    const tabs = await page.locator('#page [data-tab-button]').allTextContents();
    assert.deepEqual(tabs.map((t) => t.trim()), ['普通命令', '管理命令', '调试命令']);
    assert.equal(await grid.locator('tbody tr').count(), 49);
    const ok = control(page, 'EditUserCmdOK');
    const save = control(page, 'EditUserCmdSave');

    // A click loads the row into the editors and leaves OK disabled.
    await grid.locator('tbody tr[data-grid-row="1"]').click();
    assert.equal(await control(page, 'EditUserCmdName').inputValue(), 'Date');
    assert.equal(await control(page, 'LabelUserCmdFunc').textContent(), '查看当前服务器日期时间');
    assert.ok(await ok.isDisabled());

    // An empty name is refused; nothing changes.
    await control(page, 'EditUserCmdName').fill('   ');
    await ok.click();
    await answerBox(page, '命令名称不能为空！！！', true);
    assert.equal(await grid.locator('tbody tr[data-grid-row="1"] td').first().textContent(), 'Date');

    await control(page, 'EditUserCmdName').fill('Time');
    await ok.click();
    await grid.locator('tbody tr[data-grid-row="1"] td', { hasText: 'Time' }).first().waitFor();
    assert.equal(await grid.locator('tbody tr[data-grid-row="1"] td').nth(2).textContent(), '@Time');
    await standIns.ask(`ask Alpha ${kReply} @Time`, new RegExp(`^asked Alpha \\S+ .*${kReply}`));
    await shot(page, 'page-command-table');

    assert.ok(!(await save.isDisabled()));
    // Save disables itself at once; the file follows the server's answer.
    await save.click();
    assert.ok(await save.isDisabled());
    const file = path.join(dir, 'Command.ini');
    const commandIni = () => new TextDecoder('gbk').decode(fs.readFileSync(file));
    for (const end = Date.now() + 30000; iniValue(commandIni(), 'Command', 'Date') !== 'Time' && Date.now() < end;)
      await new Promise((resolve) => setTimeout(resolve, 100));
    const ini = commandIni();
    assert.equal(iniValue(ini, 'Command', 'Date'), 'Time');
    assert.equal(iniValue(ini, 'Permission', 'Date'), '0');
    await standIns.ask('logout Alpha', /^left Alpha$/);
  });
});
