// The page on a virtual clock (?clock=virtual: the time moves only when the
// test says so), so that its canvases can be compared pixel for pixel with
// what the native layer renders for the same moment: the welcome window, the
// board through a hunt, at device scales 1 and 2; then pointer shapes, keys,
// a release outside the window, and failures reported in the message box.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const harness = require('./harness.js');
const game = require('./game.js');

const site = game.siteAndBrowsers((scale) => ({ scale }));

async function openVirtual(scale = 1, query = '') {
  return game.openGame(await site.browser(scale), site.server.url + '?clock=virtual' + query);
}

const { LANE3_RUNNER_AT_150 } = game;

// Each step: the virtual time, the page's clicks at it (on the page and in
// the reference alike), and the windows whose pixels are compared then.
const TIMELINES = [
  {
    name: 'the welcome window: the pot closed, then open, then closed',
    steps: [
      { t: 0, compare: ['Form1'] },
      { t: 1000, compare: ['Form1'] },
      { t: 2500, compare: ['Form1'] },
    ],
  },
  {
    name: 'the board: its first hunt, a catch in lane 3 and its tally icon, left alone until it is lost at 12.4 s, then Znovu',
    steps: [
      { t: 0, click: ['Form1', ...game.DO_TOHO], compare: ['Form2'] },
      { t: 150, click: ['Form2', ...LANE3_RUNNER_AT_150], compare: ['Form2'] },  // the catch marker
      { t: 200, compare: ['Form2'] },  // the first tally icon
      { t: 2350, compare: ['Form1', 'Form2'] },
      { t: 12399, compare: ['Form2'] },
      { t: 12400, compare: ['Form2'], lost: true },  // the end picture, the loss message on red
      { t: 12400, click: ['Form2', ...game.ZNOVU] },
      { t: 12500, compare: ['Form2'] },
    ],
  },
];
const CAPTIONS = { Form1: game.WELCOME, Form2: game.BOARD };

