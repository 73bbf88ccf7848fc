// The page on the screens players have, emulated in headless Chromium: phones
// upright and on their side, a tablet (touch screens), and laptops with a
// mouse at pixel ratios 1, 1.25 and 1.5. On each: every window shown stands
// wholly on the page, the scale is the one that the page's rule gives, the
// client areas are crisp on the screen (only the game's colours, whole
// blocks), the game plays by taps (or clicks), a long press, a cancelled
// touch and a second finger do what they should, the page neither scrolls
// nor zooms, a rotation keeps every window on the page with the hunt going
// on, and a window dragged past any edge keeps a title bar to grab.
// Everything runs on the virtual clock, so that the board can be compared
// with the native layer's pixels.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const harness = require('./harness.js');
const game = require('./game.js');
const { SCREENS, emulate, openScreen, scaleOf, pointOf, touch, press } = require('./screens.js');

// The board's outer box: client area and the page's frame.
const BOARD_OUTER = [480 + 8, 364 + 27];
const { LANE3_RUNNER_AT_150 } = game;

// Turns the page to width x height and waits for the page's resize event
// at the new size: the page's own handler, registered when it started and so
// run first, has then chosen the scale for that size and kept every window
// on the page. The new innerWidth alone is not enough: it changes at once,
// while the event comes with the next frame, and a tap in between lands
// where the windows stood before.
async function turn(ctx, screen, width, height) {
  await ctx.page.evaluate((w) => {
    window.testResized = new Promise((resolve) => {
      addEventListener('resize', function resized() {
        if (innerWidth !== w) return;
        removeEventListener('resize', resized);
        resolve();
      });
    });
  }, width);
  await emulate(ctx.cdp, screen, width, height);
  await ctx.page.evaluate(() => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no resize event within 30 s')), 30000);
    window.testResized.then(() => {
      clearTimeout(timer);
      resolve();
    });
  }));
}

// Waits until every shown window stands wholly on the visible page and the
// program has heard of every move (its windows' places are the page's).
function allInside(page, what) {
  return harness.until(what, () => page.evaluate(() => {
    const out = [];
    for (const w of document.querySelectorAll('#desktop .form:not([hidden])')) {
      const r = w.getBoundingClientRect();
      if (r.left < -0.01 || r.top < -0.01 || r.right > innerWidth + 0.01 || r.bottom > innerHeight + 0.01)
        out.push([w.getAttribute('aria-label'), r.left, r.top, r.right, r.bottom, innerWidth, innerHeight]);
    }
    for (const w of window.psohonbaTest.places())
      if (w.page[0] !== w.program[0] || w.page[1] !== w.program[1]) out.push(w);
    return out.length ? { out } : true;
  }).then((ok) => (ok === true ? ok : null)));
}

// A drag from one page point to another, in steps.
async function drag(ctx, screen, [x0, y0], [x1, y1]) {
  const steps = 8;
  if (screen.touch) {
    await touch(ctx.cdp, 'touchStart', [[x0, y0]]);
    for (let i = 1; i <= steps; i++)
      await touch(ctx.cdp, 'touchMove', [[x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps]]);
    await touch(ctx.cdp, 'touchEnd', []);
  } else {
    await ctx.page.mouse.move(x0, y0);
    await ctx.page.mouse.down();
    await ctx.page.mouse.move(x1, y1, { steps });
    await ctx.page.mouse.up();
  }
}

