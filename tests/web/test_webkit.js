// The page in WebKitGTK (Debian's MiniBrowser in automation mode, driven by
// WebKitWebDriver under an Xvfb of the test's own, through the tests' own
// WebDriver client, webdriver.js): the site loads and plays, a game played
// through by the real pointer, the screen's pixels at device pixel ratios 1
// and 2 (GDK_SCALE), the pointer's edge table, keys (Shift+Tab included,
// which WebKitGTK names "Unidentified"), the service worker and offline play.
// WebKitGTK takes whole GDK scales only and emulates no touch screen: those
// steps are said to be left out.
'use strict';

const { test } = require('node:test');
const harness = require('./harness.js');
const game = require('./game.js');
const e = require('./engines.js');
const { launchWebKit } = require('./webdriver.js');

const site = game.siteAndBrowsers((scale) => ({ scale }), { launch: launchWebKit, inject: e.RECORDER });
async function open(scale = 1) {
  const { page } = await site.launched(scale);
  return {
    page,
    key: (name, shift = false) => page.keyboard.press(name, { shift }),
    screen: async () => harness.parsePng(await page.screenshot()),
    reload: () => page.reload(),
  };
}

test('WebKit: the site loads, its first frame shows, the pot moves, no error', async () =>
  e.loads(await open(1), site.server.url));

test('WebKit: a game played through by the real pointer', async () =>
  e.playThrough(await open(1), site.server.url + '?clock=virtual'));

for (const ratio of [1, 2])
  test(`WebKit at ratio ${ratio}: the client areas' screen pixels are the native layer's`, async () =>
    e.screenPixels(await open(ratio), site.server.url + '?clock=virtual', ratio));

for (const ratio of [1, 2])
  test(`WebKit at ratio ${ratio}: the pointer's edge table at whole device pixels`, async () =>
    e.edgeTable(await open(ratio), site.server.url + '?clock=virtual'));

test('WebKit: Tab, Shift+Tab, Space and Enter move the focus and press; the page keeps the keyboard', async () =>
  e.keys(await open(1), site.server.url + '?clock=virtual'));

test('WebKit: no timer wake-up comes before its tick is due by the page\'s clock', async () =>
  e.wakeups(await open(1)));

test('WebKit: the service worker controls the page after a reload; with the server stopped a reload plays', async () =>
  e.offline(await open(1)));

test('WebKit: what this engine cannot be set to', (t) => {
  t.diagnostic('left out in WebKitGTK: ratio 1.5 and the other fractional ratios (GDK_SCALE takes whole numbers ' +
    'only), and touch (WebKitGTK emulates no touch screen and WebKitWebDriver sends no touch actions)');
  console.log('WebKit: not tested here: fractional pixel ratios (GDK_SCALE is whole only); touch (no emulation)');
});