for (const scale of [1, 2]) {
  for (const timeline of TIMELINES) {
    test(`scale ${scale}: ${timeline.name}: the canvas holds exactly the native layer's pixels`, async () => {
      const { page, errors } = await openVirtual(scale);
      try {
        const clicks = [];
        let lastLost = null;
        for (const step of timeline.steps) {
          await game.advance(page, step.t);
          if (step.click) {
            clicks.push([step.t, ...step.click]);
            await harness.clickClient(page, CAPTIONS[step.click[0]], step.click[1], step.click[2]);
          }
          for (const form of step.compare || []) {
            const ref = game.reference(form, step.t, clicks);
            const what = `${form} at ${step.t} ms`;
            // The page repaints within the event that changed it; the poll
            // only waits for a window that has just been shown.
            await game.windowShown(page, CAPTIONS[form]);
            game.assertSamePixels(await harness.canvasPixels(page, CAPTIONS[form]), ref, scale, what);
            if (form === 'Form2') lastLost = lossShown(ref);
            if (step.lost !== undefined) assert.equal(lastLost, step.lost, `${what}: the loss shown`);
          }
          if (step.t === 12399) assert.equal(lastLost, false, 'not lost at 12399 ms');
        }
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }
}

// The loss as the board shows it: its message on red along the bottom.
function lossShown(board) {
  let red = 0;
  for (let y = 336; y < 364; y++) for (let x = 8; x < 300; x++) red += board.data[y * board.width + x] === 0xff0000;
  return red > 1000;
}

test('pointer shapes: a cross over a runner, a hand over a button, the arrow on the backdrop', async () => {
  const { page } = await openVirtual();
  try {
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    const b = await game.windowShown(page, game.BOARD);
    await game.advance(page, 150);
    const cursorAt = (x, y) => page.evaluate((x, y) => getComputedStyle(document.elementFromPoint(x, y)).cursor, x, y);
    const cases = [
      ['a runner', b.client.left + LANE3_RUNNER_AT_150[0], b.client.top + LANE3_RUNNER_AT_150[1], 'crosshair'],
      ['the Znovu button', b.client.left + game.ZNOVU[0], b.client.top + game.ZNOVU[1], 'pointer'],
      ['the bare board', b.client.left + 300, b.client.top + 320, 'default'],
      ['the backdrop', 900, 700, 'auto'],
    ];
    for (const [what, x, y, want] of cases) {
      await page.mouse.move(x, y);
      await harness.until(`the pointer over ${what} to be ${want}`, async () => (await cursorAt(x, y)) === want);
    }
  } finally {
    await page.close();
  }
});

test('keys act in the game, not on the page: Tab moves the focus, Space and Enter press', async () => {
  const { page } = await openVirtual();
  try {
    const focusOnBody = () => page.evaluate(() => document.activeElement === document.body);
    // DO TOHO! has the focus; Tab twice reaches Návod, Space presses it.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    await game.windowShown(page, game.INSTRUCTIONS);
    assert.ok(await focusOnBody(), 'the page keeps the keyboard');
    // Back on the welcome window: Tab comes round to DO TOHO!, Enter presses it.
    await harness.clickClient(page, game.WELCOME, 340, 20);
    await harness.until('the welcome window active', async () => (await harness.windowNamed(page, game.WELCOME)).active);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await game.windowShown(page, game.BOARD);
    // The board's focus starts on Konec; Shift+Tab goes back round to
    // Znovu, and Enter restarts the hunt, as a click on Znovu would.
    await game.advance(page, 2000);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Enter');
    await game.advance(page, 2100);
    game.assertSamePixels(await harness.canvasPixels(page, game.BOARD),
      game.reference('Form2', 2100, [[0, 'Form1', ...game.DO_TOHO], [2000, 'Form2', ...game.ZNOVU]]), 1, 'after the restart');
    assert.ok(await focusOnBody());
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0]);
  } finally {
    await page.close();
  }
});

test('a press on a runner released outside the window runs no click', async () => {
  const { page } = await openVirtual();
  try {
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    const b = await game.windowShown(page, game.BOARD);
    await game.advance(page, 150);
    await page.mouse.move(b.client.left + LANE3_RUNNER_AT_150[0], b.client.top + LANE3_RUNNER_AT_150[1]);
    await page.mouse.down();
    await page.mouse.move(900, 700, { steps: 3 });
    await page.mouse.up();
    await game.advance(page, 200);
    // No catch: the board is that of the hunt without the click.
    const ref = game.reference('Form2', 200, [[0, 'Form1', ...game.DO_TOHO]]);
    game.assertSamePixels(await harness.canvasPixels(page, game.BOARD), ref, 1, 'the board after the release outside');
    // The pointer is free again: a click on the runner now counts.
    await game.advance(page, 250);
    await page.mouse.click(b.client.left + 414, b.client.top + 110);  // lane 2 at 364
    game.assertSamePixels(await harness.canvasPixels(page, game.BOARD),
      game.reference('Form2', 250, [[0, 'Form1', ...game.DO_TOHO], [250, 'Form2', 414, 110]]), 1, 'after a click');
  } finally {
    await page.close();
  }
});

// The message box, with its text and the OK button.
async function messageBox(page) {
  return harness.until('the message box', () => page.evaluate(() => {
    const box = document.querySelector('[role="alertdialog"]');
    return box && { text: box.querySelector('.message').textContent, button: box.querySelector('button').textContent,
      focused: document.activeElement === box.querySelector('button') };
  }));
}

test('a start-up failure shows the message box and no window', async () => {
  const page = await (await site.browser(1)).newPage();
  try {
    await page.goto(site.server.url + '?clock=virtual&timers=0');
    assert.deepEqual(await messageBox(page), { text: 'Not enough timers available', button: 'OK', focused: true });
    assert.deepEqual(await harness.windows(page), []);
    await page.keyboard.press('Enter');
    await harness.until('the box gone', () => page.evaluate(() => !document.querySelector('[role="alertdialog"]')));
    assert.deepEqual(await harness.windows(page), []);
    assert.ok(await page.evaluate(() => document.body.innerText.includes('Hra skončila.')));
  } finally {
    await page.close();
  }
});

test('a failure in a handler shows the message box, and the game goes on', async () => {
  const { page, errors } = await openVirtual();
  try {
    // The pot's tick at 1 s cannot start its other timer.
    await game.advance(page, 999);
    await page.evaluate(() => psohonbaTest.setTimerCapacity(psohonbaTest.runningTimers() - 1));
    await game.advance(page, 1000);
    assert.deepEqual(await messageBox(page), { text: 'Not enough timers available', button: 'OK', focused: true });
    // The box is modal: a press on a window behind it does nothing.
    await harness.clickClient(page, game.WELCOME, ...game.NAVOD).catch(() => {});
    await page.click('[role="alertdialog"] button');
    await harness.until('the box gone', () => page.evaluate(() => !document.querySelector('[role="alertdialog"]')));
    assert.equal(await harness.windowNamed(page, game.INSTRUCTIONS), null);
    await page.evaluate(() => psohonbaTest.setTimerCapacity(64));
    await harness.clickClient(page, game.WELCOME, ...game.NAVOD);
    await game.windowShown(page, game.INSTRUCTIONS);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

// The pointer's mapping at the edge of a box, at device pixel ratios 2 and
// 1.5: a press a 32nd of a CSS pixel inside the last layer pixel of
// "DO TOHO!" (200..328, 136..160 on the welcome window) shows the board, one
// a 32nd beyond its edge does not. A layer pixel is `unit` CSS pixels (1 at
// ratio 2, 4/3 at 1.5: two device pixels), so each press is given as an edge
// in layer pixels and an offset in CSS pixels; a 32nd is twice the finest
// step in which the browser places a window at a fractional zoom (1/64).
const { DO_TOHO_BOX } = game;
const D = 1 / 32;
const EDGES = [
  { name: 'right edge, last pixel', x: [DO_TOHO_BOX.right, -D], y: [148.5, 0], hit: true },
  { name: 'right edge, one further', x: [DO_TOHO_BOX.right, D], y: [148.5, 0], hit: false },
  { name: 'left edge, first pixel', x: [DO_TOHO_BOX.left, D], y: [148.5, 0], hit: true },
  { name: 'left edge, just before', x: [DO_TOHO_BOX.left, -D], y: [148.5, 0], hit: false },
  { name: 'bottom edge, last pixel', x: [264.5, 0], y: [DO_TOHO_BOX.bottom, -D], hit: true },
  { name: 'bottom edge, one further', x: [264.5, 0], y: [DO_TOHO_BOX.bottom, D], hit: false },
];
for (const ratio of [2, 1.5]) {
  test(`device pixel ratio ${ratio}: a press at the edge of a button's box is on it or not, to a 32nd of a CSS pixel`,
    async () => {
      const { page, errors } = await openVirtual(ratio);
      try {
        const w = await harness.windowNamed(page, game.WELCOME);
        const unit = await page.evaluate(() => Desktop.scale.unit);
        for (const e of EDGES) {
          // A real press, at fractional client coordinates as a pointer
          // gives them.
          const [x, y] = [e.x[0] * unit + e.x[1], e.y[0] * unit + e.y[1]];
          await page.mouse.click(w.client.left + x, w.client.top + y);
          const board = await harness.windowNamed(page, game.BOARD);
          assert.equal(!!board, e.hit, `${e.name} (client ${x}, ${y}, unit ${unit}): board shown`);
          if (board) {
            await harness.clickClient(page, game.BOARD, ...game.BOARD_KONEC);
            await game.windowShown(page, game.BOARD, false);
          }
        }
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
}
