// Lighthouse (pinned in the tests' lock file) on the site served under its
// strict Content-Security-Policy, with its default phone preset (a
// mid-range phone's screen, a slow network and processor simulated): every
// audit of accessibility, best practices and SEO that counts towards its
// category's score passes (legible font sizes aside, for the windows'
// captions alone: see below), and the performance score is reported. The browser
// is Debian's Chromium, started by the harness with a debugging port for
// Lighthouse.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const harness = require('./harness.js');
const game = require('./game.js');

const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; " +
  "connect-src 'self'; worker-src 'self'; manifest-src 'self'; object-src 'none'; base-uri 'none'; " +
  "form-action 'none'; frame-ancestors 'none'; require-trusted-types-for 'script'; trusted-types psohonba";
// Performance is a timing figure (the page's observed main-thread work, four
// times slowed): on a shared, loaded machine it reads far below what the
// page scores on a quiet one, for the page before its policy as well. It is
// reported here, and held to its floor where PSOHONBA_LIGHTHOUSE_PERFORMANCE
// names one (0.96 on a quiet machine).
const MIN_PERFORMANCE = process.env.PSOHONBA_LIGHTHOUSE_PERFORMANCE ? Number(process.env.PSOHONBA_LIGHTHOUSE_PERFORMANCE) : null;
// "Document doesn't use legible font sizes" counts every text of the page
// below 12 CSS pixels. The page's only text outside the game's canvases is
// the windows' captions in their title bars (and the minimised windows'
// row), 11 pixels as the classic desktop draws them, and on a phone smaller
// still, as the whole desktop is scaled to fit the board: larger captions
// would change how the game looks. That audit may fail for those captions
// alone: any other text under 12 pixels fails the test.
const CAPTIONS_ONLY = 'font-size';

// The audits of a category that count towards its score and did not pass:
// "id (title): score", with what Lighthouse found in each.
function failing(lhr, category, except = null) {
  return lhr.categories[category].auditRefs.filter((ref) => ref.weight > 0 && ref.id !== except)
    .map((ref) => lhr.audits[ref.id]).filter((a) => a.score !== null && a.score < 1)
    .map((a) => `${a.id} (${a.title}): ${a.score}${a.displayValue ? ', ' + a.displayValue : ''}` +
      (a.details && a.details.items ? ' ' + JSON.stringify(a.details.items).slice(0, 600) : ''));
}

// The page's texts under 12 CSS pixels that are not a window's caption, on
// a phone's screen (a coarse pointer, the desktop scaled to the board).
// Text that takes no room on the screen (within an element of at most one
// pixel across, as text kept for assistive technology only is) is no text
// a player reads.
async function smallTexts(browser, url) {
  const page = await browser.newPage();
  try {
    await page.emulate({ viewport: { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true },
      userAgent: await browser.userAgent() });
    await page.goto(url);
    await harness.until('the welcome window', () => harness.windowNamed(page, game.WELCOME), 90000);
    return await page.evaluate(() => {
      const out = [];
      const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let n = walk.nextNode(); n; n = walk.nextNode()) {
        const e = n.parentElement;
        if (!n.textContent.trim() || !e.getClientRects().length) continue;
        let unseen = false;
        for (let a = e; a && !unseen; a = a.parentElement) {
          const r = a.getBoundingClientRect();
          unseen = r.width <= 1 || r.height <= 1;
        }
        if (unseen) continue;
        if (parseFloat(getComputedStyle(e).fontSize) < 12 && !e.matches('.titlebar > .caption, .minimized > .caption'))
          out.push(`${e.className || e.tagName}: ${n.textContent.trim()} (${getComputedStyle(e).fontSize})`);
      }
      return out;
    });
  } finally {
    await page.close();
  }
}

test('Lighthouse, phone preset: accessibility, best practices and SEO audits all pass; performance reported',
  async (t) => {
    const { default: lighthouse } = await import('lighthouse');
    const server = await harness.serve(game.SITE, { gzip: true, headers: { 'Content-Security-Policy': POLICY } });
    const port = await harness.freePort();
    const chrome = await harness.launch({ extraArgs: [`--remote-debugging-port=${port}`] });
    try {
      const result = await lighthouse(server.url, {
        port, output: 'json', logLevel: 'error',
        onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
      });
      const { lhr } = result;
      assert.equal(lhr.configSettings.formFactor, 'mobile', 'the phone preset');
      assert.equal(lhr.runtimeError, undefined, JSON.stringify(lhr.runtimeError));
      const scores = Object.fromEntries(Object.entries(lhr.categories).map(([k, c]) => [k, c.score]));
      const fonts = lhr.audits[CAPTIONS_ONLY];
      t.diagnostic(`Lighthouse ${lhr.lighthouseVersion}: ${JSON.stringify(scores)}; legible font sizes: ` +
        `${fonts.score ? 'passed' : fonts.displayValue}`);
      assert.deepEqual({
        accessibility: failing(lhr, 'accessibility'),
        'best-practices': failing(lhr, 'best-practices', CAPTIONS_ONLY),
        seo: failing(lhr, 'seo', CAPTIONS_ONLY),
      }, { accessibility: [], 'best-practices': [], seo: [] }, 'audits that fail');
      assert.deepEqual(await smallTexts(chrome.browser, server.url), [], 'texts under 12 pixels besides the captions');
      if (MIN_PERFORMANCE !== null)
        assert.ok(scores.performance >= MIN_PERFORMANCE, `performance ${scores.performance} below ${MIN_PERFORMANCE}: ` +
          failing(lhr, 'performance').join('; '));
    } finally {
      await chrome.close();
      await server.close();
    }
  });
