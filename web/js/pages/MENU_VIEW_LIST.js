// "查看列表信息": the list editor, fifteen tabs over the name lists and record lists the world
// consults. Each tab with controls is one of the widgets of list_editor.js.
import { ListDialog, nameListPage, recordPage } from '../list_editor.js';
import { button, element, pageHead } from '../view_page.js';

const widgets = { names: nameListPage, records: recordPage };

export async function open(container, context) {
  const data = await context.load();
  const dialog = new ListDialog(context);
  container.classList.add('view-page', 'list-editor');
  pageHead(container, data.caption, context);

  const bar = element('div', 'page-tabs');
  bar.setAttribute('role', 'tablist');
  const panels = [];
  const showTab = (index) => {
    panels.forEach((p, i) => { p.hidden = i !== index; });
    [...bar.children].forEach((b, i) => {
      b.classList.toggle('active', i === index);
      b.setAttribute('aria-selected', String(i === index));
    });
  };
  data.tabs.forEach((tab, index) => {
    const t = button(tab.caption);
    t.dataset.tabButton = tab.page?.id ?? `tab${index}`;
    t.setAttribute('role', 'tab');
    t.addEventListener('click', () => showTab(index));
    bar.append(t);
    const make = tab.page && widgets[tab.page.kind];
    const panel = make ? make(dialog, tab.page) : element('div', 'page-panel');
    panel.dataset.tab = t.dataset.tabButton;
    panels.push(panel);
  });
  container.append(bar, ...panels);
  dialog.setModified(data.modified);
  dialog.armed = true;
  showTab(0);
}
