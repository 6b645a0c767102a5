// A configuration page built from the table the server sends with it (its tabs, its controls
// with their limits, texts and handler forms). The server's live settings are the only state:
// a control commits on its change event (Enter, leaving the field, an arrow), bounded to its
// limits, and the server answers with what it stored; the page keeps one modified mark, which
// enables every Save button. Everything shown is set as text, never as HTML.
//
// Beside the plain fields: a grid edits a numbered table (one cell per entry, taken by Save), a
// plan list applies a ready-made change to a grid's table after a question, a colour field
// paints a swatch from the palette the page carries, a scroll bar shows its position in a box,
// and a button opens another page over this one. A tab may hold inner tabs (no guard between
// them), a summon grid (rows of four cells, taken by Save) and banded scroll bars, whose bounds
// the page holds and sends with every move; the server answers where every bar stands then.
import { captionNodes } from './caption.js';

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function button(caption, dataset) {
  const b = element('button', 'page-button');
  b.type = 'button';
  b.append(...captionNodes(caption));
  Object.assign(b.dataset, dataset);
  return b;
}

// What a spin's text reads as: the integer, or the minimum for text that is no integer (0 for a
// box without bounds, which spans every 32-bit number); then bounded to the limits.
function bounded(control, text) {
  const trimmed = String(text).trim();
  const unbounded = control.min === -2147483648 && control.max === 2147483647;
  const fallback = unbounded ? 0 : control.min;
  let value = /^[-+]?\d+$/.test(trimmed) ? Number.parseInt(trimmed, 10) : fallback;
  if (!Number.isSafeInteger(value)) value = fallback;
  return Math.min(control.max, Math.max(control.min, value));
}

export class ConfigPageView {
  constructor(container, context) {
    this.container = container;
    this.context = context;
    this.modified = false;
    this.inputs = new Map();  // control id -> its input (or radio group)
    this.saveButtons = [];
    this.queue = Promise.resolve();
    this.sent = new Map();  // values sent and not answered yet
  }

  async open() {
    const data = await this.context.load();
    this.schema = data.schema;
    this.values = data.values;
    this.bars = data.bars || {};
    this.controls = new Map(this.schema.controls.map((c) => [c.id, c]));
    this.build();
    this.showAll();
    this.setModified(false);
    this.showTab(this.schema.tabs[0].id);
  }

  // Whether the page may go; asks the close question while modified.
  async close() {
    if (this.schema?.closeQuestion && this.modified) {
      return this.context.ask(this.schema.texts.confirmCaption, this.schema.closeQuestion);
    }
    return true;
  }

  // ---- Building ----

  build() {
    const s = this.schema;
    const root = element('div', 'config-page');
    root.dataset.page = s.name;
    const head = element('div', 'page-head');
    head.append(element('h2', 'page-caption', s.caption));
    const close = button('关闭(&C)', { action: 'close' });
    close.addEventListener('click', async () => {
      if (await this.close()) this.context.close();
    });
    head.append(close);
    root.append(head);

    this.tabBar = element('div', 'page-tabs');
    this.tabBar.setAttribute('role', 'tablist');
    this.panels = new Map();
    for (const tab of s.tabs) {
      if (tab.caption) {
        const t = button(tab.caption, { tabButton: tab.id });
        t.setAttribute('role', 'tab');
        t.addEventListener('click', () => this.changeTab(tab.id));
        this.tabBar.append(t);
      }
      this.panels.set(tab.id, this.buildTab(tab));
    }
    if (this.tabBar.childElementCount) root.append(this.tabBar);
    for (const panel of this.panels.values()) root.append(panel);
    if (s.footer) root.append(element('p', 'page-footer red', s.footer));
    this.container.append(root);
  }

