// "交易NPC配置": the live merchants. Choosing one disarms the page, loads its fields and the memo
// (the script's head built from the merchant, then its file's body) and arms it again; while
// armed, every field commits on its change event to the live merchant and marks the page
// modified, which enables both Saves. The script Save writes the memo to the merchant's file and
// enables 加载, which reloads the merchant's script; the list Save writes Merchant.txt.
import { button, element, pageHead } from '../view_page.js';

const kFields = [
  ['EditScriptName', '脚本名称:', 'text', '脚本文件名称。文件名称以此名字加地图名组合为实际文件名。'],
  ['EditMapName', '地图名称:', 'text'],
  ['EditMapDesc', '地图描述:', 'readonly'],
  ['EditX', '座标X:', 'number', '', 1, 1000],
  ['EditY', 'Y:', 'number', '', 1, 1000],
  ['EditShowName', '显示名称:', 'text'],
  ['ComboBoxDir', '方向:', 'dir'],
  ['EditImageIdx', '外形:', 'number', '', 0, 65535],
  ['CheckBoxOfCastle', '属于城堡', 'check'],
  ['CheckBoxAutoMove', '自动移动', 'check'],
  ['EditMoveTime', '移动间隔:', 'number', '', 0, 65535],
];
const kShopBoxes = [
  ['CheckBoxBuy', '买'], ['CheckBoxSell', '卖'], ['CheckBoxStorage', '取仓库'], ['CheckBoxGetback', '存仓库'],
  ['CheckBoxMakedrug', '合成物品'], ['CheckBoxUpgradenow', '升级武器'], ['CheckBoxGetbackupgnow', '取回升级'],
  ['CheckBoxRepair', '修理物品'], ['CheckBoxS_repair', '特殊修理'], ['CheckBoxSendMsg', '祝福语'],
];

function input(id, kind, min, max) {
  let node;
  if (kind === 'dir') {
    node = element('select');
    for (let d = 0; d < 8; ++d) {
      const o = element('option', '', String(d));
      o.value = String(d);
      node.append(o);
    }
  } else {
    node = element('input');
    node.type = kind === 'check' ? 'checkbox' : kind === 'number' ? 'number' : 'text';
    if (kind === 'readonly') node.readOnly = true;
    if (kind === 'number') {
      node.min = String(min);
      node.max = String(max);
    }
  }
  node.dataset.control = id;
  return node;
}

function labelled(caption, node, hint) {
  const row = element('label', 'page-row');
  if (hint) row.title = hint;
  if (node.type === 'checkbox') row.append(node, element('span', '', caption));
  else row.append(element('span', 'page-label', caption), node);
  return row;
}

