// The administration dialogs open as pages over the main view. A dialog's page is the module
// pages/<item name>.js; it exports open(container, context) and may export close(). The context
// gives load() (the dialog's controls as the server loads them from the live settings),
// send(action) (a change, Save or Default) and the message boxes ask and tell. The server
// enables a dialog's menu item once the dialog's page is registered there.
const page = document.getElementById('page');
let current = null;

export async function openPage(item, context) {
  await closePage();
  const module = await import(`./pages/${item.name}.js`);
  page.replaceChildren();
  page.hidden = false;
  current = module;
  await module.open(page, context);
}

export async function closePage() {
  if (current && current.close) await current.close();
  current = null;
  page.hidden = true;
  page.replaceChildren();
}