  buildTab(tab) {
    const panel = element('div', 'page-panel');
    panel.dataset.tab = tab.id;
    const subpages = (tab.subpages || []).map((caption, n) => {
      const sub = element('div', 'page-subpanel');
      sub.dataset.subpage = String(n);
      panel.append(sub);
      return sub;
    });
    const groups = new Map();
    for (const c of this.schema.controls) {
      if (c.tab !== tab.id) continue;
      const home = c.subpage >= 0 ? subpages[c.subpage] : panel;
      const key = `${c.subpage}|${c.group}`;
      // Controls outside a framed group stand in one column of their own.
      if (!groups.has(key)) {
        const set = element(c.group ? 'fieldset' : 'div', c.group ? 'page-group' : 'page-group plain');
        if (c.group) set.append(element('legend', '', c.group));
        groups.set(key, set);
        home.append(set);
      }
      groups.get(key).append(this.buildControl(c));
    }
    if (subpages.length) {
      // The inner tabs stand below their pages.
      const bar = element('div', 'page-subtabs');
      bar.setAttribute('role', 'tablist');
      tab.subpages.forEach((caption, n) => {
        const b = button(caption, { subpageButton: String(n), tab: tab.id });
        b.setAttribute('role', 'tab');
        b.addEventListener('click', () => this.showSubpage(tab.id, n));
        bar.append(b);
      });
      panel.append(bar);
      this.showSubpage(tab.id, 0, panel);
    }
    const buttons = element('div', 'page-buttons');
    if (tab.default) {
      const d = button(tab.default, { action: 'default', tab: tab.id });
      d.addEventListener('click', () => this.restoreDefaults(tab));
      buttons.append(d);
    }
    if (tab.save) {
      const save = button(tab.save, { action: 'save', tab: tab.id });
      save.addEventListener('click', () => this.save(tab));
      // A Save that does not show the modified mark stays enabled.
      if (tab.saveAlways) save.dataset.always = '';
      else this.saveButtons.push(save);
      buttons.append(save);
    }
    if (buttons.childElementCount) panel.append(buttons);
    for (const c of this.schema.controls) if (c.tab === tab.id && c.chooses) this.buildChooser(c, panel);
    return panel;
  }

  // A list that chooses which control stands in one place: the chosen one's row is shown, the
  // others hidden; until one is chosen a disabled field holding 1 stands there.
  buildChooser(c, panel) {
    const rows = c.chooses.map((id) => panel.querySelector(`[data-row="${id}"]`));
    const stand = element('div', 'page-row spin');
    stand.dataset.row = `${c.id}-none`;
    const first = this.controls.get(c.chooses[0]);
    if (first.label) stand.append(element('label', 'page-label', first.label));
    const dummy = element('input');
    Object.assign(dummy, { type: 'text', value: '1', disabled: true });
    dummy.dataset.chosen = c.id;
    stand.append(dummy);
    rows[0].before(stand);
    // The rows are laid out by the style sheet, so they are put out of it by their own style.
    const showRow = (row, on) => (row.style.display = on ? '' : 'none');
    for (const row of rows) showRow(row, false);
    const list = this.inputs.get(c.id);
    list.addEventListener('change', () => {
      const n = c.options.findIndex((o) => String(o.value) === list.value);
      showRow(stand, n < 0);
      rows.forEach((row, i) => showRow(row, i === n));
    });
  }

  buildControl(c) {
    const row = element('div', `page-row ${c.kind}`);
    row.dataset.row = c.id;
    if (c.hint) row.title = c.hint;
    const id = `control-${this.schema.name}-${c.id}`;
    if (c.kind === 'button') {
      const b = button(c.label, { control: c.id });
      b.id = id;
      b.addEventListener('click', async () => (await import('./pages.js')).openOverlay(c.opens));
      row.append(b);
      this.inputs.set(c.id, b);
      return row;
    }
    if (c.kind === 'grid' || c.kind === 'summon') return this.buildGrid(c, row, id);
    if (c.kind === 'check') {
      const box = element('input');
      box.type = 'checkbox';
      box.id = id;
      box.dataset.control = c.id;
      const label = element('label', '', c.label);
      label.htmlFor = id;
      row.append(box, label);
      box.addEventListener('change', () => this.changed(c));
      this.inputs.set(c.id, box);
      return row;
    }
    if (c.label) {
      const label = element('label', 'page-label', c.label);
      label.htmlFor = id;
      row.append(label);
    }
    let input;
    if (c.kind === 'plans') {
      input = element('select');
      input.append(element('option', '', ''));
      c.plans.forEach((caption, n) => {
        const option = element('option', '', caption);
        option.value = String(n);
        input.append(option);
      });
    } else if (c.kind === 'select') {
      input = element('select');
      if (c.chooses) {
        const none = element('option', '', c.placeholder);
        none.value = '';
        input.append(none);
      }
      for (const o of c.options) {
        const option = element('option', '', o.caption);
        option.value = String(o.value);
        input.append(option);
      }
    } else if (c.kind === 'radio') {
      input = element('span', 'page-radios');
      for (const o of c.options) {
        const r = element('input');
        r.type = 'radio';
        r.name = id;
        r.value = String(o.value);
        const l = element('label', '', o.caption);
        l.prepend(r);
        input.append(l);
        r.addEventListener('change', () => this.changed(c));
      }
    } else if (c.kind === 'scroll') {
      input = element('input');
      input.type = 'range';
      Object.assign(input, { min: c.min, max: c.max, step: c.step });
    } else {
      input = element('input');
      input.type = 'text';
      input.spellcheck = false;
      if (c.kind === 'text') input.maxLength = c.maxLength;
      else input.inputMode = 'numeric';
    }
    input.id = id;
    input.dataset.control = c.id;
    row.append(input);
    this.inputs.set(c.id, input);
    if (c.kind === 'spin' || c.kind === 'colour') this.buildSpin(c, input, row);
    else if (c.kind !== 'radio') input.addEventListener('change', () => this.changed(c));
    if (c.kind === 'colour') {
      const swatch = element('span', 'page-swatch');
      swatch.dataset.swatch = c.id;
      row.append(swatch);
      input.addEventListener('input', () => this.paint(c, bounded(c, input.value)));
    }
    if (c.kind === 'scroll') {
      const box = element('input', 'page-position');
      box.readOnly = true;
      box.tabIndex = -1;
      box.dataset.position = c.id;
      row.append(box);
      if (!this.bandOf(c)) input.addEventListener('input', () => (box.value = input.value));
    }
    if (c.kind === 'text' && c.form === 'deferred') input.addEventListener('input', () => this.setModified(true));
    if (c.unit) row.append(element('span', 'page-unit', c.unit));
    return row;
  }

