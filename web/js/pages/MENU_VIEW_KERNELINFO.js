// "内核数据查看": the live counters, polled once a second while the page is open.
import { element, pageHead, pollWhileOpen, viewTable } from '../view_page.js';

const FIELDS = [
  ['db.loaded', '读取人物数'], ['db.loadErrors', '读取错误数'], ['db.saved', '保存人物数'], ['db.queryId', '数据库查询号'],
  ['itemNumber', '物品序号'], ['itemNumberEx', '扩展物品序号'],
  ['lottery.win', '中奖数'], ['lottery.noWin', '未中奖数'],
  ...[1, 2, 3, 4, 5, 6].map((n) => [`lottery.levels.${n - 1}`, `${n}等奖`]),
  ...[1, 2, 3, 4, 5, 6, 7, 8, 9, 10].map((n) => [`globals.${n - 1}`, `全局变量${n}`]),
  ['memory.allocated', '内存分配量'], ['memory.mappedBlocks', '内存映射块数'],
];

function pick(data, path) {
  return path.split('.').reduce((v, k) => (v == null ? v : v[k]), data);
}

export async function open(container, context) {
  let data = await context.load();
  container.classList.add('view-page');
  pageHead(container, data.caption, context);
  const grid = element('div', 'view-fields');
  const boxes = new Map();
  for (const [path, label] of FIELDS) {
    const row = element('label', 'page-row');
    const box = element('input');
    box.readOnly = true;
    box.dataset.field = path;
    row.append(element('span', 'page-label', label), box);
    grid.append(row);
    boxes.set(path, box);
  }
  const threads = viewTable(data.threadHeadings, 'threads');
  container.append(grid, threads);
  const show = () => {
    for (const [path, box] of boxes) box.value = String(pick(data, path) ?? '');
    threads.fill(data.threads);
  };
  show();
  pollWhileOpen(container, 1000, async () => { data = await context.load(); show(); });
}
