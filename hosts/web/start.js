// The page's first script (hosts/web/index.html loads it in its head; the
// single file, hosts/web/inline.py, holds it inline). The page's start, in
// order:
// 1. The preloads (the page's links): the WebAssembly's fetch starts as soon
//    as the page arrives.
// 2. The load check (this script): without WebAssembly the page says why,
//    in Czech, and nothing else starts; psohonbaLoadFailed shows the first
//    failure of every later step, the program's script not loading
//    included.
// 3. The early compile (hosts/web/site.js; not in the single file, which
//    holds the WebAssembly itself): psohonba.wasm fetched and compiled while
//    the rest of the page and the program's script are read.
// 4. The program's script (psohonba.js, at the end of the body): the page's
//    desktop first (hosts/web/desktop.js: the backdrop, its events), then
//    the loader, which instantiates the compiled module.
// 5. The runtime: once it is ready (Module.onRuntimeInitialized, in
//    desktop.js) the page calls the program's psohonba_start
//    (hosts/web/main.cpp); its host tells the page the frame, the window
//    states and the keys (Desktop.setup), and the page takes its scale by
//    the program's rule.
// 6. The first window: the program creates its windows (Desktop.create),
//    fits a touch screen to the board (Desktop.fitTo), shows the welcome
//    window (Desktop.show) and paints it (Desktop.present); the frame that
//    shows it is marked psohonba-first-frame. The service worker is
//    registered after the page's load event (site.js).
// Every script and style of the page is a file of its own or, in the
// single file, named by its hash in the page's policy: the page runs under a
// strict Content-Security-Policy (docs/serving.md), and builds its elements
// with the DOM, never from markup.
// When the game cannot start, the page says why and what to do, in Czech,
// where the game would be: one message, the first cause found.
function psohonbaLoadFailed(text) {
  if (psohonbaLoadFailed.shown) return;
  psohonbaLoadFailed.shown = true;
  var show = function () {
    var panel = document.createElement('div');
    panel.className = 'window active loadfailed';
    panel.setAttribute('role', 'alert');
    var bar = panel.appendChild(document.createElement('div'));
    bar.className = 'titlebar';
    var caption = bar.appendChild(document.createElement('span'));
    caption.className = 'caption';
    caption.textContent = 'Psohonba';
    var message = panel.appendChild(document.createElement('p'));
    message.className = 'message';
    message.textContent = text;
    (document.getElementById('desktop') || document.body).appendChild(panel);
  };
  if (document.body) show();
  else document.addEventListener('DOMContentLoaded', show);
}
var psohonbaReload = ' Načtěte stránku znovu; když to nepomůže, soubor na serveru chybí nebo je poškozený.';
// Without WebAssembly the program's script runs nothing (it looks at
// psohonbaCanRun first).
var psohonbaCanRun = typeof WebAssembly === 'object';
if (!psohonbaCanRun)
  psohonbaLoadFailed('Hra nemůže běžet: tento prohlížeč nemá WebAssembly, nebo je v něm vypnutý. ' +
                     'Zapněte WebAssembly v nastavení prohlížeče (nebo hrajte v jiném) a načtěte stránku znovu.');
// The program's script that the browser could not fetch: its error event
// does not bubble, so it is taken on its way down to the element.
document.addEventListener('error', function (e) {
  if (e.target && e.target.id === 'program' && e.target.src)
    psohonbaLoadFailed('Hru se nepodařilo načíst: soubor psohonba.js chybí nebo se nedal stáhnout.' + psohonbaReload);
}, true);
