// The page as a screen reader receives it, in Chromium: the accessibility
// tree of each state of the game over the DevTools protocol
// (Accessibility.getFullAXTree: roles, names, the focus, the live regions),
// the live texts as a chance is lost and as a hunt ends, a keyboard round
// trip with real focus, a press by assistive technology (a click with no
// pointer), and axe-core with no violation in every state. On the virtual
// clock, so that every state is reached exactly.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const harness = require('./harness.js');
const game = require('./game.js');
const a11y = require('./a11y.js');

const site = game.siteAndBrowsers(() => ({}));
async function open() {
  return game.openGame(await site.browser(1), site.server.url + '?clock=virtual');
}

// The accessibility tree of the game's windows, one line per node that a
// screen reader announces: role, name, and the marks "focused" and
// "live=polite"; indented under its window. A button's or a picture's own
// text node is left out (it is the name).
async function axTree(page) {
  const cdp = await page.createCDPSession();
  try {
    await cdp.send('Accessibility.enable');
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const prop = (n, name) => (n.properties || []).find((p) => p.name === name)?.value.value;
    const lines = [];
    const walk = (n, depth, inDialog, named) => {
      const role = n.role?.value;
      const name = n.name?.value || '';
      let shown = false;
      if (!n.ignored) {
        const dialog = role === 'dialog' || role === 'alertdialog';
        const live = prop(n, 'live');
        const leaf = role === 'StaticText' && !named && name.trim();
        const wanted = dialog || (inDialog && (['button', 'image', 'group'].includes(role) || leaf ||
          (live && role !== 'StaticText')));
        if (wanted) {
          let line = '  '.repeat(depth) + `${role} "${name}"`;
          if (prop(n, 'focused')) line += ' focused';
          if (live && role !== 'StaticText') line += ` live=${live}`;
          lines.push(line);
          shown = true;
        }
        inDialog = inDialog || dialog;
        named = named || ['button', 'image'].includes(role);
      }
      for (const c of n.childIds || []) {
        const child = byId.get(c);
        if (child && role !== 'InlineTextBox') walk(child, depth + (shown ? 1 : 0), inDialog, named);
      }
    };
    walk(nodes[0], 0, false, false);
    return lines;
  } finally {
    await cdp.detach();
  }
}

const WELCOME = [
  'dialog "Vítejte ve frontě"',
  '  StaticText "Psohonba"',
  '  StaticText "Připravte si žaludky"',
  '  StaticText "Začínáme!!!!"',
  '  StaticText "Verze 1.1"',
  '  button "DO TOHO!" focused',
  '  button "Konec"',
  '  button "Návod"',
];
// The welcome window behind another: the focus is in the active window.
const UNFOCUSED_WELCOME = WELCOME.map((l) => l.replace(' focused', ''));
// Chromium's tree leaves out a text's trailing blanks.
const INSTRUCTION_LINES = game.INSTRUCTION_LINES.map((l) => l.trimEnd());
const board = (message, chances, focus = 'Konec') => [
  'dialog "Obtížnost 1"',
  '  image "Park se psy"',
  `  generic "" live=polite`,
  ...(message ? [`    StaticText "${message}"`] : []),
  ...(chances ? ['  generic "" live=polite', `    StaticText "${chances}"`] : []),
  `  button "Konec"${focus === 'Konec' ? ' focused' : ''}`,
  `  button "Znovu"${focus === 'Znovu' ? ' focused' : ''}`,
];

// Each state: what a screen reader receives of the windows shown.
const TREES = {
  welcome: WELCOME,
  instructions: [
    ...UNFOCUSED_WELCOME,
    'dialog "Form6" focused',
    '  button "Minimalizovat"',
    '  button "Maximalizovat"',
    '  button "Zavřít"',
    '  group "Jak na to?"',
    ...INSTRUCTION_LINES.map((l) => `    StaticText "${l}"`),
  ],
  board: [...UNFOCUSED_WELCOME, ...board('', 'Šance: 10')],
  won: [...UNFOCUSED_WELCOME, ...board(a11y.WIN_MESSAGE, 'Šance: 8')],
  lost: [...UNFOCUSED_WELCOME, ...board(a11y.LOSS_MESSAGE, null)],
};

