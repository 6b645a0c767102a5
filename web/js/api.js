// The console's requests. Commands are POSTs with a JSON body, which the server accepts only
// from this page's own origin; the session rides in an HttpOnly cookie.
export class SignedOut extends Error {}

async function post(path, body) {
  return fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    credentials: 'same-origin',
    body: JSON.stringify(body),
  });
}

export async function fetchState() {
  const response = await fetch('/api/state', { credentials: 'same-origin' });
  if (response.status === 401) throw new SignedOut();
  if (!response.ok) throw new Error(`state: ${response.status}`);
  return response.json();
}

// The server's answer: {ok, message, title}.
export async function runCommand(name, { confirmed = false, text = '' } = {}) {
  const response = await post('/api/command', { name, confirmed, text });
  if (response.status === 401) throw new SignedOut();
  const answer = await response.json().catch(() => ({}));
  if (!response.ok && answer.ok === undefined) answer.ok = false;
  return answer;
}

// An administration page: what it shows when opened, and the answer to one of its actions.
export async function fetchPage(name) {
  const response = await fetch(`/api/page/${encodeURIComponent(name)}`, { credentials: 'same-origin' });
  if (response.status === 401) throw new SignedOut();
  if (!response.ok) throw new Error(`page ${name}: ${response.status}`);
  return response.json();
}

export async function postPage(name, action) {
  const response = await post(`/api/page/${encodeURIComponent(name)}`, action);
  if (response.status === 401) throw new SignedOut();
  return response.json().catch(() => ({ ok: false }));
}

export async function logout() {
  await post('/api/logout', {});
}

// Live updates: the log lines and the state, as the server pushes them.
export function openEvents({ onLog, onState, onLost }) {
  const events = new EventSource('/api/events');
  events.addEventListener('log', (e) => onLog(JSON.parse(e.data)));
  events.addEventListener('state', (e) => onState(JSON.parse(e.data)));
  events.addEventListener('error', () => onLost(events));
  return events;
}
