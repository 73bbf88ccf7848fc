// The tests' own WebDriver client for WebKitGTK: WebKitWebDriver started on a
// free port under an Xvfb and openbox of the test's own, driving MiniBrowser
// in automation mode, and a page object with the few calls the helpers of
// harness.js use on a puppeteer page (evaluate, mouse, keyboard, screenshot), so
// that the same helpers read windows and pixels in every engine. Every
// process started here is killed by process id (its process group) on every
// way out.
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { until, track, freePort } = require('./harness.js');

const DRIVER = process.env.PSOHONBA_WEBKITDRIVER || '/usr/bin/WebKitWebDriver';
function miniBrowser() {
  if (process.env.PSOHONBA_MINIBROWSER) return process.env.PSOHONBA_MINIBROWSER;
  for (const dir of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib'])
    for (const v of ['webkit2gtk-4.1', 'webkitgtk-6.0', 'webkit2gtk-4.0']) {
      const p = path.join(dir, v, 'MiniBrowser');
      if (fs.existsSync(p)) return p;
    }
  // Wherever the package put it.
  try {
    const list = execFileSync('dpkg', ['-S', 'MiniBrowser'], { encoding: 'utf8' });
    const m = list.match(/: (\S+\/MiniBrowser)$/m);
    if (m) return m[1];
  } catch (e) {
    // not a Debian machine
  }
  throw new Error('MiniBrowser not found: install the webkit2gtk packages (scripts/deps.sh --test)');
}

// A program of its own process group, killed with it by harness.js on every way
// out, or now by its kill().
function startProcess(cmd, args, env) {
  const child = spawn(cmd, args, { env, detached: true, stdio: 'ignore' });
  child.on('error', () => {});
  return { kill: track(child.pid) };
}

// An Xvfb of its own (a free display number, found by Xvfb itself) with
// openbox, at `width` x `height`.
async function startDisplay(width, height) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
    { detached: true, stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const endXvfb = track(xvfb.pid);
  xvfb.on('error', () => {});
  let out = '';
  xvfb.stdio[3].on('data', (d) => { out += d; });
  const display = ':' + (await until('Xvfb to report its display', () => /\n/.test(out) && out.trim(), 20000));
  const env = { ...process.env, DISPLAY: display };
  const wm = startProcess('openbox', ['--sm-disable'], env);
  return { env, kill: () => { wm.kill(); endXvfb(); } };
}

class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async cmd(method, suffix, body) {
    const res = await fetch(`${this.base}/session/${this.id}${suffix}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await res.json();
    if (json.value && json.value.error) throw new Error(`WebDriver ${suffix}: ${json.value.error}: ${json.value.message}`);
    return json.value;
  }
}

// WebKitWebDriver and MiniBrowser on a display of their own. `scale` is the
// GDK scale (whole numbers only).
async function launchWebKit({ width = 1024, height = 768, scale = 1 } = {}) {
  const screen = await startDisplay(width * scale + 200, height * scale + 200);
  const procs = [screen];
  try {
    const port = await freePort();
    const env = { ...screen.env, GDK_SCALE: String(scale), GDK_DPI_SCALE: '1' };
    const driver = startProcess(DRIVER, [`--port=${port}`], env);
    procs.push(driver);
    const base = `http://127.0.0.1:${port}`;
    await until('WebKitWebDriver to answer', async () => (await fetch(`${base}/status`)).ok, 20000);
    const res = await fetch(`${base}/session`, {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ capabilities: { alwaysMatch: { browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] } } } }),
    });
    const json = await res.json();
    if (!json.value || !json.value.sessionId) throw new Error(`no WebDriver session: ${JSON.stringify(json)}`);
    const session = new Session(base, json.value.sessionId);
    await session.cmd('POST', '/window/rect', { x: 0, y: 0, width, height });
    // The window manager sizes the window a moment later; the page is laid
    // out for the size it ends at.
    await until('the browser window at its size', async () => {
      const r = await session.cmd('GET', '/window/rect');
      return r.width === width && r.height === height;
    }, 20000);
    const page = new WebKitPage(session);
    return {
      page,
      close: async () => {
        try {
          await Promise.race([fetch(`${base}/session/${session.id}`, { method: 'DELETE' }),
            new Promise((r) => setTimeout(r, 3000))]);
        } catch (e) {
          // the driver is killed anyway
        }
        for (const p of procs.reverse()) p.kill();
        // MiniBrowser and its web processes are in the driver's group.
      },
    };
  } catch (e) {
    for (const p of procs.reverse()) p.kill();
    throw e;
  }
}

const KEYS = { Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', ' ': ' ', Space: ' ', Escape: '\uE00C' };

// The calls of a puppeteer page that the helpers use, over WebDriver.
class WebKitPage {
  constructor(session) {
    this.session = session;
    this.mouse = {
      move: (x, y) => this.actions([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }]),
      down: () => this.actions([{ type: 'pointerDown', button: 0 }]),
      up: () => this.actions([{ type: 'pointerUp', button: 0 }]),
      click: (x, y, { count = 1 } = {}) => {
        const steps = [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }];
        for (let i = 0; i < count; i++) steps.push({ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 });
        return this.actions(steps);
      },
    };
    this.keyboard = {
      press: async (key, { shift = false } = {}) => {
        const k = KEYS[key] ?? key;
        const steps = [];
        if (shift) steps.push({ type: 'keyDown', value: KEYS.Shift });
        steps.push({ type: 'keyDown', value: k }, { type: 'keyUp', value: k });
        if (shift) steps.push({ type: 'keyUp', value: KEYS.Shift });
        await this.session.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keys', actions: steps }] });
        await this.session.cmd('DELETE', '/actions');
      },
    };
  }

  async actions(steps) {
    await this.session.cmd('POST', '/actions', {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: steps }] });
  }

  goto(url) {
    return this.session.cmd('POST', '/url', { url });
  }

  // fn(...args) run in the page, awaited there; its value comes back as JSON.
  evaluate(fn, ...args) {
    const body = typeof fn === 'function' ? `return (${fn})(...arguments);` : `return (${fn});`;
    return this.session.cmd('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
        (async function () { ${body} }).apply(null, Array.prototype.slice.call(arguments, 0, -1))
          .then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ error: String(e && e.stack || e) }));`,
      args,
    }).then((r) => {
      if (r && r.error !== undefined) throw new Error(r.error);
      return r ? r.ok : r;
    });
  }

  // The viewport's pixels as a PNG buffer (device pixels).
  async screenshot() {
    return Buffer.from(await this.session.cmd('GET', '/screenshot'), 'base64');
  }

  reload() {
    return this.session.cmd('POST', '/refresh', {});
  }
}

module.exports = { launchWebKit };
