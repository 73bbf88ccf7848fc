// Helpers of the browser tests and the benchmark: Debian's chromium (and
// firefox-esr, over WebDriver BiDi) started headless through puppeteer-core
// (which downloads no browser), a static
// server for the site on 127.0.0.1, polling with deadlines, and readers of
// the page's windows and canvas pixels.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.PSOHONBA_CHROMIUM || '/usr/bin/chromium';
const FIREFOX = process.env.PSOHONBA_FIREFOX || '/usr/bin/firefox-esr';

// Every browser started here (and the WebKit tests' displays and drivers,
// through track), killed by process id on every way out.
// Chromium leads a process group of its own (puppeteer starts it detached),
// so its renderers and helpers go with it; they may still be writing into the
// profile folder for a moment after the kill, so its removal is retried, and
// a folder that stays is reported rather than thrown from an exit handler.
const started = new Set();
function kill(pid) {
  try {
    process.kill(-pid, 'SIGKILL');
  } catch (e) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch (e2) {
      // already gone
    }
  }
}
function removeProfile(profile) {
  try {
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 50 });
  } catch (e) {
    console.error(`could not remove the browser profile ${profile}: ${e.message}`);
  }
}
function killAll() {
  for (const b of started) {
    kill(b.pid);
    if (b.profile) removeProfile(b.profile);
  }
  started.clear();
}

// A process started here (leading its process group), with the browser
// profile folder it writes into, if any: killed on every way out. Returns
// the call that kills it now (and removes its profile).
function track(pid, profile = null) {
  const record = { pid, profile };
  started.add(record);
  return () => {
    kill(pid);
    if (profile) removeProfile(profile);
    started.delete(record);
  };
}
process.on('exit', killAll);
for (const sig of ['SIGINT', 'SIGTERM']) {
  process.on(sig, () => {
    killAll();
    process.exit(130);
  });
}

// A launched browser kept in `started` until closed: closed by the protocol
// if it answers within 5 s, then killed by its process id and its profile
// removed, whatever happened.
function tracked(browser, profile) {
  const end = track(browser.process().pid, profile);
  const close = async () => {
    try {
      await Promise.race([browser.close(), new Promise((r) => setTimeout(r, 5000))]);
    } finally {
      end();
    }
  };
  return { browser, close };
}

// Debian's Chromium, headless, with a viewport of `width` x `height` CSS
// pixels at `scale` device pixels each, and `extraArgs` more.
async function launch({ scale = 1, width = 1024, height = 768, extraArgs = [] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'psohonba-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    pipe: true,
    protocolTimeout: 120000,
    defaultViewport: { width, height, deviceScaleFactor: scale },
    userDataDir: profile,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`, ...extraArgs,
    ],
  });
  return tracked(browser, profile);
}

// Debian's Firefox ESR, headless, over WebDriver BiDi: the page laid out at
// `scale` device pixels per CSS pixel (the pref layout.css.devPixelsPerPx,
// fractional ratios included), a coarse primary pointer where `touch` (as a
// phone's), and `prefs` more.
async function launchFirefox({ scale = 1, width = 1024, height = 768, touch = false, prefs = {} } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'psohonba-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    protocolTimeout: 120000,
    defaultViewport: { width, height },
    userDataDir: profile,
    extraPrefsFirefox: {
      'layout.css.devPixelsPerPx': String(scale),
      // Pointer capabilities: 1 coarse, 2 fine; 4 hover.
      ...(touch ? { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1, 'dom.w3c_touch_events.enabled': 1 } : {}),
      'browser.shell.checkDefaultBrowser': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'toolkit.telemetry.reportingpolicy.firstRun': false,
      'app.update.enabled': false,
      ...prefs,
    },
  });
  return tracked(browser, profile);
}

// Serves a folder on 127.0.0.1 at a free port; with gzip, compressed as a
// static server sends it to a browser that accepts it.
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
// With `inject`, that HTML goes at the start of each page's head; `headers`
// go with every file (a Content-Security-Policy, as a careful host sends it).
async function serve(folder, { gzip = false, inject = '', headers: extra = {} } = {}) {
  const compressed = new Map();  // file -> its gzip, made once as a static server keeps it
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = { ...extra, 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' };
    if (inject && path.extname(file) === '.html') {
      res.writeHead(200, headers);
      res.end(fs.readFileSync(file, 'utf8').replace('<head>', '<head>' + inject));
      return;
    }
    if (gzip && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!compressed.has(file)) compressed.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 6 }));
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip' });
      res.end(compressed.get(file));
    } else {
      res.writeHead(200, headers);
      fs.createReadStream(file).pipe(res);
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => {
    server.close(r);
    server.closeAllConnections();
  }) };
}

// Polls `probe` until it returns something truthy; fails with `what` at the
// deadline, saying what it last saw.
async function until(what, probe, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      last = await probe();
      if (last) return last;
    } catch (e) {
      last = e;
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; last: ${describe(last)}`);
    await new Promise((r) => setTimeout(r, 25));
  }
}

