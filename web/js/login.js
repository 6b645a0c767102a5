// The login page: sends the key, and on success goes to the console. The session cookie is
// set by the server and never seen by scripts.
const form = document.getElementById('login-form');
const error = document.getElementById('login-error');

form.addEventListener('submit', async (event) => {
  event.preventDefault();
  error.textContent = '';
  const button = document.getElementById('login');
  button.disabled = true;
  try {
    const response = await fetch('/api/login', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      credentials: 'same-origin',
      body: JSON.stringify({ key: document.getElementById('key').value.trim() }),
    });
    if (response.ok) {
      window.location.replace('/');
      return;
    }
    const answer = await response.json().catch(() => ({}));
    error.textContent = answer.message || `refused (${response.status})`;
  } catch (e) {
    error.textContent = 'the server cannot be reached';
  } finally {
    button.disabled = false;
  }
});