// The screen's pixels of a window's client area: only colours that the
// canvas holds; at a whole number k of device pixels per game pixel, exactly
// the reference with each pixel a k x k block. The engine puts a frame on the
// screen a moment after the page drew it, so the screen is read again until
// it shows them, and the last reading is judged.
async function assertCrisp(ctx, caption, ref, what) {
  const s = await scaleOf(ctx.page);
  const colours = new Set(ref.data);
  const read = async () => {
    const w = await harness.windowNamed(ctx.page, caption);
    const dpr = await ctx.page.evaluate(() => devicePixelRatio);
    const cl = w.client;
    // The client area on whole device pixels.
    const x0 = Math.round(cl.left * dpr), y0 = Math.round(cl.top * dpr);
    const x1 = Math.round((cl.left + cl.width) * dpr), y1 = Math.round((cl.top + cl.height) * dpr);
    const clip = { x: x0 / dpr, y: y0 / dpr, width: (x1 - x0) / dpr, height: (y1 - y0) / dpr, scale: 1 };
    const shot = await ctx.cdp.send('Page.captureScreenshot', { format: 'png', clip, captureBeyondViewport: false });
    const img = harness.parsePng(Buffer.from(shot.data, 'base64'));
    let foreign = 0, first = null;
    for (let i = 0; i < img.data.length; i++)
      if (!colours.has(img.data[i])) {
        if (!first) first = `(${i % img.width}, ${Math.floor(i / img.width)}) ${game.hex(img.data[i])}`;
        ++foreign;
      }
    return { img, foreign, first };
  };
  let last = null;
  await harness.until(`${what} on the screen`, async () => {
    last = await read();
    return !last.foreign && (s.mode !== 'k' || game.samePixels(last.img, ref, s.k));
  }, 10000).catch(() => {});
  assert.equal(last.foreign, 0, `${what}: ${last.foreign} screen pixels of colours the game did not paint, first ${last.first}`);
  if (s.mode === 'k') game.assertSamePixels(last.img, ref, s.k, `${what} on the screen`);
}