function describe(v) {
  if (v instanceof Error) return v.message;
  try {
    return JSON.stringify(v);
  } catch (e) {
    return String(v);
  }
}

// Collects console errors and uncaught exceptions of a page.
function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push('console: ' + m.text());
  });
  page.on('pageerror', (e) => errors.push('exception: ' + e.message));
  return errors;
}

// The shown windows of the page, front to back order aside: caption, outer
// rectangle in CSS pixels of the backdrop, client size, canvas backing size,
// whether it is the active one, and its title-bar boxes.
function windows(page) {
  return page.evaluate(() => {
    const d = document.getElementById('desktop').getBoundingClientRect();
    return [...document.querySelectorAll('#desktop .form[role="dialog"]:not([hidden])')].map((w) => {
      const r = w.getBoundingClientRect();
      const c = w.querySelector('canvas');
      const cr = c ? c.getBoundingClientRect() : null;
      return {
        caption: w.getAttribute('aria-label'),
        left: r.left - d.left, top: r.top - d.top, width: r.width, height: r.height,
        client: cr && { left: cr.left, top: cr.top, width: cr.width, height: cr.height },
        backing: c && { width: c.width, height: c.height },
        active: w.classList.contains('active'),
        boxes: [...w.querySelectorAll('.box')].map((b) => b.classList[1]),
        z: +w.style.zIndex || 0,
      };
    });
  });
}

async function windowNamed(page, caption) {
  return (await windows(page)).find((w) => w.caption === caption) || null;
}

// The canvas pixels of a window (its backing store) as { width, height, data }
// with data an array of 0xRRGGBB numbers. They come over as one base64
// string: WebDriver BiDi and classic WebDriver carry a long array of numbers
// slowly, number by number.
async function canvasPixels(page, caption) {
  const { width, height, b64 } = await page.evaluate((caption) => {
    const w = [...document.querySelectorAll('#desktop .form[role="dialog"]')].find(
      (e) => e.getAttribute('aria-label') === caption);
    const cv = w.querySelector('canvas');
    const d = cv.getContext('2d').getImageData(0, 0, cv.width, cv.height).data;
    let bin = '';
    for (let i = 0; i < d.length; i += 0x8000) bin += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: cv.width, height: cv.height, b64: btoa(bin) };
  }, caption);
  const raw = Buffer.from(b64, 'base64');
  const data = new Array(width * height);
  for (let i = 0; i < data.length; i++) data[i] = (raw[4 * i] << 16) | (raw[4 * i + 1] << 8) | raw[4 * i + 2];
  return { width, height, data };
}

// A binary PPM (as psohonba-render writes it) as { width, height, data }.
function parsePpm(buf) {
  const header = buf.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error('not a PPM');
  const width = +header[1], height = +header[2];
  const data = new Array(width * height);
  for (let i = 0, o = header[0].length; i < data.length; i++, o += 3)
    data[i] = (buf[o] << 16) | (buf[o + 1] << 8) | buf[o + 2];
  return { width, height, data };
}

// A PNG (as Page.captureScreenshot makes it: 8-bit RGB or RGBA, not
// interlaced) as { width, height, data } with data an array of 0xRRGGBB.
function parsePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), type = buf.toString('latin1', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error('unsupported PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? rows[(y - 1) * stride + x - channels] : 0;
      let p;
      if (filter === 0) p = 0;
      else if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = (v + p) & 255;
    }
  }
  const data = new Array(width * height);
  for (let i = 0; i < data.length; i++)
    data[i] = (rows[i * channels] << 16) | (rows[i * channels + 1] << 8) | rows[i * channels + 2];
  return { width, height, data };
}

// A click at client pixel (x, y) of a window, through the real pointer.
async function clickClient(page, caption, x, y, options = {}) {
  const w = await windowNamed(page, caption);
  if (!w) throw new Error(`no window ${caption}`);
  // The middle of the layer pixel, at the page's scale (CSS pixels per layer
  // pixel).
  const unit = await page.evaluate(() => (typeof Desktop === 'object' && Desktop.scale ? Desktop.scale.unit : 1));
  await page.mouse.click(w.client.left + (x + 0.5) * unit, w.client.top + (y + 0.5) * unit, options);
}

// A free port on 127.0.0.1.
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

module.exports = { freePort, launch, launchFirefox, serve, until, track, watchErrors, windows, windowNamed, canvasPixels, parsePpm, parsePng, clickClient,
  CHROMIUM, FIREFOX };
