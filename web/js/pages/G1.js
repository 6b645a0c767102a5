// "游戏命令设置": the live command table on three tabs. A row click loads the editors (and
// disables OK); an edit enables OK and Save; OK renames the chosen row's command and sets its
// level at once (the grid is filled again from the answer); Save writes the tab's commands to
// Command.ini and stays disabled until the next edit.
import { button, element, pageHead } from '../view_page.js';

const kTitles = ['游戏命令', '所需权限', '命令格式', '命令说明'];

function buildTab(tab, context) {
  const panel = element('div', 'page-panel command-tab');
  panel.dataset.tab = tab.id;
  const ids = tab.controls;

  const scroller = element('div', 'page-grid command-grid');
  const table = element('table');
  table.dataset.control = ids.grid;
  const head = element('tr');
  for (const t of kTitles) head.append(element('th', '', t));
  table.append(element('thead'), element('tbody'));
  table.tHead.append(head);
  scroller.append(table);

  const group = element('fieldset', 'page-group');
  group.append(element('legend', '', '命令设置'));
  const name = element('input');
  name.type = 'text';
  name.maxLength = 64;
  name.dataset.control = ids.name;
  const level = element('input');
  level.type = 'number';
  level.min = '0';
  level.max = '10';
  level.value = '10';
  level.dataset.control = ids.permission;
  const ok = button('确定(&O)');
  ok.dataset.control = ids.ok;
  const save = button('保存(&S)');
  save.dataset.control = ids.save;
  const param = element('span', 'command-label');
  param.dataset.control = ids.param;
  const func = element('span', 'command-label');
  func.dataset.control = ids.func;
  const row = (caption, ...nodes) => {
    const r = element('div', 'page-row');
    r.append(element('span', 'page-label', caption), ...nodes);
    return r;
  };
  group.append(row('命令名称:', name), row('所需权限:', level), row('命令格式:', param), row('命令功能:', func));
  const buttons = element('div', 'page-buttons');
  buttons.append(ok, save);
  group.append(buttons);
  panel.append(scroller, group);

  let rows = [];
  let selected = 1;
  const select = (n) => {
    selected = n;
    for (const tr of table.tBodies[0].rows) tr.classList.toggle('selected', Number(tr.dataset.gridRow) === n);
  };
  const fill = (list) => {
    rows = list;
    ok.disabled = true;
    const body = [];
    for (let n = 1; n < tab.gridRows; ++n) {
      const tr = element('tr');
      tr.dataset.gridRow = String(n);
      const r = rows[n - 1];
      for (const cell of r ? [r.name, r.level, r.format, r.description] : ['', '', '', '']) tr.append(element('td', '', cell));
      tr.addEventListener('click', () => choose(n));
      body.push(tr);
    }
    table.tBodies[0].replaceChildren(...body);
    select(selected);
  };
  const edited = () => {
    ok.disabled = false;
    save.disabled = false;
  };
  const choose = (n) => {
    select(n);
    const r = rows[n - 1];
    if (r) {
      // New text in the editors counts as an edit, as typing does.
      if (name.value !== r.name || level.value !== String(r.permission)) edited();
      name.value = r.name;
      level.value = String(r.permission);
      param.textContent = r.format;
      func.textContent = r.description;
    }
    ok.disabled = true;
  };
  name.addEventListener('input', edited);
  level.addEventListener('input', edited);

  ok.addEventListener('click', async () => {
    const answer = await context.send({ action: 'ok', tab: tab.id, row: selected, name: name.value, permission: level.value });
    if (!answer.ok) {
      await context.tell(answer.title, answer.message);
      name.focus();
      return;
    }
    fill(answer.tab.rows);
  });
  save.addEventListener('click', async () => {
    save.disabled = true;
    const answer = await context.send({ action: 'save', tab: tab.id });
    if (!answer.ok) {
      save.disabled = false;
      await context.tell(answer.title, answer.message);
    }
  });

  fill(tab.rows);
  return panel;
}

export async function open(container, context) {
  const data = await context.load();
  container.classList.add('config-page', 'command-page');
  pageHead(container, data.caption, context);
  const bar = element('div', 'page-tabs');
  bar.setAttribute('role', 'tablist');
  const panels = data.tabs.map((t) => buildTab(t, context));
  const show = (id) => {
    for (const p of panels) p.hidden = p.dataset.tab !== id;
    for (const b of bar.children) b.classList.toggle('active', b.dataset.tabButton === id);
  };
  for (const t of data.tabs) {
    const b = button(t.caption);
    b.dataset.tabButton = t.id;
    b.setAttribute('role', 'tab');
    b.addEventListener('click', () => show(t.id));
    bar.append(b);
  }
  container.append(bar, ...panels);
  show(data.tabs[0].id);
}
