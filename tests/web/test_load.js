// The page when the game cannot start: a file of the site missing or cut
// short, WebAssembly switched off, the site opened from disk. Each time the
// page says in Czech what went wrong and what to do, and no exception goes
// uncaught. A small server of the test's own serves the site with one file
// left out or cut short.
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const harness = require('./harness.js');
const game = require('./game.js');

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png' };

// Serves the site with `spoil(name, bytes)` deciding each file: its bytes
// (changed or not), or null for a 404; `wasmType` is the type psohonba.wasm
// is sent as.
async function serveSpoiled(spoil, wasmType = TYPES['.wasm']) {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).slice(1) || 'index.html';
    const file = path.join(game.SITE, name);
    const bytes = file.startsWith(game.SITE) && fs.existsSync(file) ? spoil(name, fs.readFileSync(file)) : null;
    if (!bytes) {
      res.writeHead(404, 'File not found');
      res.end();
      return;
    }
    const type = name.endsWith('.wasm') ? wasmType : TYPES[path.extname(name)];
    res.writeHead(200, { 'Content-Type': type || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    res.end(bytes);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  // The browser keeps its connections open: they are cut, or the server
  // would wait for them.
  const close = () => new Promise((r) => {
    server.close(r);
    server.closeAllConnections();
  });
  return { url: `http://127.0.0.1:${server.address().port}/`, close };
}

let chrome = null;
async function browser() {
  if (!chrome) chrome = await harness.launch();
  return chrome.browser;
}
after(async () => {
  await chrome?.close();
});

// Each failure's own message, word for word as the page says it (the
// message paragraph's text): the cause, then what to do. Where the page
// quotes the browser's own account of a broken file, `{browser}` stands for
// it.
const RELOAD = ' Načtěte stránku znovu; když to nepomůže, soubor na serveru chybí nebo je poškozený.';
const NO_WASM = 'Hra nemůže běžet: tento prohlížeč nemá WebAssembly, nebo je v něm vypnutý. ' +
  'Zapněte WebAssembly v nastavení prohlížeče (nebo hrajte v jiném) a načtěte stránku znovu.';
const WASM_BROKEN = 'Hru se nepodařilo načíst: soubor psohonba.wasm je neúplný nebo poškozený ({browser}).' + RELOAD;
const cases = [
  { name: 'psohonba.js missing', spoil: (n, b) => (n === 'psohonba.js' ? null : b),
    says: 'Hru se nepodařilo načíst: soubor psohonba.js chybí nebo se nedal stáhnout.' + RELOAD },
  { name: 'WebAssembly switched off', noWasm: true, spoil: (n, b) => b, says: NO_WASM },
  { name: 'psohonba.wasm missing', spoil: (n, b) => (n === 'psohonba.wasm' ? null : b),
    says: 'Hru se nepodařilo načíst: soubor psohonba.wasm server nevydal (odpověď 404 File not found).' + RELOAD },
  { name: 'psohonba.wasm cut short', spoil: (n, b) => (n === 'psohonba.wasm' ? b.subarray(0, b.length >> 1) : b),
    says: WASM_BROKEN },
  { name: 'psohonba.wasm cut short, sent as plain bytes',
    spoil: (n, b) => (n === 'psohonba.wasm' ? b.subarray(0, 4000) : b), type: 'application/octet-stream',
    says: WASM_BROKEN },
  { name: 'the site opened from disk', url: () => pathToFileURL(path.join(game.SITE, 'index.html')).href,
    says: 'Hra nemůže běžet ze stránky otevřené z disku: prohlížeč tak nedovolí načíst soubor psohonba.wasm. ' +
      'Otevřete ji přes webový server (scripts/web.sh serve), nebo otevřete soubor psohonba.html, který hraje ' +
      'i z disku.' },
  { name: 'the single file with WebAssembly switched off', noWasm: true, url: () => pathToFileURL(game.SINGLE).href,
    says: NO_WASM },
];

// Whether the text is the message, the browser's account (one line) where
// it has `{browser}`.
function isMessage(text, message) {
  const [before, after] = message.split('{browser}');
  if (after === undefined) return text === message;
  return text.length > before.length + after.length && text.startsWith(before) && text.endsWith(after) &&
    !text.slice(before.length, text.length - after.length).includes('\n');
}

for (const k of cases) {
  test(`${k.name}: the page names the cause and what to do, in Czech, with no uncaught exception`, async () => {
    let server = null;
    if (k.spoil) server = await serveSpoiled(k.spoil, k.type);
    const page = await (await browser()).newPage();
    // Switched off as a browser's policy or lockdown mode does it: the page
    // finds no WebAssembly at all.
    if (k.noWasm) await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    const uncaught = [];
    page.on('pageerror', (e) => uncaught.push(e.message));
    try {
      await page.goto(k.url ? k.url() : server.url);
      const text = await harness.until('the failure message', () => page.evaluate(() => {
        const m = document.querySelector('.loadfailed[role="alert"] .message');
        return m && m.textContent;
      }), 20000);
      assert.ok(isMessage(text, k.says), `the page says\n  "${text}"\nnot\n  "${k.says}"`);
      // Czech, and nothing of the browser's own English.
      assert.ok(!/error|failed|fetch|wasm support|body stream/i.test(text.replace(/psohonba\.wasm/g, '')),
        `English in "${text}"`);
      // One message, no window of the game, and nothing thrown uncaught
      // (given a moment for a late failure to show).
      await new Promise((r) => setTimeout(r, 500));
      assert.equal(await page.evaluate(() => document.querySelectorAll('.loadfailed').length), 1);
      assert.deepEqual(await harness.windows(page), []);
      assert.deepEqual(uncaught, []);
    } finally {
      await page.close();
      await server?.close();
    }
  });
}

test('the whole site served by the same server starts the game, with no failure message', async () => {
  const server = await serveSpoiled((n, b) => b);
  const page = await (await browser()).newPage();
  try {
    const errors = harness.watchErrors(page);
    await page.goto(server.url);
    await harness.until('the welcome window', () => harness.windowNamed(page, game.WELCOME));
    assert.equal(await page.evaluate(() => document.querySelectorAll('.loadfailed').length), 0);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    await server.close();
  }
});
