// The window's face from the server's state: caption, status bar, labels, gate grid.
function setText(id, text) {
  const node = document.getElementById(id);
  if (node.textContent !== text) node.textContent = text;
}

export function showStatus(state) {
  setText('caption', state.caption);
  document.title = state.caption || 'Korvane';
  state.panels.forEach((text, i) => setText(`panel${i}`, text));
  const l = state.labels;
  setText('label-version', l.version);
  setText('label1', l.label1);
  setText('label2', l.label2);
  setText('label5', l.label5);
  setText('label20', l.label20);
  setText('lb-run-time', l.runTime);
  setText('lb-user-count', l.userCount);
  setText('lb-time-count', l.timeCount);
  document.getElementById('lb-time-count').classList.toggle('red', l.timeCountRed);
  setText('lb-run-socket-time', l.runSocketTime);
  setText('lb-unsaved', l.unsaved);
  showGrid(document.getElementById('gate-grid'), state.grid);
}

function showGrid(table, grid) {
  if (table.rows.length !== grid.length) {
    table.replaceChildren();
    grid.forEach((row, r) => {
      const tr = table.insertRow();
      for (let c = 0; c < row.length; c++) {
        const cell = document.createElement(r === 0 ? 'th' : 'td');
        tr.append(cell);
      }
    });
  }
  grid.forEach((row, r) => {
    const tr = table.rows[r];
    row.forEach((text, c) => {
      if (tr.cells[c].textContent !== text) tr.cells[c].textContent = text;
    });
    tr.classList.toggle('in-use', r > 0 && row.some((text) => text !== ''));
  });
}
