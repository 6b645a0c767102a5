// The main menu, built from the server's table: groups open on a click, commands run on the
// server after their question or prompt, dialogs open as pages. Items the server marks as not
// usable (their part of the server is not built, or not now) are disabled.
import { captionNodes } from './caption.js';

export class Menu {
  // onCommand(item) runs a command item; onDialog(item) opens a dialog item.
  constructor(bar, { onCommand, onDialog }) {
    this.bar = bar;
    this.onCommand = onCommand;
    this.onDialog = onDialog;
    this.buttons = new Map();
    this.items = new Map();
    this.built = false;
    document.addEventListener('click', (e) => {
      if (!this.bar.contains(e.target)) this.closeAll();
    });
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') this.closeAll();
    });
  }

  update(menu) {
    if (!this.built) this.build(menu);
    for (const item of menu) {
      this.items.set(item.name, item);
      const button = this.buttons.get(item.name);
      if (button && item.kind !== 'group') button.disabled = !item.enabled;
    }
  }

  build(menu) {
    this.built = true;
    const lists = new Map([['', this.bar]]);
    for (const item of menu) {
      const parentList = lists.get(item.parent);
      if (!parentList) continue;
      const entry = document.createElement('div');
      entry.className = item.parent === '' ? 'menu-top' : 'menu-entry';
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.name = item.name;
      button.append(...captionNodes(item.caption));
      entry.append(button);
      if (item.kind === 'group') {
        button.classList.add('menu-group');
        const list = document.createElement('div');
        list.className = item.parent === '' ? 'menu-list' : 'menu-list sub';
        list.hidden = true;
        entry.append(list);
        lists.set(item.name, list);
        button.addEventListener('click', (e) => {
          e.stopPropagation();
          const open = list.hidden;
          if (item.parent === '') this.closeAll();
          else for (const other of parentList.querySelectorAll(':scope > .menu-entry > .menu-list')) other.hidden = true;
          list.hidden = !open;
        });
      } else {
        if (item.kind === 'dialog') button.classList.add('menu-dialog');
        button.title = item.enabled ? '' : 'not available in this server';
        button.addEventListener('click', (e) => {
          e.stopPropagation();
          this.closeAll();
          const current = this.items.get(item.name);
          if (current.kind === 'dialog') this.onDialog(current);
          else this.onCommand(current);
        });
      }
      this.buttons.set(item.name, button);
      parentList.append(entry);
    }
  }

  closeAll() {
    for (const list of this.bar.querySelectorAll('.menu-list')) list.hidden = true;
  }
}
