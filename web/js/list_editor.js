// The list editor's widgets. The server holds the open dialog's lists; a widget shows what each
// answer carries and sends the actions of its buttons. Everything shown is set as text.
//
// The name-list editor: the target list box (the shared list being edited) on the left, the
// source of candidates on the right, and Add, Delete, Add all, Delete all and Save between them.
// Add and Delete follow the selection; the dialog's modified mark enables the Save buttons of
// every name-list page at once.
//
// The record grid (below): rows of a live list of records with their edit fields; each change
// reaches the live list at once.
import { button, element, viewTable } from './view_page.js';

function listBox(form) {
  const group = element('fieldset', 'page-group list-group');
  group.append(element('legend', '', form.caption));
  const box = element('select', 'list-box');
  box.size = 20;
  box.dataset.list = form.name;
  group.append(box);
  return { group, box };
}

function fill(box, rows) {
  box.replaceChildren(...rows.map((text, i) => {
    const o = element('option', '', text);
    o.value = String(i);
    return o;
  }));
}

// The dialog: its tabs, the modified mark, the message boxes.
export class ListDialog {
  constructor(context) {
    this.context = context;
    this.saveButtons = [];
    this.armed = false;
  }

  setModified(modified) {
    this.modified = modified;
    for (const b of this.saveButtons) b.disabled = !modified;
  }

  // Sends an action of a page; shows the message box the answer carries; gives the answer.
  async send(page, action, more = {}) {
    const answer = await this.context.send({ action, page, ...more });
    if (answer.modified !== undefined) this.setModified(answer.modified);
    if (answer.message) await this.context.tell(answer.title, answer.message);
    return answer;
  }
}

export function nameListPage(dialog, page) {
  const panel = element('div', 'page-panel list-names');
  if (page.hint) panel.title = page.hint;
  const target = listBox(page.target);
  const source = listBox(page.source);
  const names = page.buttons;
  const add = button('增加(&A)', names.add);
  const del = button('删除(&D)', names.delete);
  const addAll = button('全部增加(&A)', names.addAll);
  const delAll = button('全部删除(&D)', names.deleteAll);
  const save = button('保存(&S)', names.save);
  save.dataset.action = 'save';
  dialog.saveButtons.push(save);
  add.disabled = true;
  del.disabled = true;
  const column = element('div', 'list-buttons');
  column.append(add, del, addAll, delAll, save);
  panel.append(target.group, column, source.group);

  const show = (shown) => {
    fill(target.box, shown.target.rows);
    fill(source.box, shown.source.rows);
    delAll.disabled = !shown.deleteAllEnabled;
  };
  show(page);

  const act = async (action, more) => {
    const answer = await dialog.send(page.id, action, more);
    if (answer.page) {
      const kept = source.box.selectedIndex;
      fill(target.box, answer.page.target.rows);
      delAll.disabled = !answer.page.deleteAllEnabled;
      source.box.selectedIndex = kept;
    }
    return answer;
  };
  source.box.addEventListener('change', () => {
    if (dialog.armed && source.box.selectedIndex >= 0) add.disabled = false;
  });
  target.box.addEventListener('change', () => {
    if (dialog.armed && target.box.selectedIndex >= 0) del.disabled = false;
  });
  add.addEventListener('click', async () => {
    if (source.box.selectedIndex < 0) return;
    await act('add', { row: source.box.selectedIndex });
  });
  del.addEventListener('click', async () => {
    if (target.box.selectedIndex < 0) return;
    await act('delete', { row: target.box.selectedIndex });
    if (target.box.selectedIndex < 0) del.disabled = true;
  });
  addAll.addEventListener('click', () => act('addAll'));
  delAll.addEventListener('click', async () => {
    await act('deleteAll');
    // On the pages whose Delete all disables itself, Delete stays as it was.
    if (!page.deleteAllOnce) del.disabled = true;
  });
  save.addEventListener('click', async () => {
    const answer = await act('save');
    if (answer.ask && (await dialog.context.ask(answer.ask.title, answer.ask.message))) await act('reload');
  });
  return panel;
}

