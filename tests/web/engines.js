// What the tests of the other browser engines (Firefox, WebKitGTK) do in
// each: the steps of a player, written once over a driver `d`:
//   d.page      a puppeteer page, or the WebDriver page of webdriver.js (the
//               calls harness.js uses: evaluate, mouse)
//   d.key(name, shift)   a key pressed (and released)
//   d.screen()  the viewport's screen pixels (device pixels) as harness.parsePng
//               gives them
// The page's errors come from a recorder that the tests' server puts into
// the page (WebDriver shows no console), read with errorsOf.
'use strict';

const assert = require('node:assert/strict');
const harness = require('./harness.js');
const game = require('./game.js');

// Records the page's uncaught exceptions, rejections and console errors in
// window.psohonbaErrors, before any script of the page runs.
const RECORDER = `<script>
window.psohonbaErrors = [];
addEventListener('error', (e) => psohonbaErrors.push('exception: ' + e.message));
addEventListener('unhandledrejection', (e) => psohonbaErrors.push('rejection: ' + e.reason));
(() => { const original = console.error; console.error = function (...a) { psohonbaErrors.push('console: ' + a.join(' ')); return original.apply(this, a); }; })();
</script>`;

function errorsOf(page) {
  return page.evaluate(() => window.psohonbaErrors || ['no error recorder in the page']);
}

// The middle of an element of a window (CSS pixels of the page).
function middleOf(page, caption, selector) {
  return page.evaluate((caption, selector) => {
    const w = [...document.querySelectorAll('#desktop .form, #desktop .ended')].find(
      (e) => e.getAttribute('aria-label') === caption);
    const r = (selector ? w.querySelector(selector) : w).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }, caption, selector);
}

async function clickAt(page, [x, y], options) {
  await page.mouse.click(x, y, options);
}

// The site served with the recorder: loads, shows the welcome window's
// first frame, the pot moves, no error.
async function loads(d, url) {
  const { page } = d;
  await page.goto(url);
  // The browser's first page: on a loaded machine it takes a while.
  await harness.until('the first painted frame', () => page.evaluate(() => typeof Desktop === 'object' && Desktop.firstFrameAt),
    90000);
  const first = await harness.canvasPixels(page, game.WELCOME);
  await harness.until('the pot to move', async () => !game.samePixels(first, await harness.canvasPixels(page, game.WELCOME)), 90000);
  assert.deepEqual(await errorsOf(page), []);
}

