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

// A table whose rows can be chosen by a click (one at a time); onPick(index) is told the row,
// onOpen(index) a double click. fill(rows) clears the choice.
export function pickTable(headings, className, { onPick, onOpen } = {}) {
  const table = viewTable(headings, className);
  const frame = element('div', 'page-grid');
  frame.append(table);
  frame.table = table;
  frame.picked = -1;
  const body = table.tBodies[0];
  const mark = (i) => {
    frame.picked = i;
    [...body.rows].forEach((tr, k) => tr.classList.toggle('selected', k === i));
  };
  body.addEventListener('click', (e) => {
    const tr = e.target.closest('tr');
    if (!tr) return;
    mark(tr.sectionRowIndex);
    onPick?.(tr.sectionRowIndex);
  });
  body.addEventListener('dblclick', (e) => {
    const tr = e.target.closest('tr');
    if (tr) onOpen?.(tr.sectionRowIndex);
  });
  frame.fill = (rows) => { table.fill(rows); frame.picked = -1; };
  frame.pick = mark;
  return frame;
}

// Tabs over panels: returns { bar, panels } with one panel per caption, the first shown.
export function tabPanels(captions) {
  const bar = element('div', 'page-tabs');
  bar.setAttribute('role', 'tablist');
  const panels = captions.map((caption, i) => {
    const panel = element('div', 'page-panel');
    panel.dataset.tab = String(i);
    panel.hidden = i !== 0;
    const t = element('button', i === 0 ? 'active' : '', caption);
    t.type = 'button';
    t.setAttribute('role', 'tab');
    t.dataset.tabButton = caption;
    t.addEventListener('click', () => {
      panels.forEach((p, k) => { p.hidden = k !== i; });
      [...bar.children].forEach((b, k) => b.classList.toggle('active', k === i));
    });
    bar.append(t);
    return panel;
  });
  return { bar, panels };
}

// A labelled field in a row; the input (read-only unless editable) is returned.
export function labelled(parent, label, name, { type = 'text', editable = true } = {}) {
  const row = element('div', 'page-row');
  const input = element('input');
  input.type = type;
  input.dataset.field = name;
  input.readOnly = !editable;
  row.append(element('span', 'page-label', label), input);
  parent.append(row);
  return input;
}

// A check box with its label in a row of its own; the box is returned.
export function checkBox(parent, label, name) {
  const row = element('label', 'page-row');
  const box = element('input');
  box.type = 'checkbox';
  box.dataset.field = name;
  row.append(box, element('span', '', label));
  parent.append(row);
  return box;
}

// A sub-page over the page (parent), closed by its own Close, and gone with the page; one of a
// name at a time.
export function overlaySection(name, caption, parent) {
  document.querySelectorAll(`[data-overlay="${name}"]`).forEach((o) => o.remove());
  const overlay = element('section', 'page overlay');
  overlay.dataset.overlay = name;
  const head = element('div', 'page-head');
  const title = element('h2', 'page-caption', caption);
  const close = button('关闭(&C)', 'close');
  close.addEventListener('click', () => overlay.remove());
  head.append(title, close);
  overlay.append(head);
  document.body.append(overlay);
  const watch = setInterval(() => {
    if (parent.isConnected && overlay.isConnected) return;
    overlay.remove();
    clearInterval(watch);
  }, 250);
  return overlay;
}
