// "在线消息": broadcast a line to every player online, keep the sent lines (history and memo)
// and the stored lines of MsgList.txt (add, delete, double click copies one into the input).
import { button, element, pageHead } from '../view_page.js';

export async function open(container, context) {
  const data = await context.load();
  container.classList.add('view-page', 'online-msg');
  pageHead(container, data.caption, context);

  const input = element('input', 'msg-input');
  input.dataset.field = 'text';
  input.setAttribute('list', 'msg-history');
  const history = element('datalist');
  history.id = 'msg-history';
  const send = button('发送(&S)', 'send');
  const add = button('增加(&A)', 'add');
  const del = button('删除(&D)', 'delete');
  add.disabled = true;
  del.disabled = true;
  const memo = element('textarea', 'msg-memo');
  memo.readOnly = true;
  memo.dataset.field = 'memo';
  const stored = element('select', 'msg-stored');
  stored.size = 10;
  stored.dataset.list = 'stored';

  const show = (state) => {
    history.replaceChildren(...state.history.map((h) => { const o = element('option'); o.value = h; return o; }));
    memo.value = state.memo.join('\n');
    stored.replaceChildren(...state.stored.map((s, i) => { const o = element('option', '', s); o.value = String(i); return o; }));
    del.disabled = true;
  };
  show(data);

  const answer = async (action) => {
    const a = await context.send(action);
    if (a.ok) show(a);
    return a;
  };
  const sendLine = async () => {
    const a = await answer({ action: 'send', text: input.value });
    if (a.ok) input.value = '';
  };
  send.addEventListener('click', sendLine);
  input.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    e.preventDefault();
    add.disabled = true;
    sendLine();
  });
  input.addEventListener('input', () => { add.disabled = input.value.trim() === ''; });
  add.addEventListener('click', async () => {
    await answer({ action: 'add', text: input.value });
    add.disabled = true;
  });
  stored.addEventListener('change', () => { del.disabled = stored.selectedIndex < 0; });
  stored.addEventListener('dblclick', () => {
    if (stored.selectedIndex >= 0) input.value = stored.options[stored.selectedIndex].textContent;
  });
  del.addEventListener('click', async () => {
    if (stored.selectedIndex < 0) return;
    if (stored.options.length === 1) { del.disabled = true; return; }
    await answer({ action: 'delete', index: stored.selectedIndex });
  });

  const line = element('div', 'page-row');
  line.append(input, history, send, add);
  const lower = element('div', 'msg-lower');
  const right = element('div', 'msg-stored-box');
  right.append(stored, del);
  lower.append(memo, right);
  container.append(line, lower);
}
