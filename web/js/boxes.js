// The window's message boxes: a question with Yes and No, a text to enter, a message.
const box = document.getElementById('box');
const title = document.getElementById('box-title');
const text = document.getElementById('box-text');
const input = document.getElementById('box-input');
const yes = document.getElementById('box-yes');
const no = document.getElementById('box-no');

function show({ heading, message, value = null, yesText, noText }) {
  title.textContent = heading;
  text.textContent = message;
  input.hidden = value === null;
  input.value = value ?? '';
  yes.textContent = yesText;
  no.hidden = noText === null;
  no.textContent = noText ?? '';
  return new Promise((resolve) => {
    box.addEventListener('close', () => resolve(box.returnValue === 'yes'), { once: true });
    box.returnValue = '';
    box.showModal();
    if (value !== null) input.select();
  });
}

export async function ask(heading, message) {
  return show({ heading, message, yesText: '是(Y)', noText: '否(N)' });
}

// The entered text, or null when cancelled.
export async function prompt(heading, message, value) {
  const ok = await show({ heading, message, value, yesText: '确定', noText: '取消' });
  return ok ? input.value : null;
}

export async function tell(heading, message) {
  await show({ heading, message, yesText: '确定', noText: null });
}
