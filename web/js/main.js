// The console's main view: the server's main window in the browser.
import { SignedOut, fetchState, logout, openEvents, runCommand } from './api.js';
import { ask, prompt, tell } from './boxes.js';
import { LogView } from './log_view.js';
import { Menu } from './menu.js';
import { openPage } from './pages.js';
import { showStatus } from './status_view.js';

const log = new LogView(document.getElementById('log'));
const connection = document.getElementById('connection');
let events = null;

function toLogin() {
  if (events) events.close();
  window.location.replace('/login.html');
}

async function command(item) {
  const args = {};
  try {
    if (item.confirm) {
      if (!(await ask(item.confirm.title, item.confirm.text))) return;
      args.confirmed = true;
    }
    if (item.prompt) {
      const text = await prompt(item.prompt.title, item.prompt.text, item.prompt.value);
      if (text === null) return;
      args.text = text;
    }
    const answer = await runCommand(item.name, args);
    if (!answer.ok && answer.message) await tell(answer.title || 'Korvane', answer.message);
  } catch (e) {
    if (e instanceof SignedOut) toLogin();
    else await tell('Korvane', String(e));
  }
}

const menu = new Menu(document.getElementById('menu'), {
  onCommand: command,
  onDialog: (item) => openPage(item.name).catch((e) => tell('Korvane', String(e))),
});

function applyState(state) {
  showStatus(state);
  menu.update(state.menu);
}

// A double click on the log view clears it, as the clear item does.
document.getElementById('log').addEventListener('dblclick', () => {
  const item = menu.items.get('MENU_CONTROL_CLEARLOGMSG');
  if (item && item.enabled) command(item);
});

document.getElementById('logout').addEventListener('click', async () => {
  if (events) events.close();
  await logout().catch(() => {});
  toLogin();
});

function connect() {
  events = openEvents({
    onLog: (update) => log.apply(update),
    onState: applyState,
    onLost: async (source) => {
      connection.classList.add('lost');
      // The stream ends when the session does; anything else reconnects by itself.
      try {
        await fetchState();
      } catch (e) {
        if (e instanceof SignedOut) {
          toLogin();
          return;
        }
      }
      if (source.readyState === EventSource.CLOSED) setTimeout(connect, 2000);
    },
  });
  events.addEventListener('open', () => connection.classList.remove('lost'));
}

try {
  applyState(await fetchState());
  connect();
} catch (e) {
  if (e instanceof SignedOut) toLogin();
  else connection.classList.add('lost');
}
