// "人物等级属性": the abilities of a job at a level; the level changes by its arrows only (0 or
// less shows 1), the job by its list.
import { element, pageHead, viewTable } from '../view_page.js';

export async function open(container, context) {
  let data = await context.load();
  container.classList.add('view-page');
  pageHead(container, data.caption, context);
  const level = element('input');
  level.type = 'number';
  level.min = '1';
  level.max = '65535';
  level.value = String(data.level);
  level.dataset.field = 'level';
  level.addEventListener('keydown', (e) => { if (!['ArrowUp', 'ArrowDown', 'Tab'].includes(e.key)) e.preventDefault(); });
  const job = element('select');
  job.dataset.field = 'job';
  data.jobs.forEach((name, i) => { const o = element('option', '', name); o.value = String(i); job.append(o); });
  const grid = viewTable(data.headings, 'levels');
  const show = () => { level.value = String(data.level); job.value = String(data.job); grid.fill(data.rows); };
  const ask = async () => {
    const a = await context.send({ action: 'show', level: Number.parseInt(level.value, 10) || 0, job: Number(job.value) });
    if (a.rows) { data = a; show(); }
  };
  level.addEventListener('change', ask);
  job.addEventListener('change', ask);
  const row = element('div', 'page-row');
  row.append(element('span', 'page-label', '等级:'), level, element('span', 'page-label', '职业:'), job);
  container.append(row, grid);
  show();
}