// A game played through on the virtual clock (url ends in ?clock=virtual)
// by the real pointer, at unit 1.
async function playThrough(d, url) {
  const { page } = d;
  await page.goto(url);
  await game.windowShown(page, game.WELCOME);
  const [pw, ph] = await page.evaluate(() => [innerWidth, innerHeight]);
  const normal = [190, 112, 357, 291];
  // Návod; the instructions dragged by the title bar, resized by the corner.
  await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
  let w = await game.instructionsAt(page, normal, 'the instructions shown');
  await page.mouse.move(w.left + 100, w.top + 12);
  await page.mouse.down();
  await page.mouse.move(w.left + 115, w.top + 26, { steps: 2 });
  await page.mouse.move(w.left + 130, w.top + 40, { steps: 2 });
  await page.mouse.up();
  const moved = [220, 140, 357, 291];
  w = await game.instructionsAt(page, moved, 'the instructions moved');
  await page.mouse.move(w.left + w.width - 2, w.top + w.height - 2);
  await page.mouse.down();
  await page.mouse.move(w.left + w.width + 28, w.top + w.height + 18, { steps: 2 });
  await page.mouse.move(w.left + w.width + 58, w.top + w.height + 38, { steps: 2 });
  await page.mouse.up();
  const sized = [220, 140, 417, 331];
  await game.instructionsAt(page, sized, 'the instructions resized');
  // Minimised to the row and back.
  await clickAt(page, await middleOf(page, game.INSTRUCTIONS, '.box.minimize'));
  await game.windowShown(page, game.INSTRUCTIONS, false);
  await harness.until('the minimised window', () => page.evaluate(() => !!document.querySelector('.tray .minimized')));
  await clickAt(page, await page.evaluate(() => {
    const r = document.querySelector('.tray .minimized').getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }));
  await game.instructionsAt(page, sized, 'the instructions restored from the row');
  // Maximised by its box and back, then by a double click on its title bar
  // and back.
  const full = [0, 0, pw, ph];
  await clickAt(page, await middleOf(page, game.INSTRUCTIONS, '.box.maximize'));
  await game.instructionsAt(page, full, 'maximised by the box');
  await clickAt(page, await middleOf(page, game.INSTRUCTIONS, '.box.maximize'));
  await game.instructionsAt(page, sized, 'restored by the box');
  await clickAt(page, await middleOf(page, game.INSTRUCTIONS, '.caption'), { count: 2 });
  await game.instructionsAt(page, full, 'maximised by a double click on the title bar');
  await clickAt(page, await middleOf(page, game.INSTRUCTIONS, '.caption'), { count: 2 });
  await game.instructionsAt(page, sized, 'restored by a double click on the title bar');
  await clickAt(page, await middleOf(page, game.INSTRUCTIONS, '.box.close'));
  await game.windowShown(page, game.INSTRUCTIONS, false);

  // DO TOHO!, a runner caught in its zone (the tally icon), Znovu.
  await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
  await game.windowShown(page, game.BOARD);
  const clicks = [[0, 'Form1', ...game.DO_TOHO]];
  await game.advance(page, 150);
  await harness.clickClient(page, game.BOARD, ...LANE3_RUNNER_AT_150);
  clicks.push([150, 'Form2', ...LANE3_RUNNER_AT_150]);
  await game.advance(page, 200);
  game.assertSamePixels(await harness.canvasPixels(page, game.BOARD), game.reference('Form2', 200, clicks), 1, 'the board after the catch');
  await game.advance(page, 300);
  await harness.clickClient(page, game.BOARD, ...game.ZNOVU);
  clicks.push([300, 'Form2', ...game.ZNOVU]);
  await game.advance(page, 350);
  game.assertSamePixels(await harness.canvasPixels(page, game.BOARD), game.reference('Form2', 350, clicks), 1, 'the board after Znovu');
  // Konec on the board, Konec on the welcome window, Hrát znovu.
  await harness.clickClient(page, game.BOARD, ...game.BOARD_KONEC);
  await game.windowShown(page, game.BOARD, false);
  await harness.clickClient(page, game.WELCOME, ...game.KONEC);
  await harness.until('the end', () => page.evaluate(() => document.body.innerText.includes('Hra skončila.')));
  assert.deepEqual(await harness.windows(page), []);
  await clickAt(page, await page.evaluate(() => {
    const b = [...document.querySelectorAll('button')].find((e) => e.textContent === 'Hrát znovu');
    const r = b.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }));
  await game.windowShown(page, game.WELCOME);
  assert.deepEqual((await harness.windows(page)).map((x) => x.caption), [game.WELCOME]);
  assert.deepEqual(await errorsOf(page), []);
}

// The screen's pixels of a window's client area, cut from the viewport's
// screen pixels at whole device pixels.
async function screenOf(d, caption) {
  const w = await harness.windowNamed(d.page, caption);
  const dpr = await d.page.evaluate(() => devicePixelRatio);
  const shot = await d.screen();
  const x0 = Math.round(w.client.left * dpr), y0 = Math.round(w.client.top * dpr);
  const width = Math.round((w.client.left + w.client.width) * dpr) - x0;
  const height = Math.round((w.client.top + w.client.height) * dpr) - y0;
  const data = new Array(width * height);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) data[y * width + x] = shot.data[(y0 + y) * shot.width + x0 + x];
  return { width, height, data };
}

// Waits until the screen shows a window's canvas as painted (the engine
// puts a new frame on the screen a moment after the page drew it), then
// compares it with `ref` enlarged k times.
async function onScreen(d, caption, ref, k, what) {
  let last = null;
  await harness.until(`${what} on the screen`, async () => {
    last = await screenOf(d, caption);
    return game.samePixels(last, ref, k);
  }, 10000).catch(() => {});
  game.assertSamePixels(last, ref, k, what);
}

