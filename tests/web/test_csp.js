// The page under a strict Content-Security-Policy, in Chromium, Firefox and
// WebKit: the site served with the policy as a header (as scripts/web.sh
// serve and docs/serving.md send it) plays, installs its service worker and
// plays again offline after a reload, and the browser refuses nothing
// (no securitypolicyviolation event, no error). The single file plays from
// disk under its own policy (hashes of its inline script and style) with
// nothing refused. hosts/web/serve.py sends exactly this policy.
// The violations are recorded from before the page's first script by a
// recorder file of the test's own, added to a copy of the site (and to its
// service worker's cache, so that it runs offline too) and put first into
// the page's head by the tests' server: an inline recorder would itself be
// refused.
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const harness = require('./harness.js');
const game = require('./game.js');
const { launchWebKit } = require('./webdriver.js');

const ROOT = path.join(__dirname, '../..');
const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; " +
  "connect-src 'self'; worker-src 'self'; manifest-src 'self'; object-src 'none'; base-uri 'none'; " +
  "form-action 'none'; frame-ancestors 'none'; require-trusted-types-for 'script'; trusted-types psohonba";

// Records what the browser refuses and what the page throws, from the start.
function record() {
  window.psohonbaViolations = [];
  window.psohonbaErrors = [];
  document.addEventListener('securitypolicyviolation', (e) => window.psohonbaViolations.push(
    `${e.effectiveDirective || e.violatedDirective}: ${e.blockedURI || '(inline)'} at ${e.sourceFile}:${e.lineNumber} ` +
    `${e.sample || ''}`));
  addEventListener('error', (e) => window.psohonbaErrors.push('exception: ' + e.message));
  addEventListener('unhandledrejection', (e) => window.psohonbaErrors.push('rejection: ' + e.reason));
  const original = console.error;
  console.error = function (...a) {
    window.psohonbaErrors.push('console: ' + a.join(' '));
    return original.apply(this, a);
  };
}
const RECORDER = 'csp-recorder.js';

// The built site copied with the recorder beside its files, and its service
// worker written again so that it keeps the recorder too.
function siteWithRecorder() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'psohonba-csp-'));
  for (const f of fs.readdirSync(game.SITE)) fs.copyFileSync(path.join(game.SITE, f), path.join(dir, f));
  fs.writeFileSync(path.join(dir, RECORDER), `(${record})();\n`);
  execFileSync('python3', [path.join(ROOT, 'hosts/web/worker.py'), path.join(ROOT, 'hosts/web/sw.js'), dir]);
  return dir;
}
const SITE = siteWithRecorder();
after(() => fs.rmSync(SITE, { recursive: true, force: true }));

function serveStrict(policy = POLICY) {
  return harness.serve(SITE, { inject: `<script src="${RECORDER}"></script>`,
    headers: { 'Content-Security-Policy': policy } });
}

// What the browser refused and what the page threw since it loaded.
async function refused(page, what) {
  const [violations, errors] = await page.evaluate(() => [window.psohonbaViolations, window.psohonbaErrors]);
  assert.ok(violations, `${what}: the recorder did not run`);
  assert.deepEqual({ violations, errors }, { violations: [], errors: [] }, `${what}: refused or thrown`);
}

// The game plays: the welcome window's pot moves on the real clock, DO
// TOHO! opens the board and its runners move.
async function plays(page, what) {
  // A refusal ends the wait at once.
  await harness.until(`${what}: the welcome window`, async () => (await harness.windowNamed(page, game.WELCOME)) ||
    page.evaluate(() => (window.psohonbaViolations || []).length + (window.psohonbaErrors || []).length > 0), 90000);
  await refused(page, what);
  const first = await harness.canvasPixels(page, game.WELCOME);
  await harness.until(`${what}: the pot to move`, async () =>
    !game.samePixels(first, await harness.canvasPixels(page, game.WELCOME)), 60000);
  await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
  await game.windowShown(page, game.BOARD);
  const board = await harness.canvasPixels(page, game.BOARD);
  await harness.until(`${what}: the runners to move`, async () =>
    !game.samePixels(board, await harness.canvasPixels(page, game.BOARD)), 60000);
}

