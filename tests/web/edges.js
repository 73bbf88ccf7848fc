// The edge tests of tests/web/test_edges_*.js: a press at the edge of a
// button and of a runner, at whole device pixels, on the screens given. The
// device pixels that show an edge's game pixels are read from the screen
// itself: the last device pixel that shows the pixel inside the edge is a
// press on the button or runner, the first that shows the pixel beyond it
// is not. Each screen is a browser at that device pixel ratio (the
// browser's real ratio, as a screen gives it), with a mouse or touch.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const harness = require('./harness.js');
const game = require('./game.js');
const screens = require('./screens.js');

// The boxes (game.js): "DO TOHO!" on the welcome window, and the runner of
// lane 3 at 150 ms of its first hunt (the native layer catches it at those
// pixels and not beyond, which the test checks first).
const { DO_TOHO_BOX, RUNNER_AT, RUNNER_BOX, LANE3_RUNNER_AT_150 } = game;

// The screen's device pixels around a window's client area: the image and
// the device pixel of its top-left corner.
async function screenOf(ctx, caption) {
  const w = await harness.windowNamed(ctx.page, caption);
  const dpr = await ctx.page.evaluate(() => devicePixelRatio);
  const x0 = Math.floor(w.client.left * dpr) - 2, y0 = Math.floor(w.client.top * dpr) - 2;
  const x1 = Math.ceil((w.client.left + w.client.width) * dpr) + 2;
  const y1 = Math.ceil((w.client.top + w.client.height) * dpr) + 2;
  const clip = { x: x0 / dpr, y: y0 / dpr, width: (x1 - x0) / dpr, height: (y1 - y0) / dpr, scale: 1 };
  const shot = await ctx.cdp.send('Page.captureScreenshot', { format: 'png', clip, captureBeyondViewport: false });
  const img = harness.parsePng(Buffer.from(shot.data, 'base64'));
  return { img, x0, y0, dpr, client: w.client };
}

// The four edges of a box: the game pixel inside and the one beyond, along
// x or y.
function edgesOf(box) {
  return [
    { name: 'left', axis: 'x', inside: box.left, beyond: box.left - 1 },
    { name: 'right', axis: 'x', inside: box.right - 1, beyond: box.right },
    { name: 'top', axis: 'y', inside: box.top, beyond: box.top - 1 },
    { name: 'bottom', axis: 'y', inside: box.bottom - 1, beyond: box.bottom },
  ];
}