// The welcome window and the board on the screen: the native layer's pixels,
// each a k x k block of device pixels.
async function screenPixels(d, url, ratio) {
  const { page } = d;
  await page.goto(url);
  await game.windowShown(page, game.WELCOME);
  const s = await page.evaluate(() => ({ ...Desktop.scale }));
  assert.deepEqual([s.mode, s.k], ['k', Math.max(1, Math.round(ratio))], `the scale at ratio ${ratio}`);
  await onScreen(d, game.WELCOME, game.reference('Form1', 0), s.k, `the welcome window at ratio ${ratio}`);
  await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
  await game.windowShown(page, game.BOARD);
  await game.advance(page, 100);
  await onScreen(d, game.BOARD, game.reference('Form2', 100, [[0, 'Form1', ...game.DO_TOHO]]), s.k, `the board at ratio ${ratio}`);
  assert.deepEqual(await errorsOf(page), []);
}

// Keys: Tab, Shift+Tab, Space and Enter move the focus and press the focused
// button; the page keeps the keyboard (nothing of the page takes the focus,
// the page does not scroll).
async function keys(d, url) {
  const { page } = d;
  await page.goto(url);
  await game.windowShown(page, game.WELCOME);
  const kept = async (what) => assert.deepEqual(await page.evaluate(() =>
    [document.hasFocus(), document.activeElement === document.body, scrollX, scrollY]), [true, true, 0, 0],
  `${what}: the page keeps the keyboard`);
  // DO TOHO! has the focus; Tab twice reaches Návod, Space presses it.
  await d.key('Tab');
  await d.key('Tab');
  await d.key(' ');
  await game.windowShown(page, game.INSTRUCTIONS);
  await kept('Tab, Space');
  // Back on the welcome window (the focus still on Návod): Shift+Tab twice
  // goes back round to DO TOHO!, and Enter presses it.
  await harness.clickClient(page, game.WELCOME, 340, 20);
  await harness.until('the welcome window active', async () => (await harness.windowNamed(page, game.WELCOME)).active);
  await d.key('Tab', true);
  await kept('Shift+Tab');
  await d.key('Tab', true);
  await kept('Shift+Tab again');
  await d.key('Enter');
  await game.windowShown(page, game.BOARD);
  // The board's focus starts on Konec; Shift+Tab goes back round to Znovu,
  // and Enter restarts the hunt, as a click on Znovu would.
  await game.advance(page, 2000);
  await d.key('Tab', true);
  await d.key('Enter');
  await game.advance(page, 2100);
  game.assertSamePixels(await harness.canvasPixels(page, game.BOARD),
    game.reference('Form2', 2100, [[0, 'Form1', ...game.DO_TOHO], [2000, 'Form2', ...game.ZNOVU]]), 1, 'after the restart by keys');
  await kept('Shift+Tab, Enter');
  assert.deepEqual(await errorsOf(page), []);
}

// Installable and offline: the service worker controls the page after a
// reload; with the server (the site's own, stopped here) gone a reload plays.
async function offline(d) {
  const server = await harness.serve(game.SITE, { inject: RECORDER });
  try {
    await offlineOn(d, server);
  } finally {
    await server.close();
  }
}
async function offlineOn(d, server) {
  const { page } = d;
  await page.goto(server.url);
  await game.windowShown(page, game.WELCOME);
  await harness.until('the service worker active', () => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && r.active.state === 'activated');
  }));
  await d.reload();
  await game.windowShown(page, game.WELCOME);
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'controlled after a reload');
  await server.close();
  await d.reload();
  await game.windowShown(page, game.WELCOME);
  const first = await harness.canvasPixels(page, game.WELCOME);
  await harness.until('the pot to move offline', async () => !game.samePixels(first, await harness.canvasPixels(page, game.WELCOME)));
  await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
  await game.windowShown(page, game.BOARD);
  assert.deepEqual(await errorsOf(page), []);
}

// The pointer edge table at whole device pixels: for each edge of "DO TOHO!"
// (its box on the welcome window) and of the runner of lane 3 at 150 ms of
// the first hunt (its box on the board, where the native layer catches it),
// a press at the last device pixel inside is a press on it and one at the
// first device pixel outside is not. The pointer goes to whole CSS pixels
// (Firefox and WebDriver take no fractions), so of those the nearest to
// each edge are taken.
const { DO_TOHO_BOX, RUNNER_AT, RUNNER_BOX, LANE3_RUNNER_AT_150 } = game;

