// What the accessibility tests of every engine share: the states of the game
// reached on the virtual clock (?clock=virtual) by the real pointer, and
// axe-core (pinned in package-lock.json) run in the page. Each works over a
// puppeteer page or the WebDriver page of webdriver.js (evaluate, mouse).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const harness = require('./harness.js');
const game = require('./game.js');

const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// The clicks of a hunt won by the pointer (as the headless WonHunt plays
// it): the board shown at 50 ms, eight catches, the win declared at 4.0 s
// with 10 - 2 + 8 = 16 points.
const WIN_CLICKS = [[200, 400, 110], [200, 400, 190], [300, 80, 40], [300, 130, 270], [1200, 420, 190],
  [1300, 130, 270], [1600, 80, 40], [2900, 80, 40]];
const WIN_MESSAGE = 'Výborně! Jste vhodným dodavatelem školní jídelny!16 b.!';
const LOSS_MESSAGE = 'Neujali jste se. Jako zásobovač tedy ne.';

// Each state, reached from a freshly loaded page at time 0.
const STATES = {
  welcome: async () => {},
  instructions: async (page) => {
    await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
    await game.windowShown(page, game.INSTRUCTIONS);
  },
  board: async (page) => {
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    await game.windowShown(page, game.BOARD);
    await game.advance(page, 2500);
  },
  won: async (page) => {
    await game.advance(page, 50);
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    await game.windowShown(page, game.BOARD);
    for (const [at, x, y] of WIN_CLICKS) {
      await game.advance(page, at);
      await harness.clickClient(page, game.BOARD, x, y);
    }
    await game.advance(page, 4000);
    await harness.until('the win', async () => (await statusTexts(page)).includes(WIN_MESSAGE));
  },
  lost: async (page) => {
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    await game.windowShown(page, game.BOARD);
    await game.advance(page, 12400);
    await harness.until('the loss', async () => (await statusTexts(page)).includes(LOSS_MESSAGE));
  },
};

// The texts of the page's polite live regions.
function statusTexts(page) {
  return page.evaluate(() => [...document.querySelectorAll('#desktop [aria-live="polite"]')].map((e) => e.textContent));
}

// axe-core's violations on the page as it stands, one line each (rule and
// the elements it found).
async function axeViolations(page) {
  // axe's source as one expression, which puppeteer and WebDriver alike run
  // in the page.
  if (!(await page.evaluate(() => typeof window.axe === 'object')))
    await page.evaluate(`(function () {\n${AXE}\n}).call(window)`);
  return page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

// Every state of the game, in a fresh page each: no violation of axe-core.
async function axeEveryState(d, url) {
  for (const [state, reach] of Object.entries(STATES)) {
    await d.page.goto(url);
    await game.windowShown(d.page, game.WELCOME);
    await reach(d.page);
    assert.deepEqual(await axeViolations(d.page), [], `axe-core in the state "${state}"`);
  }
}

module.exports = { STATES, WIN_MESSAGE, LOSS_MESSAGE, statusTexts, axeViolations, axeEveryState };
