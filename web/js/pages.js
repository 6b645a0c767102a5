// The administration dialogs open as pages over the main view. A dialog's page is the module
// pages/<name>.js, named after its menu item (or, for a page that another page opens, after
// itself); it exports open(container, context) and may export close(), which answers whether
// the page may go. The context gives load() (the page as the server loads it from the live
// settings), send(action) (a change, Save or Default), close() and the message boxes ask and
// tell. The server enables a dialog's menu item once the dialog's page is registered there.
import { fetchPage, postPage } from './api.js';
import { ask, tell } from './boxes.js';

const page = document.getElementById('page');
let current = null;

function contextFor(name, closeIt) {
  return { load: () => fetchPage(name), send: (action) => postPage(name, action), ask, tell, close: closeIt };
}

export async function openPage(name) {
  if (!(await closePage())) return;
  const module = await import(`./pages/${name}.js`);
  page.replaceChildren();
  // A page's own classes go with it (a view page's display would keep the hidden frame shown).
  page.className = 'page';
  page.hidden = false;
  current = module;
  await module.open(page, contextFor(name, () => closePage({ asked: true })));
}

// Closes the page unless it declines; true when it is closed.
export async function closePage({ asked = false } = {}) {
  if (current && current.close && !asked && !(await current.close())) return false;
  current = null;
  page.hidden = true;
  page.className = 'page';
  page.replaceChildren();
  return true;
}

// A page opened over the page that opens it (a sub-dialog), closed by its own Close.
export async function openOverlay(name) {
  const module = await import(`./pages/${name}.js`);
  const overlay = document.createElement('section');
  overlay.className = 'page overlay';
  overlay.dataset.overlay = name;
  document.body.append(overlay);
  await module.open(overlay, contextFor(name, () => overlay.remove()));
  return overlay;
}
