// "刷怪配制": one line per monster generation point, built anew for each opening.
import { element, pageHead } from '../view_page.js';

export async function open(container, context) {
  const data = await context.load();
  container.classList.add('view-page');
  pageHead(container, data.caption, context);
  const list = element('ul', 'view-list');
  list.dataset.list = 'mongen';
  for (const line of data.lines) list.append(element('li', '', line));
  container.append(list);
}
