// The list editor's widgets. The server holds the open dialog's lists; a widget shows what each
// answer carries and sends the actions of its buttons. Everything shown is set as text.
//
// The name-list editor: the target list box (the shared list being edited) on the left, the
// source of candidates on the right, and Add, Delete, Add all, Delete all and Save between them.
// Add and Delete follow the selection; the dialog's modified mark enables the Save buttons of
// every name-list page at once.
import { button, element } from './view_page.js';

function listBox(spec) {
  const group = element('fieldset', 'page-group list-group');
  group.append(element('legend', '', spec.caption));
  const box = element('select', 'list-box');
  box.size = 20;
  box.dataset.list = spec.name;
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