// Where an edge shows on the screen. The device pixels that show a game
// pixel are the same along its whole row or column, so they are read where
// the reference's colours inside and beyond the edge differ (best on a line
// across the edge whose neighbours have the same two colours, so that a
// device line near its middle surely shows them): on that device line, the one device
// pixel that shows the inside colour next to one that shows the colour
// beyond. The presses go on the device line through the middle of the box.
// Returns the device pixels (page-wide) of the last inside and the first
// beyond, the press line's, and the press line in game pixels.
function edgeOnScreen(scr, ref, box, edge) {
  const at = (u, v) => (edge.axis === 'x' ? ref.data[v * ref.width + u] : ref.data[u * ref.width + v]);
  const [lo, hi] = edge.axis === 'x' ? [box.top, box.bottom] : [box.left, box.right];
  const across = edge.axis === 'x' ? ref.height : ref.width;
  // Each line where the colours differ, with the number of its neighbours
  // that show the same two colours.
  const lines = [];
  for (let v = 1; v < across - 1; v++) {
    const inC = at(edge.inside, v), outC = at(edge.beyond, v);
    if (inC !== outC)
      lines.push([v, [v - 1, v + 1].filter((n) => at(edge.inside, n) === inC && at(edge.beyond, n) === outC).length]);
  }
  assert.ok(lines.length, `the ${edge.name} edge shows nowhere in the reference`);
  // The line with most such neighbours, and of those the nearest to the box.
  const mid = Math.floor((lo + hi) / 2);
  const [v] = lines.reduce((a, b) => (b[1] > a[1] || b[1] === a[1] && Math.abs(b[0] - mid) < Math.abs(a[0] - mid) ? b
    : a));
  const inC = at(edge.inside, v), outC = at(edge.beyond, v);
  const { img, x0, y0, dpr, client } = scr;
  // Device pixels along the edge's axis, and across it, of the client area.
  const size = edge.axis === 'x' ? [ref.width, ref.height] : [ref.height, ref.width];
  const start = edge.axis === 'x' ? [client.left * dpr - x0, client.top * dpr - y0]
    : [client.top * dpr - y0, client.left * dpr - x0];
  const span = edge.axis === 'x' ? [client.width * dpr, client.height * dpr] : [client.height * dpr, client.width * dpr];
  const deviceLine = (g) => Math.floor(start[1] + (g + 0.5) * span[1] / size[1]);
  const line = deviceLine(v);
  const pixel = (u) => (edge.axis === 'x' ? img.data[line * img.width + u] : img.data[u * img.width + line]);
  const guess = start[0] + (Math.max(edge.inside, edge.beyond)) * span[0] / size[0];
  const step = edge.beyond > edge.inside ? 1 : -1;
  // The boundary between the two device pixels lies within a device pixel
  // and a half of where the client area's size puts it (the browser places
  // the canvas on whole device pixels); of the places there that show the
  // two colours side by side, the nearest.
  const found = [];
  for (let u = Math.floor(guess) - 3; u <= Math.ceil(guess) + 3; u++) {
    const boundary = step > 0 ? u + 1 : u;
    if (pixel(u) === inC && pixel(u + step) === outC && Math.abs(boundary - guess) <= 1.5) found.push([u, boundary]);
  }
  assert.ok(found.length, `the ${edge.name} edge on the screen: nowhere near ${guess}`);
  const [u] = found.reduce((a, b) => (Math.abs(b[1] - guess) < Math.abs(a[1] - guess) ? b : a));
  const origin = edge.axis === 'x' ? [x0, y0] : [y0, x0];
  return { inside: origin[0] + u, beyond: origin[0] + u + step, line: origin[1] + deviceLine(mid),
    v: mid };
}

// Every edge of a box on the screen, by name. The engine puts a frame on the
// screen a moment after the page drew it, so the screen is read again until
// each edge shows there.
function edgesShown(ctx, caption, ref, box) {
  return harness.until(`the edges of ${caption}'s box on the screen`, async () => {
    const scr = await screenOf(ctx, caption);
    return new Map(edgesOf(box).map((e) => [e.name, edgeOnScreen(scr, ref, box, e)]));
  }, 10000);
}

// A press (mouse click or tap) at a device pixel of the page.
function press(ctx, screen, dx, dy) {
  return screens.press(ctx, screen, [dx / screen.dpr, dy / screen.dpr]);
}

// The layer's pixels of a window, one from each block of its enlarged
// canvas (read in the page: a large canvas's every pixel takes long to pass
// over the protocol).
function layerPixels(page, caption) {
  return page.evaluate((caption) => {
    const w = [...document.querySelectorAll('#desktop .form[role="dialog"]')].find(
      (e) => e.getAttribute('aria-label') === caption);
    const canvas = w.querySelector('canvas');
    const s = Desktop.scale.backing, width = canvas.width / s, height = canvas.height / s;
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const data = new Array(width * height);
    for (let y = 0; y < height; y++)
      for (let x = 0; x < width; x++) {
        const i = 4 * (y * s * canvas.width + x * s);
        data[y * width + x] = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
      }
    return { width, height, data };
  }, caption);
}

// The device pixel at the middle of client pixel (x, y) of a window.
async function devicePoint(ctx, caption, x, y) {
  const [px, py] = await screens.pointOf(ctx.page, caption, x, y);
  const dpr = await ctx.page.evaluate(() => devicePixelRatio);
  return [Math.floor(px * dpr), Math.floor(py * dpr)];
}

function pressAt(edge, spot, which) {
  const along = spot[which];
  return edge.axis === 'x' ? [along, spot.line] : [spot.line, along];
}