  // A table of numbered entries (one row per entry, the entry's number and a cell to edit) or
  // the steps of a summon spell (rows of four cells under their captions).
  buildGrid(c, row, id) {
    const summon = c.kind === 'summon';
    const scroller = element('div', summon ? 'page-grid summon' : 'page-grid');
    const table = element('table');
    table.id = id;
    table.dataset.control = c.id;
    const head = element('tr');
    for (const caption of c.columns) head.append(element('th', '', caption));
    table.append(head);
    const cells = [];
    for (let n = 1; n <= c.rows; n += 1) {
      const tr = element('tr');
      tr.dataset.gridRow = String(n);
      if (!summon) tr.append(element('td', 'page-grid-number', String(n)));
      for (let column = 0; column < (summon ? c.columns.length : 1); column += 1) {
        const cell = element('input');
        cell.type = 'text';
        cell.spellcheck = false;
        cell.maxLength = summon ? 14 : 12;
        if (summon) cell.dataset.cell = `${n}-${column}`;
        else cell.inputMode = 'numeric';
        cell.addEventListener('input', () => this.changed(c));
        cell.addEventListener('focus', () => this.selectRow(c, n));
        const td = element('td');
        td.append(cell);
        tr.append(td);
        cells.push(cell);
      }
      table.append(tr);
    }
    scroller.append(table);
    row.append(scroller);
    this.inputs.set(c.id, table);
    this.gridCells = this.gridCells || new Map();
    this.gridCells.set(c.id, cells);
    return row;
  }

  showSubpage(tabId, n, panel = this.panels.get(tabId)) {
    for (const sub of panel.querySelectorAll('.page-subpanel')) sub.hidden = sub.dataset.subpage !== String(n);
    for (const b of panel.querySelectorAll('[data-subpage-button]')) {
      b.classList.toggle('active', b.dataset.subpageButton === String(n));
      b.setAttribute('aria-selected', String(b.dataset.subpageButton === String(n)));
    }
  }

  // Shows the tab and inner tab that hold a control.
  reveal(c) {
    if (c.subpage >= 0) this.showSubpage(c.tab, c.subpage);
  }

  // The banded bars of the control's tab, or null.
  bandOf(c) {
    const tab = this.schema.tabs.find((t) => t.id === c.tab);
    const bands = tab?.bands;
    return bands && (bands.factor === c.id || bands.bars.includes(c.id)) ? bands : null;
  }

  selectRow(c, n) {
    const table = this.inputs.get(c.id);
    for (const tr of table.querySelectorAll('tr.selected')) tr.classList.remove('selected');
    for (const cell of table.querySelectorAll('input.selected')) cell.classList.remove('selected');
    table.querySelector(`tr[data-grid-row="${n}"]`)?.classList.add('selected');
  }

  // The swatch beside a colour field takes the palette's colour of the value.
  paint(c, value) {
    const swatch = this.container.querySelector(`[data-swatch="${c.id}"]`);
    if (swatch && this.schema.palette) swatch.style.backgroundColor = this.schema.palette[value & 255];
  }

