// "在线人物": the players of the world (the server's snapshot, dropped after 30 s), sorting,
// search, kicking by a part of the name (asked first, with the number of players it matches),
// clearing the offline-hanging players; and the player sheet "人物属性", which follows one player
// live, kicks it or changes its values. Player-made texts (names, replies) are shown as text.
import {
  button, checkBox, element, labelled, overlaySection, pageHead, pickTable, pollWhileOpen, tabPanels,
} from '../view_page.js';

const ITEM_HEADS = ['装备名称', '系列号', '持久', '攻', '魔', '道', '防', '魔防', '附加属性'];

export async function open(container, context) {
  let data = await context.load();
  container.classList.add('view-page', 'online-human');
  const caption = pageHead(container, data.title, context);

  const status = element('div', 'page-status', '正在取得数据...');
  status.hidden = true;
  const grid = pickTable(data.headings, 'humans', { onOpen: () => openSheet() });
  const fill = (answer) => {
    if (!answer || !answer.rows) return;
    data = answer;
    status.hidden = false;
    grid.hidden = true;
    caption.textContent = data.title;
    // With no player the grid keeps one data row, empty.
    grid.fill(data.rows.length ? data.rows : [new Array(data.headings.length).fill('')]);
    grid.hidden = false;
    status.hidden = true;
  };

  const refresh = button('刷新(&R)', 'refresh');
  refresh.addEventListener('click', async () => fill(await context.send({ action: 'refresh' })));
  const sort = element('select');
  sort.dataset.field = 'sort';
  sort.append(element('option', '', ''));
  data.sorts.forEach((s, i) => { const o = element('option', '', s); o.value = String(i); sort.append(o); });
  sort.addEventListener('change', async () => {
    if (sort.value !== '') fill(await context.send({ action: 'sort', item: Number(sort.value) }));
  });
  const search = element('input');
  search.dataset.field = 'search';
  const find = button('搜索(&S)', 'search');
  find.addEventListener('click', async () => {
    const a = await context.send({ action: 'search', text: search.value });
    if (a.message) await context.tell(a.title, a.message);
    else grid.pick(a.row);
  });
  const kick = button('踢下线(&K)', 'kick');
  kick.addEventListener('click', async () => {
    const m = await context.send({ action: 'match', text: search.value });
    if (m.message) { await context.tell(m.title, m.message); return; }
    // Asked first (the console's own addition): how many players the part of the name matches.
    const question = `名称中含有"${search.value.trim()}"的在线人物共 ${m.count} 个，是否确认踢下线？`;
    if (!(await context.ask('确认信息', question))) return;
    await context.send({ action: 'kick', text: search.value });
    context.close();
  });
  const view = button('人物信息(&H)', 'view');
  view.addEventListener('click', () => openSheet());
  const clearOffline = button('踢除离线挂机人物(&K)', 'clear-offline');
  clearOffline.addEventListener('click', async () => fill(await context.send({ action: 'clearOffline' })));

  const controls = element('div', 'page-row');
  controls.append(refresh, element('span', 'page-label', '排序:'), sort, search, find, kick, view, clearOffline);
  container.append(controls, status, grid);
  fill(data);

  // About once a second: the server drops a snapshot 30 s old and the grid empties.
  pollWhileOpen(container, 1000, async () => {
    const a = await context.send({ action: 'tick' });
    if (!a.unchanged) fill(a);
  });

  async function openSheet() {
    if (grid.picked < 0) { await context.tell('提示信息', '请先选择一个要查看的人物！！！'); return; }
    const a = await context.send({ action: 'sheet', row: grid.picked });
    if (a.message) { await context.tell(a.title, a.message); return; }
    humanSheet(context, container, a);
  }
}