// The site under the policy in one engine: it plays, its service worker
// takes the page after a reload, and with the server stopped a reload plays;
// nothing refused at any step.
async function strictSite(page, reload) {
  const server = await serveStrict();
  try {
    await page.goto(server.url);
    await plays(page, 'served');
    // Registered after the page's load; a refusal ends the wait at once.
    await harness.until('the service worker active', () => page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return window.psohonbaViolations.length > 0 || window.psohonbaErrors.length > 0 ||
        !!(r && r.active && r.active.state === 'activated');
    }), 60000);
    await refused(page, 'served');
    await reload();
    await harness.until('the welcome window after a reload', () => harness.windowNamed(page, game.WELCOME), 90000);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'controlled after a reload');
    await refused(page, 'reloaded');
    await server.close();
    await reload();
    await plays(page, 'offline');
    await refused(page, 'offline');
  } finally {
    await server.close();
  }
}

async function chromiumPage(body) {
  const chrome = await harness.launch();
  try {
    const page = await chrome.browser.newPage();
    await body(page);
  } finally {
    await chrome.close();
  }
}

async function firefoxPage(body) {
  const firefox = await harness.launchFirefox();
  try {
    const page = await firefox.browser.newPage();
    await body(page);
  } finally {
    await firefox.close();
  }
}

test('Chromium: the site under the strict policy plays, installs, plays offline, nothing refused', () =>
  chromiumPage((page) => strictSite(page, () => page.reload())));

test('Firefox: the site under the strict policy plays, installs, plays offline, nothing refused', () =>
  firefoxPage((page) => strictSite(page, () => page.reload())));

test('WebKit: the site under the strict policy plays, installs, plays offline, nothing refused', async () => {
  const webkit = await launchWebKit();
  try {
    await strictSite(webkit.page, () => webkit.page.reload());
  } finally {
    await webkit.close();
  }
});

// The single file from disk under its own policy (the page's meta), the
// recorder put in before the page's scripts by the browser's protocol.
for (const [engine, open] of [['Chromium', chromiumPage], ['Firefox', firefoxPage]])
  test(`${engine}: the single file plays from disk under its own policy, nothing refused`, () => open(async (page) => {
    await page.evaluateOnNewDocument(record);
    await page.goto(pathToFileURL(game.SINGLE).href);
    await plays(page, 'the single file');
    const policy = await page.evaluate(() =>
      document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
    assert.match(policy, /script-src 'sha256-[^']+' 'sha256-[^']+' 'sha256-[^']+' 'wasm-unsafe-eval';/);
    assert.match(policy, /default-src 'none';.*require-trusted-types-for 'script'/);
    await refused(page, 'the single file');
  }));

test('scripts/web.sh serve (hosts/web/serve.py) sends the policy with every file, and each file\'s type', async () => {
  const port = await harness.freePort();
  const server = spawn('python3', [path.join(ROOT, 'hosts/web/serve.py'), game.SITE, String(port)],
    { stdio: 'ignore', detached: true });
  const end = harness.track(server.pid);
  try {
    const base = `http://127.0.0.1:${port}/`;
    const got = {};
    for (const f of ['', 'page.css', 'start.js', 'site.js', 'psohonba.js', 'psohonba.wasm', 'sw.js']) {
      const r = await harness.until(`serve.py to answer for /${f}`, () => fetch(base + f).catch(() => null), 20000);
      got[f || '/'] = [r.status, r.headers.get('content-security-policy'), r.headers.get('content-type')];
    }
    const want = (type) => [200, POLICY, type];
    assert.deepEqual(got, { '/': want('text/html'), 'page.css': want('text/css'), 'start.js': want('text/javascript'),
      'site.js': want('text/javascript'), 'psohonba.js': want('text/javascript'), 'psohonba.wasm': want('application/wasm'),
      'sw.js': want('text/javascript') });
  } finally {
    end();
  }
});
