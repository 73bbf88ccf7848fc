// The screens players have, in headless Chromium at each screen's real
// pixel ratio: the table of screens, a browser for each ratio, a page opened
// on a screen (its size and kind emulated, the game on the virtual clock),
// points of a window's client area, and presses by touch or mouse. Used by
// test_screens.js and the edge tests (edges.js).
'use strict';

const assert = require('node:assert/strict');
const harness = require('./harness.js');
const game = require('./game.js');

// Phones upright and on their side, a tablet (touch screens), and laptops
// with a mouse.
const SCREENS = [
  { name: 'phone 360 x 640 at 2', width: 360, height: 640, dpr: 2, touch: true },
  { name: 'phone 390 x 844 at 3', width: 390, height: 844, dpr: 3, touch: true },
  { name: 'phone on its side 844 x 390 at 3', width: 844, height: 390, dpr: 3, touch: true },
  { name: 'tablet 768 x 1024 at 2', width: 768, height: 1024, dpr: 2, touch: true },
  { name: 'laptop 1280 x 800 at 1', width: 1280, height: 800, dpr: 1, touch: false },
  { name: 'laptop 1366 x 768 at 1.25', width: 1366, height: 768, dpr: 1.25, touch: false },
  { name: 'laptop 1366 x 768 at 1.5', width: 1366, height: 768, dpr: 1.5, touch: false },
];

// A browser for each pixel ratio, which it takes as a real screen's
// (emulating only the ratio would lay the page out in CSS pixels and
// enlarge the result, which no real screen does).
const site = game.siteAndBrowsers((dpr) => ({ scale: dpr, extraArgs: [`--force-device-scale-factor=${dpr}`] }));

// The screen's size and kind; the ratio stays the browser's own.
async function emulate(cdp, screen, width = screen.width, height = screen.height) {
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: 0, mobile: screen.touch,
    screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
}

// The game on the virtual clock on `screen`, its welcome window shown.
async function openScreen(screen) {
  const page = await (await site.browser(screen.dpr)).newPage();
  const errors = harness.watchErrors(page);
  const cdp = await page.createCDPSession();
  await emulate(cdp, screen);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: screen.touch, maxTouchPoints: 5 });
  await page.goto(site.server.url + '?clock=virtual');
  await game.windowShown(page, game.WELCOME);
  assert.equal(await page.evaluate(() => devicePixelRatio), screen.dpr, 'the browser\'s ratio');
  // The page's own record of every context menu it was asked for.
  await page.evaluate(() => {
    window.menus = [];
    addEventListener('contextmenu', (e) => window.menus.push(e.defaultPrevented));
  });
  return { page, cdp, errors };
}

function scaleOf(page) {
  return page.evaluate(() => ({ ...Desktop.scale }));
}

// The page's point (CSS pixels) of client pixel (x, y) of a window.
async function pointOf(page, caption, x, y) {
  const w = await harness.windowNamed(page, caption);
  if (!w) throw new Error(`no window ${caption}`);
  const unit = (await scaleOf(page)).unit;
  return [w.client.left + (x + 0.5) * unit, w.client.top + (y + 0.5) * unit];
}

// Touch points as [x, y] (numbered in order) or [x, y, id]; a touchEnd
// names the fingers lifted.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y, id], i) => ({ x, y, id: id ?? i, radiusX: 1, radiusY: 1, force: 1 })),
  });
}

// A tap (touch) or a click (mouse) at a page point.
async function press(ctx, screen, [x, y]) {
  if (screen.touch) {
    await touch(ctx.cdp, 'touchStart', [[x, y]]);
    await touch(ctx.cdp, 'touchEnd', []);
  } else {
    await ctx.page.mouse.click(x, y);
  }
}

module.exports = { SCREENS, site, emulate, openScreen, scaleOf, pointOf, touch, press };
