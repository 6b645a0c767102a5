// "城堡管理": the castle list; the chosen castle's state, defenders, settings (saved once per
// opening) and siege registrations, with the entry overlay ("增加攻城申请" / "编辑攻城申请").
// Everything shown is text (guild and castle names come from players and files).
import {
  button, checkBox, element, labelled, overlaySection, pageHead, pickTable, tabPanels,
} from '../view_page.js';

export async function open(container, context) {
  let data = await context.load();
  container.classList.add('view-page', 'castle-page');
  pageHead(container, data.caption, context);

  const castles = pickTable(['序号', '编号', '名称'], 'castles', {
    onPick: async (i) => show(await context.send({ action: 'select', folder: data.castles[i][1] })),
  });
  castles.fill(data.castles);

  const { bar, panels } = tabPanels(['基本状态', '守卫状态', '设置', '攻城申请']);
  const [basic, guards, settings, sieges] = panels;
  const basicFields = {
    owner: labelled(basic, '所属行会:', 'owner', { editable: false }),
    totalGold: labelled(basic, '资金总数:', 'totalGold', { editable: false }),
    todayIncome: labelled(basic, '当天收入:', 'todayIncome', { editable: false }),
    techLevel: labelled(basic, '等级:', 'techLevel', { editable: false }),
    power: labelled(basic, '能源:', 'power', { editable: false }),
  };

  const guardGrid = pickTable(['序号', '名称', '座标', '血量', '城门状态'], 'guards');
  const guardRefresh = button('刷新(&R)', 'guard-refresh');
  guardRefresh.addEventListener('click', async () => show(await context.send({ action: 'refresh' })));
  guards.append(guardGrid, guardRefresh);

  const set = {
    castleName: labelled(settings, '城堡名称:', 'castleName'),
    owner: labelled(settings, '所属行会:', 'castleOwner'),
    palace: labelled(settings, '皇宫地图:', 'palace'),
    homeMap: labelled(settings, '回城地图:', 'homeMap'),
    homeX: labelled(settings, '回城坐标:', 'homeX', { type: 'number' }),
    homeY: labelled(settings, '', 'homeY', { type: 'number' }),
    secretMap: labelled(settings, '密道地图:', 'secretMap'),
  };
  const save = button('保存(&S)', 'save');
  save.addEventListener('click', async () => {
    save.disabled = true;
    show(await context.send({
      action: 'save',
      palace: set.palace.value,
      homeMap: set.homeMap.value,
      homeX: Number.parseInt(set.homeX.value, 10) || 0,
      homeY: Number.parseInt(set.homeY.value, 10) || 0,
      secretMap: set.secretMap.value,
    }));
  });
  settings.append(save);

  const attackGrid = pickTable(['序号', '行会名称', '攻城时间'], 'attackers');
  const add = button('增加(&A)', 'attack-add');
  const edit = button('编辑(&E)', 'attack-edit');
  const del = button('删除(&D)', 'attack-delete');
  const refresh = button('刷新(&R)', 'attack-refresh');
  const attackButtons = element('div', 'page-buttons');
  attackButtons.append(add, edit, del, refresh);
  sieges.append(attackGrid, attackButtons);

  const picked = () => (data.castle && attackGrid.picked >= 0 ? data.castle.attackers[attackGrid.picked] : null);
  add.addEventListener('click', () => openEntry('add'));
  edit.addEventListener('click', () => { if (picked()) openEntry('edit', picked()); });
  del.addEventListener('click', async () => {
    const row = picked();
    if (!row) return;
    const question = `是否确认删除此行会攻城申请？\n\n行会名称：${row[1]}\n攻城时间：${row[2]}`;
    if (!(await context.ask('确认信息', question))) return;
    show(await context.send({ action: 'delete', row: attackGrid.picked }));
  });
  refresh.addEventListener('click', async () => {
    if (data.castle) show(await context.send({ action: 'attackRefresh' }));
  });

  function show(answer) {
    if (!answer || answer.caption === undefined) return;
    data = { ...data, ...answer };
    if (!answer.castle) delete data.castle;
    save.disabled = !data.saveEnabled;
    const c = data.castle;
    if (!c) return;
    for (const [k, input] of Object.entries(basicFields)) input.value = String(c[k]);
    guardGrid.fill(c.guards);
    for (const [k, input] of Object.entries(set)) input.value = String(c.settings[k]);
    attackGrid.fill(c.attackers);
  }

  // The siege entry overlay, in add or edit mode.
  async function openEntry(mode, row) {
    const list = await context.send({ action: 'guilds' });
    const overlay = overlaySection('AttackSabukWall', mode === 'add' ? '增加攻城申请' : '编辑攻城申请', container);
    const guilds = element('select', 'view-list');
    guilds.size = 8;
    guilds.dataset.list = 'guilds';
    for (const name of list.guilds) guilds.append(element('option', '', name));
    const group = element('fieldset', 'page-group');
    group.append(element('legend', '', '行会列表'), guilds);
    const name = labelled(overlay, '行会名称：', 'guildName');
    const dateRow = element('div', 'page-row');
    const date = element('input');
    date.type = 'date';
    date.dataset.field = 'date';
    const today = button('今天日期', 'today');
    const clear = button('清除日期', 'clear-date');
    dateRow.append(element('span', 'page-label', '攻城时间：'), date, today, clear);
    overlay.append(group, dateRow);
    const all = checkBox(overlay, '所有行会', 'all');
    const ok = button('确定(&O)', 'ok');
    overlay.append(ok);
    name.value = row ? row[1] : '';
    date.value = row ? row[2] : list.today;
    guilds.addEventListener('change', () => { name.value = guilds.value; });
    today.addEventListener('click', () => { date.value = list.today; });
    clear.addEventListener('click', () => { date.value = ''; });
    all.addEventListener('change', () => { name.disabled = all.checked; });
    // OK turns itself off first and stays off: after a failure the overlay can only be closed.
    ok.addEventListener('click', async () => {
      ok.disabled = true;
      const a = await context.send({ action: 'register', mode, guild: name.value, date: date.value, all: all.checked });
      if (a.message) await context.tell(a.title, a.message);
      show(a);
      if (a.ok) overlay.remove();
    });
  }

  container.append(castles, bar, ...panels);
  show(data);
}
