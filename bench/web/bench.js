// The web edition against its budgets, in one run (scripts/web.sh bench):
//   - bytes a browser transfers for the site, gzip-compressed as a static
//     server sends them, and the size of the single file;
//   - navigation to the welcome window's first painted frame, against a
//     minimal emscripten page that paints one canvas of the same size
//     (bench/web/baseline.c), alternating, medians; unthrottled and with
//     the CPU slowed four times (a slow phone), the service worker bypassed
//     so that every load comes from the server;
//   - main-thread CPU of the page with the board shown and the lanes running
//     ("Znovu" every 10 s) over 60 s (DevTools Performance.getMetrics task
//     duration), beside the idle baseline page over the same minute;
//   - lateness of the page's timer wake-ups over 2 minutes: median, 99th
//     percentile, and drift (the trend of the lateness, ms per minute);
//   - in Firefox ESR (over WebDriver BiDi, its service workers off so that
//     every load comes from the server): the first painted frame against
//     the minimal page, alternating, and the timer wake-ups' lateness over a
//     minute, at the resolution of its clock (whole milliseconds).
// Run as: node bench/web/bench.js BUILD_WEB_FOLDER
// PSOHONBA_BENCH_SECONDS shortens the timer run (120 s by default).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const harness = require('../../tests/web/harness.js');

const BUILD = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web'));
const TIMER_SECONDS = +(process.env.PSOHONBA_BENCH_SECONDS || 120);
const CPU_SECONDS = Math.min(60, TIMER_SECONDS);
const LOADS = 21, SLOW_LOADS = 15, SLOW_RATE = 4;

