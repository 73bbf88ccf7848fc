// The page in Firefox (Debian's Firefox ESR, headless, over WebDriver BiDi):
// the site loads and plays, a game played through by the real pointer, the
// screen's pixels at device pixel ratios 1, 1.5 and 2 (the pref
// layout.css.devPixelsPerPx), the pointer's edge table at whole device
// pixels at each ratio Firefox takes, keys, the service worker and offline
// play, and a phone's touch screen (touch actions over BiDi, a coarse
// primary pointer).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const harness = require('./harness.js');
const game = require('./game.js');
const e = require('./engines.js');

// A browser for each pixel ratio, and one for the phone.
const PHONE = { scale: 2, width: 360, height: 640, touch: true };
const site = game.siteAndBrowsers((key) => (key === 'phone' ? PHONE : { scale: key }),
  { launch: harness.launchFirefox, inject: e.RECORDER });

// A driver of engines.js over a new page of the browser for `ratio`.
async function open(ratio = 1) {
  const page = await (await site.browser(ratio)).newPage();
  return {
    page,
    key: async (name, shift) => {
      if (shift) await page.keyboard.down('Shift');
      await page.keyboard.press(name);
      if (shift) await page.keyboard.up('Shift');
    },
    screen: async () => harness.parsePng(Buffer.from(await page.screenshot({ type: 'png' }))),
    reload: () => page.reload(),
  };
}

async function withPage(ratio, body) {
  const d = await open(ratio);
  try {
    await body(d);
  } finally {
    await d.page.close();
  }
}

test('Firefox: the site loads, its first frame shows, the pot moves, no error', () =>
  withPage(1, (d) => e.loads(d, site.server.url)));

test('Firefox: a game played through by the real pointer', () =>
  withPage(1, (d) => e.playThrough(d, site.server.url + '?clock=virtual')));

for (const ratio of [1, 1.5, 2])
  test(`Firefox at ratio ${ratio}: the client areas' screen pixels are the native layer's`, () =>
    withPage(ratio, (d) => e.screenPixels(d, site.server.url + '?clock=virtual', ratio)));

for (const ratio of [1, 1.25, 1.5, 2, 3])
  test(`Firefox at ratio ${ratio}: the pointer's edge table at whole device pixels`, () =>
    withPage(ratio, (d) => e.edgeTable(d, site.server.url + '?clock=virtual')));

test('Firefox: Tab, Shift+Tab, Space and Enter move the focus and press; the page keeps the keyboard', () =>
  withPage(1, (d) => e.keys(d, site.server.url + '?clock=virtual')));

test('Firefox: no timer wake-up comes before its tick is due by the page\'s clock', () =>
  withPage(1, (d) => e.wakeups(d)));

test('Firefox: the service worker controls the page after a reload; with the server stopped a reload plays', () =>
  withPage(1, (d) => e.offline(d)));

// A phone upright, 360 x 640 at ratio 2, with a coarse primary pointer:
// touch actions over BiDi (puppeteer's touchscreen sends an angle that this
// Firefox refuses).
test('Firefox on a phone 360 x 640 at 2: taps on Návod, DO TOHO! and a runner; a long press shows no menu', async () => {
  const screen = { width: 360, height: 640, dpr: 2 };
  const page = await (await site.browser('phone')).newPage();
  try {
    const context = page.mainFrame().browsingContext;
    const touch = (x, y, holdMs = 0) => context.performActions([{ type: 'pointer', id: 'finger',
      parameters: { pointerType: 'touch' }, actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y) }, { type: 'pointerDown', button: 0 },
        ...(holdMs ? [{ type: 'pause', duration: holdMs }] : []), { type: 'pointerUp', button: 0 }] }]);
    const pointOf = async (caption, x, y) => {
      const w = await harness.windowNamed(page, caption);
      const unit = await page.evaluate(() => Desktop.scale.unit);
      return [w.client.left + (x + 0.5) * unit, w.client.top + (y + 0.5) * unit];
    };
    await page.goto(site.server.url + '?clock=virtual');
    await game.windowShown(page, game.WELCOME);
    await page.evaluate(() => {
      window.menus = [];
      addEventListener('contextmenu', (ev) => window.menus.push(ev.defaultPrevented));
    });
    const s = await page.evaluate(() => ({ ...Desktop.scale, w: innerWidth, h: innerHeight }));
    assert.deepEqual([s.coarse, s.w, s.h, s.dpr], [true, screen.width, screen.height, screen.dpr], 'a phone\'s screen');
    const f = Math.min(screen.width / 488, screen.height / 391);
    assert.ok(s.unit <= f + 1e-9 && s.unit >= 0.75 * f, `unit ${s.unit} within [3/4 f, f], f ${f}`);
    // A long press on the caption: no menu, nothing selected. Firefox sends
    // no menu for a long press of the protocol's touch (a plain page shows
    // none either), so what a phone's browser sends there is sent too: the
    // page refuses each.
    const caption = await e.middleOf(page, game.WELCOME, '.caption');
    await touch(...caption, 1200);
    assert.ok((await page.evaluate(() => window.menus)).every((prevented) => prevented), 'a context menu allowed');
    assert.equal(await page.evaluate(() => String(getSelection())), '', 'text selected');
    assert.deepEqual(await page.evaluate(([x, y]) => ['contextmenu', 'selectstart', 'dragstart'].map((type) => {
      const ev = new MouseEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y });
      document.elementFromPoint(x, y).dispatchEvent(ev);
      return ev.defaultPrevented;
    }), caption), [true, true, true], 'context menu, selection, drag refused');
    await touch(...(await pointOf(game.WELCOME, ...game.NAVOD)));
    await game.windowShown(page, game.INSTRUCTIONS);
    await touch(...(await e.middleOf(page, game.INSTRUCTIONS, '.box.close')));
    await game.windowShown(page, game.INSTRUCTIONS, false);
    await touch(...(await pointOf(game.WELCOME, ...game.DO_TOHO)));
    await game.windowShown(page, game.BOARD);
    await game.advance(page, 150);
    await touch(...(await pointOf(game.BOARD, ...game.LANE3_RUNNER_AT_150)));
    await game.advance(page, 200);
    game.assertSamePixels(await harness.canvasPixels(page, game.BOARD), game.reference('Form2', 200,
      [[0, 'Form1', ...game.DO_TOHO], [150, 'Form2', ...game.LANE3_RUNNER_AT_150]]), s.backing, 'the board after the catch');
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1],
      'the page neither scrolled nor zoomed');
    assert.deepEqual(await e.errorsOf(page), []);
  } finally {
    await page.close();
  }
});
