// The demo application's side of the desktop shell.
// The shell calls four functions of the page: getPage(address) shows a page in
// the content area, showDialog(address) opens a dialog over it, hideBanner()
// and showBanner() hide and show the page's own banner (shown only while the
// shell's ribbon is minimised). Each call is reported to /log, in call order,
// so that the server's access log tells what reached the page.
'use strict';

let logQueue = Promise.resolve();

// Resolves once the call is in the log (or could not be logged), so that the
// log line comes before the requests the call makes.
function logCall(name, arg) {
  let url = '/log?call=' + encodeURIComponent(name);
  if (arg !== undefined) {
    url += '&arg=' + encodeURIComponent(arg);
  }
  logQueue = logQueue.then(() => fetch(url, {cache: 'no-store'})).catch(() => {});
  return logQueue;
}

function getPage(address) {
  address = String(address);
  return logCall('getPage', address).then(() => loadPage(address));
}

function showDialog(address) {
  address = String(address);
  return logCall('showDialog', address).then(() => openDialog(address));
}

function hideBanner() {
  logCall('hideBanner');
  document.getElementById('banner').hidden = true;
}

function showBanner() {
  logCall('showBanner');
  document.getElementById('banner').hidden = false;
}

// Pages and dialogs come as HTML fragments: the server sends the whole
// document only when an address is opened directly.
async function fetchFragment(url, options = {}) {
  const response = await fetch(url, Object.assign({headers: {'X-Fragment': '1'}, cache: 'no-store'}, options));
  return {ok: response.ok, html: await response.text()};
}

async function loadPage(url, options) {
  try {
    showContent((await fetchFragment(url, options)).html);
  } catch (error) {
    document.getElementById('content').textContent = 'La page ne peut pas être chargée.';
  }
}

function showContent(html) {
  const content = document.getElementById('content');
  content.innerHTML = html;
  const page = content.querySelector('[data-title]');
  if (page) {
    document.title = page.dataset.title;
  }
  window.scrollTo(0, 0);
}

// A dialog address is "#name"; its content comes from /dialog/name.
async function openDialog(address) {
  const name = address.replace(/^#/, '');
  const overlay = document.getElementById('dialog');
  const body = overlay.querySelector('.dialog-body');
  try {
    body.innerHTML = (await fetchFragment('/dialog/' + encodeURIComponent(name))).html;
  } catch (error) {
    body.textContent = 'Le dialogue ne peut pas être chargé.';
  }
  overlay.hidden = false;
}

function closeDialog() {
  const overlay = document.getElementById('dialog');
  overlay.hidden = true;
  overlay.querySelector('.dialog-body').textContent = '';
}

// Links and forms of the pages: data-page loads a page, data-dialog opens a
// dialog, data-popup opens a pop-up window (the print preview), data-close
// closes the dialog, a form with data-fragment sends without leaving the page.
document.addEventListener('click', (event) => {
  const target = event.target.closest('[data-page], [data-dialog], [data-popup], [data-close]');
  if (!target) {
    return;
  }
  event.preventDefault();
  if (target.hasAttribute('data-page')) {
    closeDialog();
    loadPage(target.getAttribute('href'));
  } else if (target.hasAttribute('data-dialog')) {
    openDialog(target.getAttribute('href'));
  } else if (target.hasAttribute('data-popup')) {
    window.open(target.getAttribute('data-popup'), '_blank');
  } else {
    closeDialog();
  }
});

document.addEventListener('submit', async (event) => {
  const form = event.target;
  if (!form.hasAttribute('data-fragment')) {
    return;
  }
  event.preventDefault();
  const action = form.getAttribute('action');
  if (form.method.toLowerCase() === 'get') {
    loadPage(action + '?' + new URLSearchParams(new FormData(form)));
    return;
  }
  const result = await fetchFragment(action, {method: 'POST', body: new FormData(form)});
  if (result.ok) {
    closeDialog();
    showContent(result.html);
  } else {
    form.closest('.dialog-body, #content').innerHTML = result.html;
  }
});