const WELCOME = 'Vítejte ve frontě', BOARD = 'Obtížnost 1';

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}
function percentile(xs, p) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)];
}
function slope(points) {
  const n = points.length;
  const mx = points.reduce((a, p) => a + p[0], 0) / n, my = points.reduce((a, p) => a + p[1], 0) / n;
  let num = 0, den = 0;
  for (const [x, y] of points) {
    num += (x - mx) * (y - my);
    den += (x - mx) ** 2;
  }
  return den ? num / den : 0;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const row = (what, measured, budget) => console.log(`${what.padEnd(62)}  ${measured.padEnd(34)}  ${budget}`);

function sizes() {
  const site = path.join(BUILD, 'site');
  let raw = 0, gz = 0;
  for (const f of fs.readdirSync(site)) {
    const data = fs.readFileSync(path.join(site, f));
    raw += data.length;
    gz += zlib.gzipSync(data, { level: 6 }).length;
  }
  const single = fs.statSync(path.join(BUILD, 'psohonba.html')).size;
  return { raw, gz, single };
}

// The time of the first painted frame that the page noted (the game's
// Desktop.firstFrameAt, the baseline's window.firstFrameAt). The page is
// left alone while it starts: one call waits inside it, with a deadline,
// instead of probing it over the protocol every few milliseconds, which
// would take turns on the very main thread being timed. `prepare` sets the
// new page up before it loads (Chromium's cache, service worker and CPU
// rate; Firefox needs none).
async function firstFrameOn(browser, url, noter, prepare = async () => {}) {
  const page = await browser.newPage();
  try {
    await prepare(page);
    await page.goto(url);
    return await page.evaluate((name) => new Promise((resolve, reject) => {
      const deadline = performance.now() + 60000;
      (function look() {
        const at = window[name] && window[name].firstFrameAt;
        if (at) resolve(at);
        else if (performance.now() > deadline) reject(new Error(`no first frame noted in ${name}.firstFrameAt`));
        else setTimeout(look, 50);
      })();
    }), noter);
  } finally {
    await page.close();
  }
}

// In Chromium: no cache, the service worker bypassed, the CPU slowed `rate`
// times.
function firstFrame(browser, url, noter, rate = 1) {
  return firstFrameOn(browser, url, noter, async (page) => {
    await page.setCacheEnabled(false);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setBypassServiceWorker', { bypass: true });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  });
}

// The first frames of the game's site and of the minimal page, loaded `n`
// times each by `load(url, noter)`, alternating so that both pages see the
// same machine; with `warm`, after one load of each that is not counted (the
// browser's first pages start its processes and read its files).
async function inTurn(server, n, load, warm = true) {
  const site = server.url + 'site/index.html', baseline = server.url + 'bench/baseline.html';
  if (warm) {
    await load(site, 'Desktop');
    await load(baseline, 'window');
  }
  const game = [], bare = [];
  for (let i = 0; i < n; i++) {
    game.push(await load(site, 'Desktop'));
    bare.push(await load(baseline, 'window'));
  }
  return { game, bare };
}

// The game at `url` with its board shown (DO TOHO!); returns the press on
// Znovu, which starts the lanes again.
async function openBoard(page, url) {
  await page.goto(url);
  const welcome = await harness.until('the welcome window', () => harness.windowNamed(page, WELCOME));
  await page.mouse.click(welcome.client.left + 264, welcome.client.top + 148);
  const board = await harness.until('the board', () => harness.windowNamed(page, BOARD));
  return () => page.mouse.click(board.client.left + 60, board.client.top + 316);
}

// How late each recorded wake-up ([due, woke] in microseconds) came, in ms.
const lateness = (wakes) => wakes.map(([due, now]) => (now - due) / 1000);

// Firefox: the first painted frame against the minimal page, and the
// lateness of the wake-ups with the board's lanes running for `seconds`.
async function firefoxRows(server, seconds) {
  // The wake-ups recorded from the page's first script on.
  const recording = await harness.serve(BUILD, { gzip: true, inject: '<script>window.psohonbaWakes = [];</script>' });
  const firefox = await harness.launchFirefox({ prefs: { 'dom.serviceWorkers.enabled': false } });
  try {
    const { game, bare } = await inTurn(server, LOADS, (url, noter) => firstFrameOn(firefox.browser, url, noter));
    const page = await firefox.browser.newPage();
    const znovu = await openBoard(page, recording.url + 'site/index.html');
    await page.evaluate(() => { window.psohonbaWakes.length = 0; });
    await znovu();
    const start = Date.now();
    for (let t = 10; t <= seconds; t += 10) {
      await sleep(start + t * 1000 - Date.now());
      if (t < seconds) await znovu();
    }
    const wakes = await page.evaluate(() => window.psohonbaWakes);
    await page.close();
    const version = await firefox.browser.version();
    return { game, bare, late: lateness(wakes), version };
  } finally {
    await firefox.close();
    await recording.close();
  }
}

async function metric(session, name) {
  const { metrics } = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === name).value;
}

async function main() {
  const server = await harness.serve(BUILD, { gzip: true });
  const chrome = await harness.launch();
  try {
    const site = server.url + 'site/index.html', baseline = server.url + 'bench/baseline.html';

    const { game, bare } = await inTurn(server, LOADS, (url, noter) => firstFrame(chrome.browser, url, noter));
    const { game: slowGame, bare: slowBare } = await inTurn(server, SLOW_LOADS,
      (url, noter) => firstFrame(chrome.browser, url, noter, SLOW_RATE), false);

    // The board with its lanes running, and the idle baseline beside it.
    const page = await chrome.browser.newPage();
    await page.evaluateOnNewDocument(() => { window.psohonbaWakes = []; });
    const znovu = await openBoard(page, site);
    const idle = await chrome.browser.newPage();
    await idle.goto(baseline);
    await harness.until('the baseline painted', () => idle.evaluate(() => window.firstFrameAt));

    const s1 = await page.createCDPSession(), s2 = await idle.createCDPSession();
    await s1.send('Performance.enable');
    await s2.send('Performance.enable');
    await page.evaluate(() => { window.psohonbaWakes.length = 0; });
    await znovu();
    const start = Date.now();
    const cpu0 = [await metric(s1, 'TaskDuration'), await metric(s2, 'TaskDuration')];
    let cpu = null;
    for (let t = 10; t <= TIMER_SECONDS; t += 10) {
      await sleep(start + t * 1000 - Date.now());
      if (t === CPU_SECONDS) {
        const cpu1 = [await metric(s1, 'TaskDuration'), await metric(s2, 'TaskDuration')];
        cpu = cpu1.map((v, i) => (100 * (v - cpu0[i])) / CPU_SECONDS);
      }
      if (t < TIMER_SECONDS) await znovu();
    }
    const wakes = await page.evaluate(() => window.psohonbaWakes);
    await idle.close();
    await page.close();

    const late = lateness(wakes);
    const t0 = wakes.length ? wakes[0][0] : 0;
    const drift = slope(wakes.map(([due], i) => [(due - t0) / 60e6, late[i]]));
    const { raw, gz, single } = sizes();
    await chrome.close();
    const ff = await firefoxRows(server, CPU_SECONDS);

    console.log(`Web edition against its budgets (headless ${harness.CHROMIUM}, ${new Date().toISOString()})`);
    row('what', 'measured', 'budget');
    row('site transferred, gzip (raw)', `${(gz / 1024).toFixed(1)} KB (${(raw / 1024).toFixed(0)} KB)`, '<= 250 KB');
    row('single file', `${(single / 1048576).toFixed(2)} MB`, '<= 2.5 MB');
    const g = median(game), b = median(bare);
    row(`navigation to first painted frame, medians of ${LOADS}`,
      `${(g / b).toFixed(2)}x (${g.toFixed(1)} / ${b.toFixed(1)} ms)`, '<= 1.2x the minimal page');
    const sg = median(slowGame), sb = median(slowBare);
    row(`the same, CPU slowed ${SLOW_RATE} times, medians of ${SLOW_LOADS}`,
      `${(sg / sb).toFixed(2)}x (${sg.toFixed(1)} / ${sb.toFixed(1)} ms)`, '<= 1.4x the minimal page');
    row(`CPU, board shown, lanes running, ${CPU_SECONDS} s`, `${cpu[0].toFixed(2)} % (idle baseline ${cpu[1].toFixed(2)} %)`,
      '<= 2 % of a core');
    row(`timer wake-ups over ${TIMER_SECONDS} s (${late.length}): lateness median / p99`,
      `${median(late).toFixed(2)} / ${percentile(late, 99).toFixed(2)} ms`, '<= 2 / 10 ms');
    row('lateness drift', `${drift >= 0 ? '+' : ''}${drift.toFixed(3)} ms per minute`, 'none');
    const fg = median(ff.game), fb = median(ff.bare);
    row(`Firefox (${ff.version}): first painted frame, medians of ${LOADS}`,
      `${(fg / fb).toFixed(2)}x (${fg.toFixed(1)} / ${fb.toFixed(1)} ms)`, '<= 1.2x the minimal page');
    row(`Firefox: wake-ups over ${CPU_SECONDS} s (${ff.late.length}): lateness median / p99`,
      `${median(ff.late).toFixed(2)} / ${percentile(ff.late, 99).toFixed(2)} ms`, '<= 2 / 10 ms');
  } finally {
    await chrome.close().catch(() => {});
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
