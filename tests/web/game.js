// What the browser test files share: where the built page is, the game's
// windows and places, the native reference renderer, and pixel comparison.
'use strict';

const { before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const harness = require('./harness.js');

const BUILD = path.resolve(process.env.PSOHONBA_WEB_BUILD || path.join(__dirname, '../../build-web'));
const SITE = path.join(BUILD, 'site');
const SINGLE = path.join(BUILD, 'psohonba.html');
const RENDER = process.env.PSOHONBA_WEB_RENDER || path.join(__dirname, '../../build/tests/psohonba-render');

for (const f of [path.join(SITE, 'index.html'), SINGLE])
  if (!fs.existsSync(f)) throw new Error(`${f} is missing: build the web edition first (scripts/web.sh)`);

const WELCOME = 'Vítejte ve frontě';
const BOARD = 'Obtížnost 1';
const INSTRUCTIONS = 'Form6';
// Client pixels of the game's buttons and places.
const DO_TOHO = [264, 148], KONEC = [30, 156], NAVOD = [110, 156];
const BOARD_KONEC = [20, 316], ZNOVU = [60, 316];
// The runner of lane 3 in its catch zone at 150 ms of the first hunt: a
// point on it, and its box. Boxes are in client pixels of their windows,
// right and bottom the first pixel beyond; the native layer catches the
// runner at these pixels and not beyond, and "DO TOHO!" takes presses in its
// box on the welcome window.
const RUNNER_AT = 150, LANE3_RUNNER_AT_150 = [414, 190];
const RUNNER_BOX = { left: 364, top: 160, right: 469, bottom: 233 };
const DO_TOHO_BOX = { left: 200, top: 136, right: 329, bottom: 161 };

// The native program's pixels of a window, headless on the virtual clock:
// `clicks` as [t, form, x, y].
function reference(form, ms, clicks = []) {
  const args = [form, String(ms), ...clicks.map((c) => c.join(':'))];
  return harness.parsePpm(execFileSync(RENDER, args, { maxBuffer: 64 << 20 }));
}

// Checks that a canvas shows exactly the reference pixels, each enlarged to
// a `scale` x `scale` block.
function assertSamePixels(canvas, ref, scale, what) {
  assert.equal(canvas.width, ref.width * scale, `${what}: canvas width`);
  assert.equal(canvas.height, ref.height * scale, `${what}: canvas height`);
  let bad = 0, first = null;
  for (let y = 0; y < canvas.height; y++)
    for (let x = 0; x < canvas.width; x++) {
      const want = ref.data[Math.floor(y / scale) * ref.width + Math.floor(x / scale)];
      const got = canvas.data[y * canvas.width + x];
      if (got !== want) {
        if (!first) first = `(${x}, ${y}) is ${hex(got)}, not ${hex(want)}`;
        ++bad;
      }
    }
  assert.equal(bad, 0, `${what}: ${bad} pixels differ, first ${first}`);
}

function hex(v) {
  return '#' + v.toString(16).padStart(6, '0');
}

// Whether `a` holds the pixels of `b`, each enlarged to a scale x scale block.
function samePixels(a, b, scale = 1) {
  return a.width === b.width * scale && a.height === b.height * scale &&
    a.data.every((v, i) => v === b.data[Math.floor(Math.floor(i / a.width) / scale) * b.width +
      Math.floor((i % a.width) / scale)]);
}

// Opens the page (served or from disk) and waits for the welcome window.
async function openGame(browser, url) {
  const page = await browser.newPage();
  const errors = harness.watchErrors(page);
  await page.goto(url);
  await harness.until('the welcome window', () => harness.windowNamed(page, WELCOME));
  return { page, errors };
}

// The virtual clock: the time in milliseconds since the windows' creation.
async function advance(page, ms) {
  await page.evaluate((ms) => window.psohonbaTest.advanceTo(ms), ms);
}

// Polls until `caption` is shown (or, with shown false, hidden).
function windowShown(page, caption, shown = true) {
  return harness.until(`${caption} ${shown ? 'shown' : 'hidden'}`, async () => {
    const w = await harness.windowNamed(page, caption);
    return shown ? w : !w;
  });
}

// The built site served and one browser, for the tests of one file: started
// before its first test and ended after its last.
function siteAndBrowser() {
  const site = { server: null, chrome: null };
  before(async () => {
    site.server = await harness.serve(SITE);
    site.chrome = await harness.launch();
  });
  after(async () => {
    await site.chrome?.close();
    await site.server?.close();
  });
  return site;
}

// Waits until the instructions window stands at `bounds` (outer, CSS pixels
// at unit 1) with its canvas sized to match.
function instructionsAt(page, bounds, what) {
  return harness.until(what, async () => {
    const w = await harness.windowNamed(page, INSTRUCTIONS);
    return w && w.backing.width === bounds[2] - 8 && w.backing.height === bounds[3] - 27 &&
      String([w.left, w.top, w.width, w.height]) === String(bounds) && w;
  }, 20000).catch(async (e) => {
    const w = await harness.windowNamed(page, INSTRUCTIONS);
    assert.fail(`${what}: ${w && [w.left, w.top, w.width, w.height]} (${e.message})`);
  });
}

// The built site served (with `inject` at the start of each page's head)
// and a browser for each key (a pixel ratio, a screen) that the tests of one
// file ask for, launched by `launch` (Chromium unless told) with
// optionsFor(key) the first time; all ended after the file's last test.
// site.launched(key) is what `launch` gave, site.browser(key) its browser.
function siteAndBrowsers(optionsFor, { launch = harness.launch, inject = '' } = {}) {
  const site = { server: null, browsers: new Map() };
  site.launched = async (key) => {
    if (!site.browsers.has(key)) site.browsers.set(key, await launch(optionsFor(key)));
    return site.browsers.get(key);
  };
  site.browser = async (key) => (await site.launched(key)).browser;
  before(async () => {
    site.server = await harness.serve(SITE, { inject });
  });
  after(async () => {
    for (const b of site.browsers.values()) await b.close();
    await site.server?.close();
  });
  return site;
}

// The instructions' nine lines as the window holds them, trailing blanks
// included.
const INSTRUCTION_LINES = [
  'Jste novým zaměstnancem školní jídelny', 'a tak musíte nachytat nějaké suroviny ',
  'na vepřovou kýtu. Pejsky chytáte stiskem ', 'myši u jednotlivých nešťastníků. Nesmíte  ',
  'je nechat utéci, chytat příliš u stěny (to byste ', 'se zamotali) a ani chytat za nějakou vidi-',
  'telnou bariérou - v těchto případech vám ', 'ubude šance - pokud jich vyplácáte 11,',
  'máte smůlu. Za 8 úlovků vítězíte.',
];

module.exports = { INSTRUCTION_LINES, siteAndBrowser, siteAndBrowsers, BUILD, SITE, SINGLE, RENDER, WELCOME, BOARD, INSTRUCTIONS, DO_TOHO, KONEC, NAVOD, BOARD_KONEC,
  ZNOVU, RUNNER_AT, LANE3_RUNNER_AT_150, RUNNER_BOX, DO_TOHO_BOX, reference, assertSamePixels, samePixels, openGame, advance, windowShown, instructionsAt, hex };
