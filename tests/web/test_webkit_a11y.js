// The page as assistive technology receives it in WebKitGTK (MiniBrowser
// through WebKitWebDriver, webdriver.js): WebDriver's computed role and
// label of each element of the shown windows in every state of the game
// (the windows, their title-bar boxes, the game's buttons, the picture, the
// groups and the live regions with their texts), and axe-core with no
// violation in every state. On the virtual clock.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const harness = require('./harness.js');
const game = require('./game.js');
const a11y = require('./a11y.js');
const e = require('./engines.js');
const { launchWebKit } = require('./webdriver.js');

const site = game.siteAndBrowsers(() => ({ scale: 1 }), { launch: launchWebKit, inject: e.RECORDER });

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

// Each element that a reader announces, in the order of the page: computed
// role and label (a text's own text), the focused one marked, a live region
// marked.
async function roles(page) {
  const s = page.session;
  const found = await s.cmd('POST', '/elements', { using: 'css selector', value:
    '#desktop .form:not([hidden]), #desktop .form:not([hidden]) .box, #desktop .form:not([hidden]) .mirror *' });
  const lines = [];
  for (const el of found) {
    const id = el[ELEMENT];
    const role = await s.cmd('GET', `/element/${id}/computedrole`);
    const label = await s.cmd('GET', `/element/${id}/computedlabel`);
    const [live, text, focused] = await page.evaluate((el) =>
      [el.getAttribute('aria-live'), el.textContent, document.activeElement === el], el);
    // A text without a role of its own is named by its text.
    let line = `${role} "${label || text}"`;
    if (focused) line += ' focused';
    if (live) line += ` live=${live}`;
    if (role) lines.push(line);
  }
  return lines;
}

const WELCOME = ['dialog "Vítejte ve frontě"', 'generic "Psohonba"', 'generic "Připravte si žaludky"',
  'generic "Začínáme!!!!"', 'generic "Verze 1.1"', 'button "DO TOHO!" focused', 'button "Konec"', 'button "Návod"'];
const UNFOCUSED_WELCOME = WELCOME.map((l) => l.replace(' focused', ''));
const board = (message, chances) => [
  'dialog "Obtížnost 1"', 'image "Park se psy"', `generic "${message}" live=polite`,
  ...(chances ? [`generic "${chances}" live=polite`] : []), 'button "Konec" focused', 'button "Znovu"',
];
const TREES = {
  welcome: WELCOME,
  instructions: [...UNFOCUSED_WELCOME, 'dialog "Form6" focused',
    'button "Minimalizovat"', 'button "Maximalizovat"', 'button "Zavřít"', 'group "Jak na to?"',
    ...game.INSTRUCTION_LINES.map((l) => `generic "${l}"`)],
  board: [...UNFOCUSED_WELCOME, ...board('', 'Šance: 10')],
  won: [...UNFOCUSED_WELCOME, ...board(a11y.WIN_MESSAGE, 'Šance: 8')],
  lost: [...UNFOCUSED_WELCOME, ...board(a11y.LOSS_MESSAGE, null)],
};

test('WebKit: the computed roles and labels of every state', async () => {
  const { page } = await site.launched(1);
  for (const [state, want] of Object.entries(TREES)) {
    await page.goto(site.server.url + '?clock=virtual');
    await game.windowShown(page, game.WELCOME);
    await a11y.STATES[state](page);
    let got;
    await harness.until(`the roles of "${state}"`, async () => {
      got = await roles(page);
      return JSON.stringify(got) === JSON.stringify(want);
    }, 10000).catch(() => assert.deepEqual(got, want, `the state "${state}"`));
    assert.deepEqual(await e.errorsOf(page), []);
  }
});

test('WebKit: axe-core finds no violation in any state', async () => {
  const { page } = await site.launched(1);
  await a11y.axeEveryState({ page }, site.server.url + '?clock=virtual');
});
