// The log view: the lines the server's window holds (at most 500), kept in step with the
// server's pushes; it follows the newest line while scrolled to the bottom.
export const MAX_LINES = 500;

export class LogView {
  constructor(list) {
    this.list = list;
  }

  apply({ reset, lines }) {
    const follow = this.list.scrollTop + this.list.clientHeight >= this.list.scrollHeight - 4;
    if (reset) this.list.replaceChildren();
    for (const line of lines) {
      const item = document.createElement('li');
      item.textContent = line;
      this.list.append(item);
    }
    while (this.list.childElementCount > MAX_LINES) this.list.firstElementChild.remove();
    if (follow || reset) this.list.scrollTop = this.list.scrollHeight;
  }
}