// The record grid: the live entries of a list of records in a grid (or a list box) and the edit
// fields beside it. A click on a row fills the fields from the live entry; the buttons send the
// fields as they stand; every answer brings the rows as they now are. Which buttons a click or an
// edit enables comes with the page; an index field shows the name of its standard item; a
// cleared count field reads "0".
export function recordPage(dialog, page) {
  const panel = element('div', 'page-panel list-records');
  let selected = -1;
  let view;
  let fillRows;
  if (page.view.kind === 'grid') {
    view = viewTable(page.view.columns, 'record-grid');
    view.dataset.grid = page.view.name;
    if (page.hint) view.title = page.hint;
    const heads = view.tHead.rows[0].cells;
    page.view.widths.forEach((w, i) => { heads[i].style.width = `${w}px`; });
    fillRows = (rows) => {
      view.fill(rows);
      [...view.tBodies[0].rows].forEach((tr, i) => {
        tr.dataset.row = String(i);
        tr.classList.toggle('selected', i === selected);
        tr.addEventListener('click', () => pick(i));
      });
    };
    panel.append(view);
  } else {
    const { group, box } = listBox(page.view);
    view = box;
    fillRows = (rows) => fill(box, rows);
    box.addEventListener('change', () => { if (box.selectedIndex >= 0) pick(box.selectedIndex); });
    panel.append(group);
  }

  const group = element('fieldset', 'page-group record-fields');
  group.append(element('legend', '', page.group));
  const inputs = new Map();
  for (const f of page.fields) {
    const input = element('input');
    input.type = 'text';
    input.dataset.control = f.name;
    input.dataset.role = f.role;
    input.readOnly = f.kind === 'readonly';
    input.value = f.kind === 'spin' ? '10' : '';
    inputs.set(f.role, input);
    if (f.kind === 'hidden') {
      input.hidden = true;
      group.append(input);
      continue;
    }
    const row = element('div', 'page-row');
    const label = element('label', 'page-label', f.label);
    row.append(label, input);
    group.append(row);
    input.addEventListener('input', async () => {
      if (f.zeroWhenEmpty && input.value === '') input.value = '0';
      if (f.kind !== 'readonly') enable('edit');
      if (f.lookup && input.value !== '') {
        const answer = await dialog.send(page.id, 'lookup', { fields: { index: numberOf(f, input.value) } });
        show(answer.fields);
      }
    });
  }
  const buttons = element('div', 'record-buttons');
  const byAction = new Map();
  for (const b of page.buttons) {
    const node = button(b.caption, b.name);
    if (b.action === 'save') {
      node.dataset.action = 'save';
      node.dataset.always = '';
    }
    node.dataset.enable = b.enable;
    node.disabled = b.enable === 'select' || b.enable === 'edit' || (b.enable === 'saved' && !page.saveEnabled);
    node.addEventListener('click', () => run(b.action, node));
    byAction.set(b.action, node);
    buttons.append(node);
  }
  group.append(buttons);
  panel.append(group);

  function enable(why) {
    for (const node of byAction.values()) {
      if (node.dataset.enable === why || (why === 'select' && node.dataset.enable === 'edit')) node.disabled = false;
    }
  }
  function numberOf(f, text) {
    const n = Number.parseInt(String(text).trim(), 10);
    if (!Number.isSafeInteger(n)) return f.min ?? 0;
    return f.min === undefined ? n : Math.min(f.max, Math.max(f.min, n));
  }
  function values() {
    const out = {};
    for (const f of page.fields) {
      if (f.kind === 'readonly') continue;
      const text = inputs.get(f.role).value;
      out[f.role] = f.kind === 'spin' ? numberOf(f, text) : text;
    }
    return out;
  }
  function show(fields) {
    for (const [role, value] of Object.entries(fields ?? {})) {
      if (inputs.has(role)) inputs.get(role).value = String(value);
    }
  }
  // The page as the answer brings it: rows redrawn, the selection gone.
  function redraw(shown) {
    selected = -1;
    fillRows(shown.rows);
    for (const node of byAction.values()) {
      const when = node.dataset.enable;
      if (when === 'select' || when === 'edit') node.disabled = true;
      if (when === 'saved') node.disabled = !shown.saveEnabled;
    }
    if (page.clearOnRefresh) {
      for (const f of page.fields) inputs.get(f.role).value = f.kind === 'spin' ? String(f.min) : '';
    }
  }
  async function pick(i) {
    if (!dialog.armed) return;
    selected = i;
    if (page.view.kind === 'grid') {
      [...view.tBodies[0].rows].forEach((tr, r) => tr.classList.toggle('selected', r === i));
    }
    const answer = await dialog.send(page.id, 'select', { row: i });
    show(answer.fields);
    enable('select');
  }
  async function run(action, node) {
    const answer = await dialog.send(page.id, action, { row: selected, fields: values() });
    if (answer.focus) inputs.get(page.fields.find((f) => f.name === answer.focus)?.role)?.focus();
    if (answer.page && answer.ok !== false) redraw(answer.page);
    else if (answer.page && action === 'save') redraw(answer.page);
    return node;
  }

  fillRows(page.rows);
  return panel;
}