export async function open(container, context) {
  const data = await context.load();
  container.classList.add('config-page', 'merchant-page');
  pageHead(container, data.caption, context);

  const list = element('select', 'merchant-list');
  list.size = 20;
  list.dataset.control = 'ListBoxMerChant';
  for (const m of data.merchants) {
    const o = element('option', '', m.text);
    o.value = String(m.id);
    list.append(o);
  }
  const listBox = element('div', 'page-group plain');
  listBox.append(element('div', '', 'NPC列表:'), list);

  const inputs = new Map();
  const settings = element('fieldset', 'page-group');
  settings.append(element('legend', '', '相关设置'));
  for (const [id, caption, kind, hint, min, max] of kFields) {
    const node = input(id, kind, min, max);
    inputs.set(id, node);
    settings.append(labelled(caption, node, hint));
  }

  const script = element('fieldset', 'page-group');
  script.append(element('legend', '', '脚本编辑'));
  const memo = element('textarea', 'merchant-memo');
  memo.dataset.control = 'MemoScript';
  memo.spellcheck = false;
  const params = element('fieldset', 'page-group');
  params.append(element('legend', '', '脚本参数'));
  for (const [id, caption] of kShopBoxes) {
    const node = input(id, 'check');
    inputs.set(id, node);
    params.append(labelled(caption, node));
  }
  const rate = input('EditPriceRate', 'number', 60, 500);
  inputs.set('EditPriceRate', rate);
  params.append(labelled('交易折扣:', rate, 'NPC交易时折扣，80为80%'));
  const scriptSave = button('保存(&S)');
  scriptSave.dataset.control = 'ButtonScriptSave';
  const reload = button('加载(&L)');
  reload.dataset.control = 'ButtonReLoadNpc';
  const scriptButtons = element('div', 'page-buttons');
  scriptButtons.append(scriptSave, reload);
  script.append(memo, params, scriptButtons);

  const save = button('保存(&S)');
  save.dataset.control = 'ButtonSave';
  save.title = '保存交易NPC设置';
  const deny = input('CheckBoxDenyRefStatus', 'check');
  const clear = button('清除数据(&C)');
  clear.dataset.control = 'ButtonClearTempData';
  const foot = element('div', 'page-buttons');
  foot.append(labelled('刷新状态', deny, '打开几秒后再关闭，可刷新游戏中的NPC'), clear, save);

  const body = element('div', 'page-panel');
  body.append(listBox, settings, script);
  container.append(body, foot);

  let armed = false;
  let chosen = null;
  const setModified = (on) => {
    save.disabled = !on;
    scriptSave.disabled = !on;
  };
  const enableGroups = (on) => {
    settings.disabled = !on;
    script.disabled = !on;
  };
  const memoLines = () => memo.value.split('\n');
  const show = (values) => {
    for (const [id, node] of inputs) {
      if (!(id in values)) continue;
      if (node.type === 'checkbox') node.checked = values[id];
      else node.value = String(values[id]);
    }
  };
  const replaceLine = (index, text) => {
    const lines = memoLines();
    while (lines.length <= index) lines.push('');
    lines[index] = text;
    memo.value = lines.join('\n');
  };
  const valueOf = (node, id) => {
    if (node.type === 'checkbox') return node.checked;
    if (node.type === 'number' || id === 'ComboBoxDir') {
      const n = Number.parseInt(node.value, 10);
      return Number.isSafeInteger(n) ? n : Number(node.min || 0);
    }
    return node.value;
  };

  for (const [id, node] of inputs) {
    node.addEventListener('change', async () => {
      if (!armed || chosen === null) return;
      const answer = await context.send({ action: 'set', merchant: chosen, control: id, value: valueOf(node, id) });
      if (answer.values) {
        armed = false;
        show(answer.values);
        armed = true;
      }
      if (!answer.ok) {
        if (answer.message) await context.tell(answer.title || '提示信息', answer.message);
        return;
      }
      setModified(true);
      if (answer.labelLine !== undefined && memo.value !== '') replaceLine(0, answer.labelLine);
      if (answer.rateLine !== undefined) replaceLine(1, answer.rateLine);
    });
  }
  memo.addEventListener('input', () => { if (armed && chosen !== null) setModified(true); });
  deny.addEventListener('change', async () => {
    if (chosen !== null) await context.send({ action: 'set', merchant: chosen, control: 'CheckBoxDenyRefStatus', value: deny.checked });
  });

  list.addEventListener('change', async () => {
    if (deny.checked) {
      deny.checked = false;
      if (chosen !== null) await context.send({ action: 'set', merchant: chosen, control: 'CheckBoxDenyRefStatus', value: false });
    }
    setModified(false);
    armed = false;
    if (list.selectedIndex < 0) return;
    const id = Number(list.value);
    const answer = await context.send({ action: 'choose', merchant: id });
    if (!answer.ok) {
      if (answer.message) await context.tell('提示信息', answer.message);
      return;
    }
    chosen = id;
    show(answer.values);
    inputs.get('EditMapDesc').value = answer.values.EditMapDesc;
    memo.value = answer.memo.join('\n');
    reload.disabled = true;
    enableGroups(true);
    armed = true;
  });

  scriptSave.addEventListener('click', async () => {
    if (chosen === null) return;
    const answer = await context.send({ action: 'saveScript', merchant: chosen, memo: memoLines() });
    if (!answer.ok) {
      await context.tell(answer.title || '提示信息', answer.message || '');
      return;
    }
    setModified(false);
    reload.disabled = false;
  });
  reload.addEventListener('click', async () => {
    if (chosen === null) return;
    await context.send({ action: 'reload', merchant: chosen });
    reload.disabled = true;
  });
  save.addEventListener('click', async () => {
    const answer = await context.send({ action: 'save' });
    if (!answer.ok) {
      await context.tell(answer.title || '提示信息', answer.message || '');
      return;
    }
    setModified(false);
  });
  clear.addEventListener('click', async () => {
    if (await context.ask('确认信息', '是否确认清除NPC临时数据？')) await context.send({ action: 'clearData' });
  });

  setModified(false);
  reload.disabled = true;
  enableGroups(false);
  armed = true;
}