// Defines the tests for the screens in `list` ({ name, width, height, dpr, touch }).
module.exports = function edgeTests(list) {
  test('the native layer: the runner of lane 3 at 150 ms is caught inside its box, not beyond it', () => {
    const start = [[0, 'Form1', ...game.DO_TOHO]];
    const none = game.reference('Form2', 200, start);
    for (const edge of edgesOf(RUNNER_BOX)) {
      const other = edge.axis === 'x' ? LANE3_RUNNER_AT_150[1] : LANE3_RUNNER_AT_150[0];
      const at = (p) => game.reference('Form2', 200, [...start,
        [RUNNER_AT, 'Form2', ...(edge.axis === 'x' ? [p, other] : [other, p])]]);
      assert.ok(!game.samePixels(at(edge.inside), none), `${edge.name}: inside caught`);
      assert.ok(game.samePixels(at(edge.beyond), none), `${edge.name}: beyond not caught`);
    }
  });

  for (const screen of list) {
    test(`${screen.name}: the last device pixel inside an edge of a button or a runner presses it, the first beyond ` +
      'does not', async () => {
      // The button: each press shows the board or not; Konec hides it again.
      const ctx = await screens.openScreen(screen);
      try {
        const ref = game.reference('Form1', 0);
        const spots = await edgesShown(ctx, game.WELCOME, ref, DO_TOHO_BOX);
        for (const edge of edgesOf(DO_TOHO_BOX)) {
          const spot = spots.get(edge.name);
          for (const which of ['inside', 'beyond']) {
            await press(ctx, screen, ...pressAt(edge, spot, which));
            const board = await harness.windowNamed(ctx.page, game.BOARD);
            assert.equal(!!board, which === 'inside',
              `DO TOHO!, ${edge.name} edge, the device pixel ${which} (${spot[which]}, line ${spot.line}): board shown`);
            if (board) {
              await press(ctx, screen, ...await devicePoint(ctx, game.BOARD, ...game.BOARD_KONEC));
              await game.windowShown(ctx.page, game.BOARD, false);
            }
          }
        }
        assert.deepEqual(ctx.errors, []);
      } finally {
        await ctx.page.close();
      }
      // The runner, pressed at 150 ms and looked at 200 ms later: the presses
      // beyond its edges on one page (none catches it), each press inside on a
      // page of its own (a catch hides it); the board then holds the native
      // layer's pixels for presses at those game pixels.
      const start = [[0, 'Form1', ...game.DO_TOHO]];
      const ref = game.reference('Form2', RUNNER_AT, start);
      let spots = null;
      const hunt = async (presses) => {
        const ctx = await screens.openScreen(screen);
        try {
          await press(ctx, screen, ...await devicePoint(ctx, game.WELCOME, ...game.DO_TOHO));
          await game.windowShown(ctx.page, game.BOARD);
          await game.advance(ctx.page, RUNNER_AT);
          if (!spots) spots = await edgesShown(ctx, game.BOARD, ref, RUNNER_BOX);
          const clicks = [...start];
          for (const [edge, which] of presses) {
            const spot = spots.get(edge.name);
            await press(ctx, screen, ...pressAt(edge, spot, which));
            clicks.push([RUNNER_AT, 'Form2', ...(edge.axis === 'x' ? [edge[which], spot.v] : [spot.v, edge[which]])]);
          }
          await game.advance(ctx.page, 200);
          game.assertSamePixels(await layerPixels(ctx.page, game.BOARD), game.reference('Form2', 200, clicks), 1,
            `the runner, ${presses.map(([e, w]) => `${e.name} edge ${w} (${spots.get(e.name)[w]}, ` +
              `line ${spots.get(e.name).line})`).join(', ')}`);
          assert.deepEqual(ctx.errors, []);
        } finally {
          await ctx.page.close();
        }
      };
      await hunt(edgesOf(RUNNER_BOX).map((e) => [e, 'beyond']));
      for (const edge of edgesOf(RUNNER_BOX)) await hunt([[edge, 'inside']]);
    });
  }
};
