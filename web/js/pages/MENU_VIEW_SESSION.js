// "查看全局会话": the granted sessions; "刷新(&R)" fills the grid again ("正在取得数据..." meanwhile).
import { button, element, pageHead, viewTable } from '../view_page.js';

export async function open(container, context) {
  let data = await context.load();
  container.classList.add('view-page');
  pageHead(container, data.caption, context);
  const status = element('div', 'page-status', '正在取得数据...');
  status.hidden = true;
  const grid = viewTable(data.headings, 'sessions');
  const refresh = button('刷新(&R)', 'refresh');
  const fill = () => grid.fill(data.rows);
  refresh.addEventListener('click', async () => {
    status.hidden = false;
    grid.hidden = true;
    try { data = await context.load(); fill(); } finally { status.hidden = true; grid.hidden = false; }
  });
  fill();
  container.append(status, grid, refresh);
}