// Where a window's client area shows on the screen, and the CSS positions
// of the pointer at whole device pixels near its game pixels.
async function pointerMap(d, caption, ref) {
  const { page } = d;
  const { dpr, k } = await page.evaluate(() => ({ dpr: devicePixelRatio, k: Desktop.scale.backing }));
  // The device pixel where the engine put the canvas's first pixel: found on
  // the screen, near the client area's rectangle (engines snap a fractional
  // place to device pixels each their own way). The engine puts the frame on
  // the screen a moment after the page drew it, so the window's place and the
  // screen are read again until the window shows there.
  let estimate = null;
  const find = async () => {
    const w = await harness.windowNamed(page, caption);
    estimate = [Math.round(w.client.left * dpr), Math.round(w.client.top * dpr)];
    const shot = await d.screen();
    for (let dy = -2; dy <= 2; dy++)
      for (let dx = -2; dx <= 2; dx++) {
        const [ox, oy] = [estimate[0] + dx, estimate[1] + dy];
        let same = true;
        for (let y = 0; y < ref.height * k && same; y += 3)
          for (let x = 0; x < ref.width * k && same; x += 3)
            same = shot.data[(oy + y) * shot.width + ox + x] === ref.data[Math.floor(y / k) * ref.width + Math.floor(x / k)];
        if (same) return [ox, oy];
      }
    return null;
  };
  const origin = await harness.until(`${caption} on the screen`, find, 10000).catch(() => null);
  assert.ok(origin, `${caption}: its pixels on the screen near device pixel ${estimate}`);
  // The game pixel under CSS position v along axis a: the engine puts the
  // pointer on the nearest device pixel (a position halfway between two is
  // left out, as either may be taken).
  const clear = (v) => Math.abs(v * dpr - Math.floor(v * dpr) - 0.5) > 1e-9;
  const gameAt = (a, v) => Math.floor((Math.round(v * dpr) - origin[a]) / k);
  const cssOf = (a, g) => Math.floor((origin[a] + (g + 0.5) * k) / dpr);
  // The nearest clear CSS positions at game pixel g or past it, and before.
  const near = (a, g) => {
    const vs = [];
    for (let v = cssOf(a, g) - 6; v <= cssOf(a, g) + 6; v++) if (clear(v)) vs.push(v);
    return [Math.min(...vs.filter((v) => gameAt(a, v) >= g)), Math.max(...vs.filter((v) => gameAt(a, v) < g))];
  };
  // The presses at a box's edges: [name, [x, y] CSS, [x, y] game, inside].
  const presses = (box) => {
    const out = [];
    const middle = [cssOf(0, Math.floor((box.left + box.right) / 2)), cssOf(1, Math.floor((box.top + box.bottom) / 2))];
    for (const [a, lo, hi] of [[0, box.left, box.right], [1, box.top, box.bottom]]) {
      const name = a ? ['top', 'bottom'] : ['left', 'right'];
      const [loIn, loOut] = near(a, lo), [hiOut, hiIn] = near(a, hi);
      for (const [what, v, inside] of [[`${name[0]} edge, first pixel inside`, loIn, true],
        [`${name[0]} edge, last pixel before`, loOut, false], [`${name[1]} edge, last pixel inside`, hiIn, true],
        [`${name[1]} edge, first pixel beyond`, hiOut, false]]) {
        const css = a ? [middle[0], v] : [v, middle[1]];
        out.push([what, css, [gameAt(0, css[0]), gameAt(1, css[1])], inside]);
      }
    }
    return out;
  };
  return { dpr, k, presses };
}

