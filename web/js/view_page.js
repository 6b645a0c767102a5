// What the view pages share: elements made with text only (never HTML: names and lines come
// from players and files), a head with the caption and a Close button, a plain table and a
// one-line-each list.
import { captionNodes } from './caption.js';

export function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = String(text);
  return node;
}

export function button(caption, name) {
  const b = element('button', 'page-button');
  b.type = 'button';
  b.append(...captionNodes(caption));
  if (name) b.dataset.button = name;
  return b;
}

// The caption and "关闭(&C)"; returns the caption's node.
export function pageHead(container, caption, context) {
  const head = element('div', 'page-head');
  const title = element('h2', 'page-caption', caption);
  const close = button('关闭(&C)', 'close');
  close.addEventListener('click', () => context.close());
  head.append(title, close);
  container.append(head);
  return title;
}

// A table with its headings; fill(rows) replaces the body, each row an array of cell texts.
export function viewTable(headings, className = '') {
  const table = element('table', `view-table ${className}`.trim());
  const headRow = element('tr');
  for (const h of headings) headRow.append(element('th', '', h));
  table.append(element('thead'), element('tbody'));
  table.tHead.append(headRow);
  table.fill = (rows) => {
    table.tBodies[0].replaceChildren(...rows.map((cells) => {
      const tr = element('tr');
      for (const c of cells) tr.append(element('td', '', c));
      return tr;
    }));
  };
  return table;
}

// Polls fn every interval ms while the container stays in the document.
export function pollWhileOpen(container, interval, fn) {
  const timer = setInterval(async () => {
    if (!container.isConnected) { clearInterval(timer); return; }
    try { await fn(); } catch { /* the next poll tries again */ }
  }, interval);
  return () => clearInterval(timer);
}