for (const [state, want] of Object.entries(TREES)) {
  test(`the accessibility tree in the state "${state}"`, async () => {
    const { page, errors } = await open();
    try {
      await a11y.STATES[state](page);
      // The tree follows the page a moment later.
      let got;
      await harness.until(`the tree of "${state}"`, async () => {
        got = await axTree(page);
        return JSON.stringify(got) === JSON.stringify(want);
      }, 10000).catch(() => assert.deepEqual(got, want));
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
}

test('the live regions: "Šance: 9" as the first chance is lost, the end message as the hunt is lost', async () => {
  const { page } = await open();
  try {
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    await game.windowShown(page, game.BOARD);
    await game.advance(page, 100);
    assert.deepEqual(await a11y.statusTexts(page), ['', 'Šance: 10']);
    // The live regions stay the same elements: a screen reader tells what
    // changes in them.
    await page.evaluate(() => { window.regions = [...document.querySelectorAll('[aria-live="polite"]')]; });
    const same = () => page.evaluate(() =>
      [...document.querySelectorAll('[aria-live="polite"]')].every((e, i) => e === window.regions[i]));
    let t = 100;
    while ((await a11y.statusTexts(page))[1] === 'Šance: 10') {
      t += 100;
      assert.ok(t <= 12400, 'no chance lost before the loss');
      await game.advance(page, t);
    }
    assert.deepEqual(await a11y.statusTexts(page), ['', 'Šance: 9'], `at ${t} ms`);
    assert.ok(await same(), 'the same live regions');
    await game.advance(page, 12400);
    // The chance label is hidden at the loss; the message label tells it.
    assert.deepEqual(await a11y.statusTexts(page), [a11y.LOSS_MESSAGE]);
    assert.ok(await page.evaluate(() => document.querySelector('[aria-live="polite"]') === window.regions[0]));
  } finally {
    await page.close();
  }
});

test('a keyboard round trip with real focus: Návod, its text, its close box, DO TOHO!', async () => {
  const { page, errors } = await open();
  try {
    const focused = () => page.evaluate(() => {
      const a = document.activeElement;
      return a.matches('.form') ? 'window ' + a.getAttribute('aria-label') : a.getAttribute('aria-label') || a.textContent;
    });
    assert.equal(await focused(), 'DO TOHO!');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Konec');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Návod');
    await page.keyboard.press('Enter');
    await game.windowShown(page, game.INSTRUCTIONS);
    await harness.until('the focus on the instructions', async () => (await focused()) === 'window Form6');
    const tree = await axTree(page);
    for (const line of INSTRUCTION_LINES) assert.ok(tree.includes(`    StaticText "${line}"`), line);
    // The title-bar boxes: Tab, Tab, Tab reaches the close box, Enter closes.
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Minimalizovat');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Maximalizovat');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Zavřít');
    await page.keyboard.press('Enter');
    await game.windowShown(page, game.INSTRUCTIONS, false);
    // Back on the welcome window, on Návod; Tab comes round to DO TOHO!.
    await harness.until('the focus back on Návod', async () => (await focused()) === 'Návod');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'DO TOHO!');
    await page.keyboard.press('Enter');
    await game.windowShown(page, game.BOARD);
    await harness.until('the focus on the board', async () => (await focused()) === 'Konec');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('a press by assistive technology (a click with no pointer) presses the game\'s button', async () => {
  const { page, errors } = await open();
  try {
    // A screen reader's press: the element's click(), detail 0.
    await page.evaluate(() => [...document.querySelectorAll('#desktop button')].find((b) => b.textContent === 'Návod').click());
    await game.windowShown(page, game.INSTRUCTIONS);
    await page.evaluate(() => document.querySelector('#desktop .box.close').click());
    await game.windowShown(page, game.INSTRUCTIONS, false);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test('axe-core finds no violation in any state', async () => {
  const { page } = await open();
  try {
    await a11y.axeEveryState({ page }, site.server.url + '?clock=virtual');
  } finally {
    await page.close();
  }
});
