// The page on the real clock, as a player finds it: loading served and from
// disk, the welcome window, the instructions window, the board, moving,
// resizing and stacking windows, and the end of the game.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { pathToFileURL } = require('node:url');
const harness = require('./harness.js');
const game = require('./game.js');

const site = game.siteAndBrowser();

const PURPLE = 0x800080, MONEY_GREEN = 0xc0dcc0;

for (const [name, url] of [['served', () => site.server.url], ['from the single file', () => pathToFileURL(game.SINGLE).href]]) {
  test(`the page loads ${name} with no console error or uncaught exception, and plays`, async () => {
    const page = await site.chrome.browser.newPage();
    try {
      const errors = harness.watchErrors(page);
      const requests = [];
      page.on('request', (r) => requests.push(r.url()));
      await page.goto(url());
      assert.equal(await page.title(), 'Psohonba');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'cs');
      await harness.until('the first painted frame', () => page.evaluate(() => Desktop.firstFrameAt));
      // A tick of the pot has run and been painted.
      const first = await harness.canvasPixels(page, game.WELCOME);
      await harness.until('the pot to move', async () => !game.samePixels(first, await harness.canvasPixels(page, game.WELCOME)));
      assert.deepEqual(errors, []);
      if (url().startsWith('file:')) assert.deepEqual(requests.filter((r) => !r.startsWith('data:')), [url()]);
    } finally {
      await page.close();
    }
  });
}