async function edgeTable(d, url) {
  const { page } = d;
  await page.goto(url);
  await game.windowShown(page, game.WELCOME);
  const { dpr, k, presses } = await pointerMap(d, game.WELCOME, game.reference('Form1', 0));
  // Each release counted once the page's own handlers have run (the
  // program shows the board within the release's handler).
  await page.evaluate(() => {
    window.psohonbaReleases = 0;
    addEventListener('pointerup', () => window.psohonbaReleases++);
  });
  const wrong = [];
  for (const [name, [x, y], game, hit] of presses(DO_TOHO_BOX)) {
    const n = await page.evaluate(() => window.psohonbaReleases);
    await page.mouse.click(x, y);
    await harness.until('the release handled', () => page.evaluate((n) => window.psohonbaReleases > n, n));
    const shown = !!(await harness.windowNamed(page, game.BOARD));
    if (shown !== hit) wrong.push(`DO TOHO!, ${name}: CSS (${x}, ${y}), game pixel ${game}, board ${shown ? 'shown' : 'not shown'}`);
    if (shown) {
      await harness.clickClient(page, game.BOARD, ...game.BOARD_KONEC);
      await game.windowShown(page, game.BOARD, false);
    }
  }
  assert.deepEqual(wrong, [], `at ratio ${dpr} (k ${k})`);
  assert.deepEqual(await errorsOf(page), []);

  // The runner, pressed at 150 ms and looked at 200 ms later: the presses
  // beyond its edges on one page (none catches it), each press inside on a
  // page of its own (a catch hides it); the board then holds the native
  // layer's pixels for presses at those game pixels, which catch it inside
  // and not beyond.
  const start = [[0, 'Form1', ...game.DO_TOHO]];
  const none = game.reference('Form2', 200, start);
  let table = null;
  const hunt = async (which) => {
    await page.goto(url);
    await game.windowShown(page, game.WELCOME);
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    await game.windowShown(page, game.BOARD);
    await game.advance(page, RUNNER_AT);
    if (!table) table = (await pointerMap(d, game.BOARD, game.reference('Form2', RUNNER_AT, start))).presses(RUNNER_BOX);
    const chosen = table.filter(which);
    const clicks = [...start];
    for (const [, [x, y], game] of chosen) {
      await page.mouse.click(x, y);
      clicks.push([RUNNER_AT, 'Form2', ...game]);
    }
    await game.advance(page, 200);
    const ref = game.reference('Form2', 200, clicks);
    assert.equal(game.samePixels(ref, none), !chosen[0][3], `the native layer: ${chosen.map((p) => p[0])} at game pixels ` +
      `${chosen.map((p) => p[2])} ${chosen[0][3] ? 'catch' : 'miss'} the runner`);
    game.assertSamePixels(await harness.canvasPixels(page, game.BOARD), ref, k, `the runner at ratio ${dpr}, ` +
      chosen.map(([name, css]) => `${name} (CSS ${css})`).join(', '));
    assert.deepEqual(await errorsOf(page), []);
  };
  await hunt((p) => !p[3]);
  for (let i = 0; i < 8; i++) if (table[i][3]) await hunt((p) => p === table[i]);
}

// The page's wake-ups on the real clock with the board's lanes running
// (served by a server of its own with window.psohonbaWakes made before the
// page's scripts): none comes before its tick is due by the page's own
// clock, which in Firefox steps by whole milliseconds.
async function wakeups(d, count = 300) {
  const server = await harness.serve(game.SITE, { inject: RECORDER + '<script>window.psohonbaWakes = [];</script>' });
  try {
    await wakeupsAt(d, server.url, count);
  } finally {
    await server.close();
  }
}
async function wakeupsAt(d, url, count) {
  const { page } = d;
  await page.goto(url);
  await game.windowShown(page, game.WELCOME);
  await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
  await game.windowShown(page, game.BOARD);
  await harness.clickClient(page, game.BOARD, ...game.ZNOVU);
  // A new hunt each time the last one is over (only the pot's timer left).
  const wakes = await harness.until(`${count} wake-ups`, async () => {
    const [all, running] = await page.evaluate(() => [window.psohonbaWakes, Module._psohonba_running_timers()]);
    if (all.length < count && running < 3) await harness.clickClient(page, game.BOARD, ...game.ZNOVU);
    return all.length >= count && all;
  }, 180000);
  const early = wakes.filter(([due, now]) => now < due);
  assert.deepEqual(early.slice(0, 5), [], `${early.length} of ${wakes.length} wake-ups before their due time ` +
    '([due, woke, ticks] in microseconds)');
  assert.deepEqual(await errorsOf(page), []);
}

module.exports = { wakeups, edgeTable, RECORDER, errorsOf, loads, playThrough, screenPixels, keys, offline, middleOf };
