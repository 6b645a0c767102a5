// "功能插件": the loaded modules in load order; "配制(&C)" is enabled only for a module that has
// its own configuration, and it (or a double click on the line) opens it.
import { button, element, pageHead } from '../view_page.js';

export async function open(container, context) {
  const data = await context.load();
  container.classList.add('view-page');
  pageHead(container, data.caption, context);
  const list = element('select', 'view-list');
  list.size = 10;
  list.dataset.list = 'plugins';
  data.modules.forEach((m, i) => {
    const o = element('option', '', m.desc);
    o.value = String(i);
    o.dataset.config = m.config ? '1' : '';
    list.append(o);
  });
  const config = button('配制(&C)', 'config');
  config.disabled = true;
  const selected = () => (list.selectedIndex >= 0 ? list.options[list.selectedIndex] : null);
  list.addEventListener('change', () => { config.disabled = !selected()?.dataset.config; });
  const run = async () => {
    const o = selected();
    if (o && o.dataset.config) await context.send({ action: 'config', index: Number(o.value) });
  };
  config.addEventListener('click', run);
  list.addEventListener('dblclick', run);
  container.append(list, config);
}