test('a resize while the WebAssembly is still on its way changes nothing, and the game starts at the new size',
  async () => {
    const page = await site.chrome.browser.newPage();
    try {
      const errors = harness.watchErrors(page);
      // The module held back until the page has been resized (fetched from
      // the server, not from the service worker's cache of earlier tests).
      const held = [];
      await page.setBypassServiceWorker(true);
      await page.setRequestInterception(true);
      page.on('request', (r) => (r.url().endsWith('/psohonba.wasm') ? held.push(r) : r.continue()));
      await page.goto(site.server.url, { waitUntil: 'domcontentloaded' });
      await harness.until('the program\'s script run, its module held back', async () => held.length > 0 &&
        page.evaluate(() => performance.getEntriesByName('psohonba-script').length > 0));
      await page.setViewport({ width: 900, height: 700 });
      await page.evaluate(() => dispatchEvent(new Event('resize')));
      assert.deepEqual(errors, [], 'a resize before the program runs');
      for (const r of held) await r.continue();
      await game.windowShown(page, game.WELCOME);
      const w = await harness.windowNamed(page, game.WELCOME);
      assert.deepEqual([w.client.width, w.client.height], [358, 167]);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

test('the welcome window: its place and size, colours, no title-bar boxes, the pot animating', async () => {
  const { page } = await game.openGame(site.chrome.browser, site.server.url);
  try {
    const w = await harness.windowNamed(page, game.WELCOME);
    assert.deepEqual([w.left, w.top], [284, 195]);
    assert.deepEqual([w.client.width, w.client.height], [358, 167]);
    assert.deepEqual([w.width, w.height], [358 + 8, 167 + 27]);
    // The frame the native layer assumes (4-pixel border, 18-pixel title
    // bar, a 1-pixel gap): the title bar inside the border, the client area
    // under the gap.
    const bar = await page.evaluate((caption) => {
      const e = [...document.querySelectorAll('#desktop .form')].find((x) => x.getAttribute('aria-label') === caption);
      const r = e.getBoundingClientRect(), b = e.querySelector('.titlebar').getBoundingClientRect();
      return [b.left - r.left, b.top - r.top, r.right - b.right, b.height];
    }, game.WELCOME);
    assert.deepEqual(bar, [4, 4, 4, 18], 'the title bar: left, top, right, height');
    assert.equal(w.client.top - (w.top + 4 + 18), 1, 'the gap under the title bar');
    assert.deepEqual(w.backing, { width: 358, height: 167 });
    assert.deepEqual(w.boxes, []);
    assert.ok(w.active);
    const px = await harness.canvasPixels(page, game.WELCOME);
    const at = (x, y) => px.data[y * px.width + x];
    assert.equal(game.hex(at(350, 4)), game.hex(MONEY_GREEN));
    // The title "Psohonba" in purple, in its label's place.
    let purple = 0;
    for (let y = 8; y < 48; y++) for (let x = 24; x < 200; x++) purple += at(x, y) === PURPLE;
    assert.ok(purple > 200, `${purple} purple pixels in the title`);
    // The pot lifts its lid and puts it back: three different frames in turn.
    const frames = [px];
    for (let i = 0; i < 2; i++) {
      const before = frames[frames.length - 1];
      frames.push(await harness.until('the next pot frame', async () => {
        const now = await harness.canvasPixels(page, game.WELCOME);
        return game.samePixels(now, before) ? null : now;
      }));
    }
    assert.ok(game.samePixels(frames[0], frames[2]), 'the pot comes back to its first frame');
  } finally {
    await page.close();
  }
});

test('Návod shows the instructions window with its text; its close box hides it; it comes back where it was left',
  async () => {
    const { page, errors } = await game.openGame(site.chrome.browser, site.server.url);
    try {
      await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
      let w = await game.windowShown(page, game.INSTRUCTIONS);
      assert.deepEqual([w.left, w.top, w.width, w.height], [190, 112, 357, 291]);
      assert.deepEqual(w.boxes, ['minimize', 'maximize', 'close']);
      assert.ok(w.active);
      game.assertSamePixels(await harness.canvasPixels(page, game.INSTRUCTIONS), game.reference('Form6', 0, [[0, 'Form1', ...game.NAVOD]]),
        1, 'the instructions');
      // Moved by its title bar, then closed.
      await page.mouse.move(w.left + 100, w.top + 12);
      await page.mouse.down();
      await page.mouse.move(w.left + 130, w.top + 40, { steps: 3 });
      await page.mouse.up();
      w = await harness.until('the move', async () => {
        const m = await harness.windowNamed(page, game.INSTRUCTIONS);
        return m.left === 220 && m.top === 140 && m;
      });
      const close = await page.$('[aria-label="Form6"] .box.close');
      await close.click();
      await game.windowShown(page, game.INSTRUCTIONS, false);
      // The program hands activation back to the welcome window, active
      // before it; the page shows that.
      await harness.until('the welcome window active again', async () => (await harness.windowNamed(page, game.WELCOME)).active);
      await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
      w = await game.windowShown(page, game.INSTRUCTIONS);
      assert.deepEqual([w.left, w.top, w.width, w.height], [220, 140, 357, 291]);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

test('DO TOHO! shows the board in front, active, at its place', async () => {
  const { page } = await game.openGame(site.chrome.browser, site.server.url);
  try {
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    const b = await game.windowShown(page, game.BOARD);
    assert.deepEqual([b.left, b.top, b.client.width, b.client.height], [101, 32, 480, 364]);
    assert.deepEqual(b.boxes, []);
    const all = await harness.windows(page);
    const welcome = all.find((w) => w.caption === game.WELCOME);
    assert.ok(b.active && !welcome.active);
    assert.ok(b.z > welcome.z);
    // A press on the welcome window brings it to the front and activates it.
    await harness.clickClient(page, game.WELCOME, 340, 20);
    await harness.until('the welcome window in front', async () => {
      const now = await harness.windows(page);
      const [w, bb] = [game.WELCOME, game.BOARD].map((n) => now.find((x) => x.caption === n));
      return w.active && !bb.active && w.z > bb.z;
    });
  } finally {
    await page.close();
  }
});

test('dragging the border resizes the client area: the form colour beyond the elements, or cut', async () => {
  const { page } = await game.openGame(site.chrome.browser, site.server.url);
  try {
    await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
    await game.windowShown(page, game.INSTRUCTIONS);
    // The lower right corner, outwards and then inwards.
    for (const [dx, dy] of [[60, 40], [-200, -150]]) {
      const from = await harness.windowNamed(page, game.INSTRUCTIONS);
      await page.mouse.move(from.left + from.width - 2, from.top + from.height - 2);
      await page.mouse.down();
      await page.mouse.move(from.left + from.width - 2 + dx, from.top + from.height - 2 + dy, { steps: 4 });
      await page.mouse.up();
      const want = [from.client.width + dx, from.client.height + dy];
      const r = await harness.until('the new size', async () => {
        const n = await harness.windowNamed(page, game.INSTRUCTIONS);
        return n.backing.width === want[0] && n.backing.height === want[1] && n;
      });
      assert.deepEqual([r.client.width, r.client.height], want);
      assert.deepEqual([r.left, r.top], [190, 112]);
      const px = await harness.canvasPixels(page, game.INSTRUCTIONS);
      if (dx > 0) {
        // Beyond the group box (345 wide): the form's own colour, no scaling.
        for (const [x, y] of [[want[0] - 1, 10], [360, want[1] - 1]])
          assert.equal(game.hex(px.data[y * px.width + x]), '#c0c0c0', `(${x}, ${y})`);
      } else {
        // Cut: the pixels kept are those of the instructions at their
        // place, but for the scroll bars that automatic scrolling now shows
        // along the right and bottom edges.
        const ref = game.reference('Form6', 0, [[0, 'Form1', ...game.NAVOD]]);
        const bars = 20;
        const cut = (p) => {
          const out = { width: px.width - bars, height: px.height - bars, data: [] };
          for (let y = 0; y < out.height; y++)
            for (let x = 0; x < out.width; x++) out.data.push(p.data[y * p.width + x]);
          return out;
        };
        game.assertSamePixels(cut(px), cut(ref), 1, 'the instructions cut');
      }
    }
  } finally {
    await page.close();
  }
});

test('Konec ends the game: every window disappears, the page says so, and Hrát znovu starts it anew', async () => {
  const { page, errors } = await game.openGame(site.chrome.browser, site.server.url);
  try {
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    await game.windowShown(page, game.BOARD);
    // The board covers Konec: the welcome window comes to the front first.
    await harness.clickClient(page, game.WELCOME, 340, 20);
    await harness.until('the welcome window active', async () => (await harness.windowNamed(page, game.WELCOME)).active);
    await harness.clickClient(page, game.WELCOME, ...game.KONEC);
    await harness.until('the end', () => page.evaluate(() => document.body.innerText.includes('Hra skončila.')));
    assert.deepEqual(await harness.windows(page), []);
    const again = await harness.until('the button', () => page.$('xpath/.//button[text()="Hrát znovu"]'));
    assert.ok(await page.evaluate((b) => document.activeElement === b, again));
    await again.click();
    await game.windowShown(page, game.WELCOME);
    assert.deepEqual((await harness.windows(page)).map((w) => w.caption), [game.WELCOME]);
    assert.ok(!(await page.evaluate(() => document.body.innerText.includes('Hra skončila.'))));
    // The new program plays: its board shows a new hunt.
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    await game.windowShown(page, game.BOARD);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('the instructions window\'s minimise and maximise boxes: to the row of minimised windows and back, to the whole backdrop and back',
  async () => {
    const { page, errors } = await game.openGame(site.chrome.browser, site.server.url);
    try {
      await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
      await game.windowShown(page, game.INSTRUCTIONS);
      await (await page.$('[aria-label="Form6"] .box.minimize')).click();
      await game.windowShown(page, game.INSTRUCTIONS, false);
      await harness.until('the welcome window active', async () => (await harness.windowNamed(page, game.WELCOME)).active);
      await (await harness.until('the minimised window', () => page.$('.tray .minimized'))).click();
      let w = await game.windowShown(page, game.INSTRUCTIONS);
      assert.deepEqual([w.left, w.top, w.width, w.height], [190, 112, 357, 291]);
      await (await page.$('[aria-label="Form6"] .box.maximize')).click();
      const viewport = page.viewport();
      const full = [viewport.width - 8, viewport.height - 27];
      w = await harness.until('the maximised window', async () => {
        const m = await harness.windowNamed(page, game.INSTRUCTIONS);
        return m.backing.width === full[0] && m.backing.height === full[1] && m;
      });
      assert.deepEqual([w.left, w.top, w.client.width, w.client.height], [0, 0, ...full]);
      await (await page.$('[aria-label="Form6"] .box.maximize')).click();
      w = await harness.until('the restored window', async () => {
        const m = await harness.windowNamed(page, game.INSTRUCTIONS);
        return m.backing.width === 349 && m.backing.height === 264 && m;
      });
      assert.deepEqual([w.left, w.top, w.width, w.height], [190, 112, 357, 291]);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

test('a double click on a title bar maximises a window that can be maximised and restores it; on the welcome window ' +
  'it does nothing', async () => {
  const { page, errors } = await game.openGame(site.chrome.browser, site.server.url);
  try {
    const viewport = page.viewport();
    const outer = async (caption) => {
      const w = await harness.windowNamed(page, caption);
      return w && String([w.left, w.top, w.width, w.height]);
    };
    // On the caption, away from the title-bar boxes.
    const dblclickBar = async (caption) => {
      const w = await harness.windowNamed(page, caption);
      await page.mouse.click(w.left + 60, w.top + 12, { count: 2 });
    };
    await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
    await game.windowShown(page, game.INSTRUCTIONS);
    for (const [what, bounds] of [['maximised', [0, 0, viewport.width, viewport.height]],
      ['restored', [190, 112, 357, 291]]]) {
      await dblclickBar(game.INSTRUCTIONS);
      await game.instructionsAt(page, bounds, `the instructions window ${what} by a double click`);
    }
    // The welcome window has no maximise box: its bounds stay.
    const before = await outer(game.WELCOME);
    await dblclickBar(game.WELCOME);
    assert.equal(await outer(game.WELCOME), before);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('a frozen page resumes with one tick of each timer, then the rhythm of the lanes: no burst of ticks', async () => {
  const page = await site.chrome.browser.newPage();
  try {
    await page.evaluateOnNewDocument(() => { window.psohonbaWakes = []; });
    await page.goto(site.server.url);
    await harness.until('the welcome window', () => harness.windowNamed(page, game.WELCOME));
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    await game.windowShown(page, game.BOARD);
    // A new hunt, whose lanes run for seconds yet.
    await harness.clickClient(page, game.BOARD, ...game.ZNOVU);
    const ticking = await page.evaluate(() => window.psohonbaWakes.length);
    await harness.until('the lanes ticking', () => page.evaluate((n) => window.psohonbaWakes.length >= n + 5, ticking));
    const running = await page.evaluate(() => Module._psohonba_running_timers());
    assert.ok(running >= 4, `${running} timers running`);
    const cdp = await page.createCDPSession();
    await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
    // Frozen for two seconds: nothing of the page runs meanwhile.
    await new Promise((r) => setTimeout(r, 2000));
    await cdp.send('Page.setWebLifecycleState', { state: 'active' });
    const wakes = await harness.until('ten wake-ups after the thaw', async () => {
      const all = await page.evaluate(() => window.psohonbaWakes);
      const thaw = all.findIndex(([due, now]) => now - due > 1500e3);
      return thaw >= 0 && all.length >= thaw + 10 && all.slice(thaw);
    });
    // The first wake-up after the thaw is the late one, and it delivers every
    // late tick at once: each wake-up after it is for a tick due after it,
    // so none replays the stall, and none comes early.
    const [thaw, ...rest] = wakes;
    for (const [due, now] of rest) {
      assert.ok(due > thaw[1], `a wake-up for ${due}, due before the thaw at ${thaw[1]}`);
      assert.ok(now >= due, 'never early');
    }
    // Counted in ticks (each wake-up carries the count before its pass): the
    // thaw's pass delivers one tick of each overdue timer at most, not the
    // two seconds' worth that a burst would replay inside the one wake-up.
    const thawTicks = rest[0][2] - thaw[2];
    assert.ok(thawTicks >= 1 && thawTicks <= running,
      `${thawTicks} ticks in the thaw's wake-up, with ${running} timers running`);
    for (let i = 1; i < rest.length; i++) {
      const n = rest[i][2] - rest[i - 1][2];
      assert.ok(n <= running, `${n} ticks in wake-up ${i} after the thaw`);
    }
  } finally {
    await page.close();
  }
});

test('a coarse clock and timeouts that come early: no wake-up runs a pass before its tick is due by the page\'s clock',
  async () => {
    const page = await site.chrome.browser.newPage();
    try {
      // The page's clock steps by whole milliseconds, and every timeout
      // comes up to a millisecond before its time, as some engines do.
      await page.evaluateOnNewDocument(() => {
        window.psohonbaWakes = [];
        const now = performance.now.bind(performance), timeout = window.setTimeout;
        performance.now = () => Math.floor(now());
        window.setTimeout = (f, ms, ...args) => timeout(f, ms >= 1 ? ms - 1 : ms, ...args);
      });
      const errors = harness.watchErrors(page);
      await page.goto(site.server.url);
      await harness.until('the welcome window', () => harness.windowNamed(page, game.WELCOME));
      await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
      await game.windowShown(page, game.BOARD);
      await harness.clickClient(page, game.BOARD, ...game.ZNOVU);
      const wakes = await harness.until('sixty wake-ups of the hunt',
        () => page.evaluate(() => window.psohonbaWakes.length >= 60 && window.psohonbaWakes));
      const early = wakes.filter(([due, now]) => now < due);
      assert.deepEqual(early, [], `${early.length} of ${wakes.length} wake-ups before their due time`);
      // The ticks still come: the lanes run on.
      assert.ok(wakes[wakes.length - 1][2] > wakes[0][2], 'ticks delivered');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

test('title bars: the icon only where the window has a system menu (the instructions window), the caption alone elsewhere',
  async () => {
    const { page, errors } = await game.openGame(site.chrome.browser, site.server.url);
    try {
      await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
      await game.windowShown(page, game.INSTRUCTIONS);
      await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
      await game.windowShown(page, game.BOARD);
      const icons = await page.evaluate(() => Object.fromEntries(
        [...document.querySelectorAll('#desktop .form')].map((w) => [w.getAttribute('aria-label'),
          w.querySelectorAll('.titlebar .icon').length])));
      assert.deepEqual(icons, { [game.WELCOME]: 0, [game.INSTRUCTIONS]: 1, [game.BOARD]: 0 });
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

test('maximise and restore: three cycles, hidden while maximised and shown again, minimised while maximised; ' +
  'restoring gives back the normal place and size each time', async () => {
  const { page, errors } = await game.openGame(site.chrome.browser, site.server.url);
  try {
    const viewport = page.viewport();
    const full = [0, 0, viewport.width, viewport.height];
    const normal = [190, 112, 357, 291];
    const outer = async () => {
      const w = await harness.windowNamed(page, game.INSTRUCTIONS);
      return w && [w.left, w.top, w.width, w.height];
    };
    // Waits until the window's outer bounds and its canvas are as expected.
    const expect = async (bounds, what) => {
      const backing = [bounds[2] - 8, bounds[3] - 27];
      await harness.until(what, async () => {
        const w = await harness.windowNamed(page, game.INSTRUCTIONS);
        return w && w.backing.width === backing[0] && w.backing.height === backing[1] &&
          String([w.left, w.top, w.width, w.height]) === String(bounds);
      }, 10000).catch(async (e) => assert.fail(`${what}: ${await outer()} (${e.message})`));
    };
    const box = async (kind) => (await page.$(`[aria-label="Form6"] .box.${kind}`)).click();
    await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
    await expect(normal, 'shown');
    for (let n = 1; n <= 3; n++) {
      await box('maximize');
      await expect(full, `maximised, cycle ${n}`);
      await box('maximize');
      await expect(normal, `restored, cycle ${n}`);
    }
    await box('maximize');
    await expect(full, 'maximised before closing');
    await box('close');
    await game.windowShown(page, game.INSTRUCTIONS, false);
    await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
    await expect(full, 'shown again: maximised');
    await box('maximize');
    await expect(normal, 'restored after showing again');
    await box('maximize');
    await expect(full, 'maximised before minimising');
    await box('minimize');
    await game.windowShown(page, game.INSTRUCTIONS, false);
    await (await harness.until('the minimised window', () => page.$('.tray .minimized'))).click();
    await expect(full, 'back from the row: maximised');
    await box('maximize');
    await expect(normal, 'restored at last');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('zooming while the game runs keeps every window\'s pixels, reads no canvas back and logs no read-back warning',
  async () => {
    const page = await site.chrome.browser.newPage();
    try {
      const messages = [];
      page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
      page.on('pageerror', (e) => messages.push('exception: ' + e.message));
      // Every read back of the page's own script is counted; the test reads
      // through the original, from a copy made for reading.
      await page.evaluateOnNewDocument(() => {
        const original = CanvasRenderingContext2D.prototype.getImageData;
        window.psohonbaReadbacks = 0;
        CanvasRenderingContext2D.prototype.getImageData = function (...args) {
          window.psohonbaReadbacks++;
          return original.apply(this, args);
        };
        window.psohonbaRead = (src) => {
          const copy = document.createElement('canvas');
          copy.width = src.width;
          copy.height = src.height;
          const ctx = copy.getContext('2d', { willReadFrequently: true });
          ctx.drawImage(src, 0, 0);
          const d = original.call(ctx, 0, 0, copy.width, copy.height).data;
          const data = new Array(copy.width * copy.height);
          for (let i = 0; i < data.length; i++) data[i] = (d[4 * i] << 16) | (d[4 * i + 1] << 8) | d[4 * i + 2];
          return { width: copy.width, height: copy.height, data };
        };
      });
      await page.goto(site.server.url + '?clock=virtual');
      await harness.until('the welcome window', () => harness.windowNamed(page, game.WELCOME));
      // The zoom changes devicePixelRatio; the page takes the new scale at
      // the next repaint at the latest (the pot's, each second of the
      // virtual clock), keeping the pixels it does not repaint.
      let t = 0;
      for (const ratio of [2, 3, 2, 1, 2]) {
        await page.setViewport({ ...page.viewport(), deviceScaleFactor: ratio });
        t += 1000;
        await game.advance(page, t);
        const canvas = await harness.until(`the canvas at ratio ${ratio}`, async () => {
          const px = await page.evaluate(() =>
            psohonbaRead(document.querySelector('#desktop .form[aria-label="Vítejte ve frontě"] canvas')));
          return px.width === 358 * ratio && px;
        });
        game.assertSamePixels(canvas, game.reference('Form1', t), ratio, `the welcome window at ratio ${ratio}`);
      }
      assert.equal(await page.evaluate(() => window.psohonbaReadbacks), 0, 'canvas read backs of the page');
      assert.deepEqual(messages.filter((m) => /readback|willReadFrequently|exception|^error/i.test(m)), []);
    } finally {
      await page.close();
    }
  });