  buildSpin(c, input, row) {
    input.readOnly = !c.typeable;
    const arrows = element('span', 'page-arrows');
    for (const [text, sign, name] of [['▲', 1, 'up'], ['▼', -1, 'down']]) {
      const a = element('button', 'page-arrow', text);
      a.type = 'button';
      a.tabIndex = -1;
      a.dataset.arrow = name;
      a.addEventListener('click', () => this.step(c, sign));
      arrows.append(a);
    }
    row.append(arrows);
    input.addEventListener('keydown', (e) => {
      if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
        e.preventDefault();
        this.step(c, e.key === 'ArrowUp' ? 1 : -1);
      } else if (e.key === 'Enter') {
        this.changed(c);
      }
    });
    // Leaving the field commits what it shows, also when a script set its text (an emptied field).
    input.addEventListener('blur', () => {
      if (input.value !== String(this.values[c.id])) this.changed(c);
    });
    // An emptied field reads 0 at once; the value is taken at the change.
    if (c.emptyToZero) {
      input.addEventListener('input', () => {
        if (input.value === '') {
          input.value = '0';
          input.select();
        }
      });
    }
    input.addEventListener('change', () => this.changed(c));
  }

  // ---- Showing ----

  show(c) {
    const input = this.inputs.get(c.id);
    const value = this.values[c.id];
    if (!input || value === undefined) return;
    if (c.kind === 'grid' || c.kind === 'summon') {
      this.gridCells.get(c.id).forEach((cell, i) => (cell.value = String(value[i] ?? '')));
      return;
    }
    if (c.kind === 'colour') this.paint(c, Number(value));
    if (c.kind === 'scroll') {
      const bar = this.bars[c.id];
      // A banded bar takes its bounds first, then its position; its box shows its band.
      if (bar) Object.assign(input, { min: bar.min, max: bar.max });
      this.container.querySelector(`[data-position="${c.id}"]`).value = bar ? bar.box : String(value);
    }
    if (c.kind === 'check') input.checked = Boolean(value);
    else if (c.kind === 'radio') {
      for (const r of input.querySelectorAll('input')) r.checked = r.value === String(value);
    } else input.value = String(value);
  }

  showAll() {
    for (const c of this.schema.controls) this.show(c);
    this.refreshEnabled();
  }

  // A check box's tick: for a live switch what the server stored, else what it shows.
  ticked(c) {
    if (c.form === 'flag') return Boolean(this.values[c.id]);
    return this.inputs.get(c.id).checked;
  }

  refreshEnabled() {
    for (const c of this.schema.controls) {
      let enabled = !c.disabled;
      for (const e of this.schema.controls) {
        if (e.enables.includes(c.id) && !this.ticked(e)) enabled = false;
        if (e.disables.includes(c.id) && this.ticked(e)) enabled = false;
      }
      if (c.enabledByAny.length && !c.enabledByAny.some((n) => this.ticked(this.controls.get(n)))) enabled = false;
      const row = this.container.querySelector(`[data-row="${c.id}"]`);
      for (const node of row.querySelectorAll('input, select, button')) node.disabled = !enabled;
    }
  }

  setModified(on) {
    this.modified = on;
    for (const b of this.saveButtons) b.disabled = !on;
  }

  showTab(id) {
    this.tab = id;
    for (const [tab, panel] of this.panels) panel.hidden = tab !== id;
    for (const b of this.tabBar.querySelectorAll('[data-tab-button]')) {
      b.classList.toggle('active', b.dataset.tabButton === id);
      b.setAttribute('aria-selected', String(b.dataset.tabButton === id));
    }
  }

  async changeTab(id) {
    if (id === this.tab) return;
    if (this.schema.guardTabs && this.modified) {
      if (!(await this.context.ask(this.schema.texts.confirmCaption, this.schema.texts.guardQuestion))) return;
      this.setModified(false);
    }
    this.showTab(id);
  }

  // ---- Changes ----

  step(c, sign) {
    const input = this.inputs.get(c.id);
    const step = Number(input.dataset.step || c.step);
    input.value = String(bounded(c, Number.parseInt(input.value, 10) + sign * step || 0));
    if (c.kind === 'colour') this.paint(c, Number(input.value));
    this.changed(c);
  }

  // What the control holds now, as the server takes it.
  read(c) {
    const input = this.inputs.get(c.id);
    if (c.kind === 'grid' || c.kind === 'summon') return this.gridCells.get(c.id).map((cell) => cell.value);
    if (c.kind === 'check') return input.checked;
    if (c.kind === 'text') return input.value;
    if (c.kind === 'radio') {
      const picked = input.querySelector('input:checked');
      return picked ? Number(picked.value) : this.values[c.id];
    }
    if (c.kind === 'select') return Number(input.value);
    const value = bounded(c, input.value);
    input.value = String(value);
    return value;
  }

  changed(c) {
    if (c.form === 'pageOnly') {
      if (c.steps) {
        const step = this.inputs.get(c.id).checked ? c.steps.checked : c.steps.unchecked;
        for (const t of c.steps.targets) this.inputs.get(t).dataset.step = String(step);
      }
      return;
    }
    if (c.form === 'deferred') {
      this.setModified(true);
      if (c.kind !== 'grid' && c.kind !== 'summon') this.refreshEnabled();
      return;
    }
    if (c.kind === 'plans') {
      this.applyPlan(c);
      return;
    }
    const value = this.read(c);
    // Enter, the change event and leaving the field may all report one change.
    const last = this.sent.has(c.id) ? this.sent.get(c.id) : this.values[c.id];
    if (c.kind !== 'check' && c.kind !== 'radio' && value === last) return;
    this.sent.set(c.id, value);
    const action = { action: 'set', control: c.id, value };
    const bands = this.bandOf(c);
    if (bands) {
      action.bars = {};
      for (const id of [bands.factor, ...bands.bars]) {
        const bar = this.bars[id];
        action.bars[id] = [bar.min, bar.max, bar.pos];
      }
    }
    if (c.cascadeOff.length) {
      action.with = {};
      for (const t of c.cascadeOff) action.with[t] = this.inputs.get(t).checked;
    }
    this.send(action, (answer) => {
      // A switch held off by its master keeps showing its own tick.
      Object.assign(this.bars, answer.bars || {});
      for (const [id, value] of Object.entries(answer.changed)) {
        this.values[id] = value;
        if (!c.cascadeOff.includes(id)) this.show(this.controls.get(id));
      }
      if (answer.modified) this.setModified(true);
      this.refreshEnabled();
    });
  }

  // A plan is asked for first; the list goes back to showing none, so that a plan can be chosen
  // again (a division divides the current table once more).
  async applyPlan(c) {
    const input = this.inputs.get(c.id);
    const plan = input.value;
    input.value = '';
    if (plan === '') return;
    if (!(await this.context.ask(c.questionCaption || this.schema.texts.confirmCaption, c.question))) return;
    await this.send({ action: 'set', control: c.id, value: Number(plan) }, (answer) => {
      for (const [id, value] of Object.entries(answer.changed)) {
        this.values[id] = value;
        this.show(this.controls.get(id));
      }
      this.setModified(true);
    });
  }

  // Requests go one after another, so answers are applied in the order of the changes.
  send(action, onOk) {
    this.queue = this.queue.then(async () => {
      const answer = await this.context.send(action);
      if (action.action === 'set') this.sent.delete(action.control);
      if (answer.ok) {
        onOk(answer);
        return;
      }
      if (action.action === 'set') this.showAll();
      await this.context.tell(answer.title || this.schema.texts.errorCaption, answer.message || '');
      const focused = this.controls.get(answer.focus);
      if (focused) this.reveal(focused);
      if (answer.focus && answer.row) {
        const control = this.controls.get(answer.focus);
        const width = control.kind === 'summon' ? control.columns.length : 1;
        const cell = this.gridCells?.get(answer.focus)?.[(answer.row - 1) * width + (answer.column || 0)];
        if (cell) {
          this.selectRow(control, answer.row);
          cell.scrollIntoView({ block: 'center' });
          cell.focus();
          cell.classList.add('selected');
        }
      } else if (answer.focus) this.inputs.get(answer.focus)?.focus();
    });
    return this.queue;
  }

  async restoreDefaults(tab) {
    if (!(await this.context.ask(this.schema.texts.confirmCaption, this.schema.texts.defaultQuestion))) return;
    await this.send({ action: 'default', tab: tab.id }, (answer) => {
      this.values = answer.values;
      Object.assign(this.bars, answer.bars || {});
      this.showAll();
      // Only a control whose value changed marks the page.
      if (answer.modified) this.setModified(true);
    });
  }

  async save(tab) {
    const action = { action: 'save', tab: tab.id };
    if (tab.deferred) {
      action.values = {};
      for (const c of this.schema.controls)
        if (c.tab === tab.id && c.form === 'deferred') action.values[c.id] = this.read(c);
    }
    await this.send(action, (answer) => {
      if (answer.values) {
        Object.assign(this.values, answer.values);
        for (const id of Object.keys(answer.values)) this.show(this.controls.get(id));
        this.refreshEnabled();
      }
      this.setModified(false);
      if (tab.saveCloses) this.context.close();
    });
  }
}

// The exports of a page module whose page is a configuration page.
export function configPageModule() {
  let view = null;
  return {
    async open(container, context) {
      view = new ConfigPageView(container, context);
      await view.open();
    },
    async close() {
      return view ? view.close() : true;
    },
  };
}