// The player sheet over the list.
function humanSheet(context, list, first) {
  const overlay = overlaySection('HumanInfo', '人物属性', list);
  const { bar, panels } = tabPanels(['人物信息', '普通数据', '属性点', '身上装备', '背包物品', '仓库物品', '英雄信息', '英雄装备', '英雄背包']);
  const [infoTab, valuesTab, abilTab, wornTab, bagTab, storageTab, heroTab, heroWornTab, heroBagTab] = panels;
  const ro = { editable: false };
  const info = {
    name: labelled(infoTab, '人物名称:', 'name', ro),
    map: labelled(infoTab, '所在地图:', 'map', ro),
    position: labelled(infoTab, '所在座标:', 'position', ro),
    account: labelled(infoTab, '登录帐号:', 'account', ro),
    address: labelled(infoTab, '登录IP:', 'address', ro),
    logonTime: labelled(infoTab, '登录时间:', 'logonTime', ro),
    online: labelled(infoTab, '在线时长:', 'online', ro),
    reply: labelled(infoTab, '自动回复:', 'reply'),
  };
  const num = { type: 'number' };
  const values = {
    level: labelled(valuesTab, '等级:', 'level', num),
    gold: labelled(valuesTab, '金币:', 'gold', num),
    pk: labelled(valuesTab, 'PK点数:', 'pk', num),
    exp: labelled(valuesTab, '当前经验:', 'exp', { type: 'number', editable: false }),
    maxExp: labelled(valuesTab, '升级经验:', 'maxExp', { type: 'number', editable: false }),
    gameGold: labelled(valuesTab, '游戏币:', 'gameGold', num),
    gamePoint: labelled(valuesTab, '游戏点:', 'gamePoint', num),
    credit: labelled(valuesTab, '声望点:', 'credit', num),
    bonus: labelled(valuesTab, '未分配属性点:', 'bonus', num),
    assigned: labelled(valuesTab, '已分配属性点:', 'assigned', { type: 'number', editable: false }),
  };
  const flags = {};
  for (const [key, label] of [['gm', 'GM模式'], ['invincible', '无敌模式'], ['hidden', '隐身模式']]) {
    flags[key] = checkBox(valuesTab, label, key);
  }
  const abil = {};
  for (const k of ['AC', 'MAC', 'DC', 'MC', 'SC', 'HP', 'MP']) abil[k] = labelled(abilTab, `${k}:`, `abil.${k}`, ro);
  const itemGrid = (tab, name) => {
    const g = pickTable(['', ...ITEM_HEADS], name);
    tab.append(g);
    return g;
  };
  const worn = itemGrid(wornTab, 'worn');
  const bag = itemGrid(bagTab, 'bag');
  const storage = itemGrid(storageTab, 'storage');
  const hero = {
    name: labelled(heroTab, '英雄名称:', 'hero.name', ro),
    map: labelled(heroTab, '所在地图:', 'hero.map', ro),
    position: labelled(heroTab, '所在座标:', 'hero.position', ro),
    level: labelled(heroTab, '等级:', 'hero.level', num),
    pk: labelled(heroTab, 'PK点数:', 'hero.pk', num),
    exp: labelled(heroTab, '当前经验:', 'hero.exp', { type: 'number', editable: false }),
    maxExp: labelled(heroTab, '升级经验:', 'hero.maxExp', { type: 'number', editable: false }),
  };
  const heroWorn = itemGrid(heroWornTab, 'hero-worn');
  const heroBag = itemGrid(heroBagTab, 'hero-bag');

  const foot = element('div', 'page-row');
  const monitor = checkBox(foot, '实时监控', 'monitor');
  const kick = button('踢下线', 'sheet-kick');
  const state = element('input');
  state.readOnly = true;
  state.dataset.field = 'status';
  const saveButton = button('修改数据', 'sheet-save');
  foot.append(kick, state, saveButton);
  overlay.append(bar, ...panels, foot);

  const rows = (list) => list.map((r) => [r.head, ...(r.cells.length ? r.cells : new Array(ITEM_HEADS.length).fill(''))]);
  let hasHero = false;
  const show = (s) => {
    state.value = s.status;
    if (s.gone) return;
    for (const [k, input] of Object.entries(info)) input.value = s.info[k];
    info.reply.readOnly = !s.info.replyEditable;
    for (const [k, input] of Object.entries(values)) input.value = String(s.values[k]);
    for (const [k, box] of Object.entries(flags)) box.checked = s.values[k];
    for (const [k, input] of Object.entries(abil)) input.value = s.abilities[k];
    worn.fill(rows(s.worn));
    bag.fill(rows(s.bag));
    storage.fill(rows(s.storage));
    hasHero = Boolean(s.hero);
    if (s.hero) {
      for (const k of ['name', 'map', 'position', 'level', 'pk', 'exp', 'maxExp']) hero[k].value = String(s.hero[k]);
      heroWorn.fill(rows(s.hero.worn));
      heroBag.fill(rows(s.hero.bag));
    }
  };
  show(first);

  monitor.addEventListener('change', () => { saveButton.disabled = monitor.checked; });
  kick.addEventListener('click', async () => {
    kick.disabled = true;
    show(await context.send({ action: 'sheetKick' }));
  });
  saveButton.addEventListener('click', async () => {
    const n = (input) => Number.parseInt(input.value, 10);
    const body = { action: 'sheetSave', reply: info.reply.value };
    for (const k of ['level', 'gold', 'pk', 'gameGold', 'gamePoint', 'credit', 'bonus']) body[k] = n(values[k]);
    for (const [k, box] of Object.entries(flags)) body[k] = box.checked;
    if (hasHero) { body.heroLevel = n(hero.level); body.heroPk = n(hero.pk); }
    // A field that holds no number is refused as the bounds are.
    if (Object.values(body).some((v) => typeof v === 'number' && Number.isNaN(v))) {
      await context.tell('错误信息', '输入数据不正确！！！');
      return;
    }
    const a = await context.send(body);
    if (a.message) await context.tell(a.title, a.message);
    if (a.status) show(a);
  });

  // Once a second: the status always; the rest only while following live.
  pollWhileOpen(overlay, 1000, async () => {
    const s = await context.send({ action: 'sheetShow' });
    if (s.gone || monitor.checked) show(s);
    else state.value = s.status;
  });
}
