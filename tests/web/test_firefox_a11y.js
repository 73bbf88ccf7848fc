// The page as assistive technology receives it in Firefox (Debian's Firefox
// ESR, headless, over WebDriver BiDi): axe-core finds no violation in any
// state of the game, and the focus is where the keyboard left it. On the
// virtual clock.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const harness = require('./harness.js');
const game = require('./game.js');
const a11y = require('./a11y.js');
const e = require('./engines.js');

const site = game.siteAndBrowsers(() => ({ scale: 1 }), { launch: harness.launchFirefox, inject: e.RECORDER });

test('Firefox: axe-core finds no violation in any state', async () => {
  const page = await (await site.browser(1)).newPage();
  try {
    await a11y.axeEveryState({ page }, site.server.url + '?clock=virtual');
    assert.deepEqual(await e.errorsOf(page), []);
  } finally {
    await page.close();
  }
});

test('Firefox: the focus is the game\'s focused button; Tab moves it through the game', async () => {
  const page = await (await site.browser(1)).newPage();
  try {
    await page.goto(site.server.url + '?clock=virtual');
    await game.windowShown(page, game.WELCOME);
    const focused = () => page.evaluate(() => document.activeElement.textContent);
    await harness.until('the focus on DO TOHO!', async () => (await focused()) === 'DO TOHO!');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Konec');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Návod');
  } finally {
    await page.close();
  }
});