for (const screen of SCREENS) {
  test(`${screen.name}: windows on the page, the scale, crisp pixels, play by ${screen.touch ? 'touch' : 'mouse'}`,
    async () => {
      const ctx = await openScreen(screen);
      const { page, cdp, errors } = ctx;
      try {
        // The scale: on a touch screen at least three quarters of the
        // largest at which the board fits; with a mouse whole device pixels.
        const s = await scaleOf(page);
        const f = Math.min(screen.width / BOARD_OUTER[0], screen.height / BOARD_OUTER[1]);
        if (screen.touch) {
          assert.ok(s.unit <= f + 1e-9 && s.unit >= 0.75 * f, `unit ${s.unit} within [3/4 f, f], f ${f}`);
          if (s.mode === 'k') assert.equal(s.k, Math.floor(s.unit * screen.dpr + 1e-9));
          assert.equal(s.mode === 'k', Math.floor(f * screen.dpr) / screen.dpr >= 0.75 * f - 1e-3, 'k or f');
        } else {
          assert.deepEqual([s.mode, s.k], ['k', Math.round(screen.dpr)]);
        }
        const welcome = await harness.windowNamed(page, game.WELCOME);
        assert.ok(Math.abs(welcome.client.width - 358 * s.unit) < 0.05, `welcome client ${welcome.client.width} CSS px`);
        await allInside(page, 'the welcome window on the page');
        if (!screen.touch) {
          // A mouse: the windows stand where the game puts them.
          assert.ok(Math.abs(welcome.left - 284 * s.unit) < 0.05 && Math.abs(welcome.top - 195 * s.unit) < 0.05,
            `welcome at ${welcome.left}, ${welcome.top}`);
        }
        await assertCrisp(ctx, game.WELCOME, game.reference('Form1', 0), 'the welcome window');

        // Návod: the instructions, on the page; their close box hides them.
        await press(ctx, screen, await pointOf(page, game.WELCOME, ...game.NAVOD));
        await game.windowShown(page, game.INSTRUCTIONS);
        await allInside(page, 'the instructions on the page');
        const closeBox = await page.evaluate((caption) => {
          const w = [...document.querySelectorAll('#desktop .form')].find((e) => e.getAttribute('aria-label') === caption);
          const r = w.querySelector('.box.close').getBoundingClientRect();
          return [r.left + r.width / 2, r.top + r.height / 2];
        }, game.INSTRUCTIONS);
        await press(ctx, screen, closeBox);
        await game.windowShown(page, game.INSTRUCTIONS, false);

        // DO TOHO!: the board, on the page, large on a touch screen.
        await press(ctx, screen, await pointOf(page, game.WELCOME, ...game.DO_TOHO));
        const board = await game.windowShown(page, game.BOARD);
        await allInside(page, 'the board on the page');
        if (screen.touch) assert.ok(board.width >= 0.75 * f * BOARD_OUTER[0] - 0.05, `board ${board.width} CSS px wide`);
        // A runner caught in its zone: the board shows what the native
        // layer shows after that catch.
        const clicks = [[0, 'Form1', ...game.DO_TOHO]];
        await game.advance(page, 150);
        await press(ctx, screen, await pointOf(page, game.BOARD, ...LANE3_RUNNER_AT_150));
        clicks.push([150, 'Form2', ...LANE3_RUNNER_AT_150]);
        await game.advance(page, 200);
        let ref = game.reference('Form2', 200, clicks);
        game.assertSamePixels(await harness.canvasPixels(page, game.BOARD), ref, s.backing, 'the board after the catch');
        await assertCrisp(ctx, game.BOARD, ref, 'the board');
        // Znovu: a new hunt.
        await game.advance(page, 300);
        await press(ctx, screen, await pointOf(page, game.BOARD, ...game.ZNOVU));
        clicks.push([300, 'Form2', ...game.ZNOVU]);
        await game.advance(page, 350);
        ref = game.reference('Form2', 350, clicks);
        game.assertSamePixels(await harness.canvasPixels(page, game.BOARD), ref, s.backing, 'the board after Znovu');

        // A rotation (the page turned on its side): every window on the
        // page again, the hunt going on as the native layer's.
        await turn(ctx, screen, screen.height, screen.width);
        await allInside(page, 'every window on the turned page');
        await game.advance(page, 1000);
        ref = game.reference('Form2', 1000, clicks);
        game.assertSamePixels(await harness.canvasPixels(page, game.BOARD), ref, (await scaleOf(page)).backing,
          'the board after the rotation');
        await turn(ctx, screen, screen.width, screen.height);
        await allInside(page, 'every window on the page turned back');

        // Konec on the board hides it.
        await press(ctx, screen, await pointOf(page, game.BOARD, ...game.BOARD_KONEC));
        await game.windowShown(page, game.BOARD, false);

        // The welcome window dragged by its title bar past each edge keeps
        // a title bar to grab: grabbed there, it comes back.
        for (const [edge, dx, dy] of [['left', -3000, 0], ['right', 3000, 0], ['bottom', 0, 3000], ['top', 0, -3000]]) {
          const before = await harness.windowNamed(page, game.WELCOME);
          const from = [before.left + before.width / 2, before.top + 10 * s.unit];
          await drag(ctx, screen, from, [from[0] + dx, from[1] + dy]);
          const grab = await harness.until(`a grabbable title bar after a drag past the ${edge} edge`, () =>
            page.evaluate((caption) => {
              const w = [...document.querySelectorAll('#desktop .form')].find((e) => e.getAttribute('aria-label') === caption);
              const bar = w.querySelector('.titlebar').getBoundingClientRect();
              const boxes = w.querySelector('.boxes').getBoundingClientRect();
              // The part of the bar on the page, besides the boxes.
              const left = Math.max(bar.left, 0), right = Math.min(bar.right - boxes.width, innerWidth);
              const top = Math.max(bar.top, 0), bottom = Math.min(bar.bottom, innerHeight);
              if (right - left < 24 || bottom - top < bar.height - 0.01) return null;
              const x = (left + right) / 2, y = (top + bottom) / 2;
              return w.contains(document.elementFromPoint(x, y)) ? [x, y] : null;
            }, game.WELCOME));
          const middle = [screen.width / 2, screen.height / 2];
          await drag(ctx, screen, grab, middle);
          // The bar followed the finger: the middle of the page is on it.
          await harness.until(`the window brought back from the ${edge} edge`, () => page.evaluate(([x, y], caption) => {
            const bar = document.elementFromPoint(x, y)?.closest('.titlebar');
            return bar && bar.parentElement.getAttribute('aria-label') === caption;
          }, middle, game.WELCOME));
        }

        const still = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
        assert.deepEqual(still, [0, 0, 1], 'the page neither scrolled nor zoomed');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
}

for (const screen of SCREENS.filter((s) => s.touch)) {
  test(`${screen.name}: long presses, a cancelled touch, a second finger, pinches and swipes`, async () => {
    const ctx = await openScreen(screen);
    const { page, cdp, errors } = ctx;
    try {
      // A long press anywhere shows no menu and selects nothing; on a
      // button, released, it is a press and a release (Návod shows).
      const mid = (caption, selector) => page.evaluate(([caption, selector]) => {
        const w = [...document.querySelectorAll('#desktop .form')].find((e) => e.getAttribute('aria-label') === caption);
        const r = w.querySelector(selector).getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      }, [caption, selector]);
      const longPress = async (what, at) => {
        const seen = await page.evaluate(() => window.menus.length);
        await touch(cdp, 'touchStart', [at]);
        // Held as long as a long press takes; the menu, if any, comes meanwhile.
        await new Promise((r) => setTimeout(r, 1200));
        await touch(cdp, 'touchEnd', []);
        const menus = await page.evaluate((n) => window.menus.slice(n), seen);
        assert.ok(menus.every((prevented) => prevented), `${what}: a context menu allowed`);
        assert.equal(await page.evaluate(() => String(getSelection())), '', `${what}: text selected`);
        // What a browser sends there on a long press (headless Chromium sends
        // none for an emulated touch): the page refuses each.
        const refused = await page.evaluate(([x, y]) => {
          const target = document.elementFromPoint(x, y);
          return ['contextmenu', 'selectstart', 'dragstart'].map((type) => {
            const e = new MouseEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y });
            target.dispatchEvent(e);
            return e.defaultPrevented;
          });
        }, at);
        assert.deepEqual(refused, [true, true, true], `${what}: context menu, selection, drag refused`);
      };
      await longPress('caption', await mid(game.WELCOME, '.caption'));
      await longPress('backdrop', await page.evaluate(() => [2, innerHeight - 2]));
      await longPress('button', await pointOf(page, game.WELCOME, ...game.NAVOD));
      await game.windowShown(page, game.INSTRUCTIONS);
      // The title-bar icon: the instructions window has one (it has a
      // system menu; the welcome window shows its caption alone).
      await longPress('icon', await mid('Form6', '.icon'));
      // Hidden again through its close box.
      const closeBox = await page.evaluate(() => {
        const w = [...document.querySelectorAll('#desktop .form')].find((e) => e.getAttribute('aria-label') === 'Form6');
        const r = w.querySelector('.box.close').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      });
      await press(ctx, screen, closeBox);
      await game.windowShown(page, game.INSTRUCTIONS, false);

      // A touch that the browser cancels runs no handler: Návod pressed and
      // cancelled shows nothing. A second finger on Návod while the first
      // rests on the window's bare ground does nothing either; nor does a
      // pinch there zoom the page, nor a swipe scroll it.
      const navod = await pointOf(page, game.WELCOME, ...game.NAVOD);
      await touch(cdp, 'touchStart', [navod]);
      await touch(cdp, 'touchCancel', []);
      const ground = await pointOf(page, game.WELCOME, 350, 100);
      const untouched = await harness.canvasPixels(page, game.WELCOME);
      await touch(cdp, 'touchStart', [ground]);
      await touch(cdp, 'touchStart', [ground, navod]);
      await touch(cdp, 'touchMove', [ground, [navod[0] + 1, navod[1] + 1]]);
      // The second finger's press reaches no button: the window's pixels
      // are those it had before, even while that finger rests on Návod.
      game.assertSamePixels(await harness.canvasPixels(page, game.WELCOME), untouched, 1, 'the second finger down on Návod');
      await touch(cdp, 'touchEnd', [[navod[0] + 1, navod[1] + 1, 1]]);
      await touch(cdp, 'touchEnd', [[...ground, 0]]);
      game.assertSamePixels(await harness.canvasPixels(page, game.WELCOME), untouched, 1, 'both fingers lifted');
      const [x, y] = [screen.width / 2, screen.height - 10];
      await touch(cdp, 'touchStart', [[x, y], [x + 10, y - 10]]);
      for (let i = 1; i <= 5; i++) await touch(cdp, 'touchMove', [[x - 20 * i, y], [x + 10 + 20 * i, y - 10 - 20 * i]]);
      await touch(cdp, 'touchEnd', []);
      await drag(ctx, screen, [x, y - 5], [x, 5]);
      // Then DO TOHO!: the board shows, and Návod never ran.
      await press(ctx, screen, await pointOf(page, game.WELCOME, ...game.DO_TOHO));
      await game.windowShown(page, game.BOARD);
      assert.equal(await harness.windowNamed(page, game.INSTRUCTIONS), null, 'a cancelled or second-finger press ran Návod');
      const still = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
      assert.deepEqual(still, [0, 0, 1], 'the page neither scrolled nor zoomed');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
}
