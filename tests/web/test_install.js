// The site as an installable, offline game: its manifest (parsed by the
// browser, with both icon sizes, the icons the built-in icon enlarged pixel
// for pixel), the service worker that controls the page after a reload and
// lets it play with the network off, its cache named by the build, and
// the single file that neither links a manifest nor registers a worker.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const harness = require('./harness.js');
const game = require('./game.js');

const site = game.siteAndBrowser();

test('the manifest parses with no errors and names the game, its colours and both icon sizes', async () => {
  const page = await site.chrome.browser.newPage();
  try {
    await page.goto(site.server.url);
    await game.windowShown(page, game.WELCOME);
    const cdp = await page.createCDPSession();
    const got = await cdp.send('Page.getAppManifest');
    assert.deepEqual(got.errors, []);
    assert.ok(got.url.endsWith('/manifest.webmanifest'), got.url);
    const manifest = JSON.parse(got.data);
    assert.equal(manifest.name, 'Psohonba');
    assert.equal(manifest.short_name, 'Psohonba');
    assert.equal(manifest.lang, 'cs');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.background_color, '#008080');
    assert.equal(manifest.theme_color, '#008080');
    const sizes = manifest.icons.map((i) => i.sizes);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join(' '));
    assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
    // Each icon is served, as a PNG of its size.
    for (const icon of manifest.icons) {
      const png = harness.parsePng(fs.readFileSync(path.join(game.SITE, icon.src)));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
    }
  } finally {
    await page.close();
  }
});

test('the icons are the built-in icon enlarged pixel for pixel; the maskable one on the backdrop colour', () => {
  const small = harness.parsePng(fs.readFileSync(path.join(game.SITE, 'psohonba.png')));
  const cases = [['psohonba-192.png', 6, 0], ['psohonba-512.png', 16, 0], ['psohonba-maskable.png', 9, (512 - 288) / 2]];
  for (const [file, n, margin] of cases) {
    const big = harness.parsePng(fs.readFileSync(path.join(game.SITE, file)));
    let bad = 0;
    for (let y = 0; y < small.height * n; y++)
      for (let x = 0; x < small.width * n; x++) {
        const want = small.data[Math.floor(y / n) * small.width + Math.floor(x / n)];
        const got = big.data[(y + margin) * big.width + x + margin];
        // Transparent pixels carry no colour: black in both, or the ground.
        if (got !== want && !(margin && want === 0 && got === 0x008080)) ++bad;
      }
    assert.equal(bad, 0, `${file}: ${bad} pixels differ from the icon enlarged ${n} times`);
    if (margin) assert.equal(game.hex(big.data[0]), '#008080', `${file}: the ground`);
  }
});

test('the service worker controls the page after a reload, and with the network off a reload plays', async () => {
  // A server of its own, shut down for the offline part.
  const own = await harness.serve(game.SITE);
  const context = await site.chrome.browser.createBrowserContext();
  const page = await context.newPage();
  try {
    const errors = harness.watchErrors(page);
    await page.goto(own.url);
    await game.windowShown(page, game.WELCOME);
    await harness.until('the service worker active', () => page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.active && r.active.state === 'activated');
    }));
    // Its cache: the build's name, every file of the site.
    const worker = fs.readFileSync(path.join(game.SITE, 'sw.js'), 'utf8');
    const name = worker.match(/const CACHE = '(psohonba-[0-9a-f]{16})'/)[1];
    await page.reload();
    await game.windowShown(page, game.WELCOME);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'controlled after a reload');
    const cached = await page.evaluate(async (name) => {
      const cache = await caches.open(name);
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    }, name);
    const files = fs.readdirSync(game.SITE).filter((f) => f !== 'sw.js');
    for (const f of files) assert.ok(cached.includes('/' + f), `${f} cached (${cached.join(' ')})`);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [name]);

    // The network off for the page and for its service worker, and the
    // server gone.
    const workerTarget = await context.waitForTarget((t) => t.type() === 'service_worker');
    for (const cdp of [await page.createCDPSession(), await workerTarget.createCDPSession()]) {
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1,
        uploadThroughput: -1 });
    }
    await own.close();
    await page.reload();
    await game.windowShown(page, game.WELCOME);
    // It plays: the pot moves, DO TOHO! shows the board.
    const first = await harness.canvasPixels(page, game.WELCOME);
    await harness.until('the pot to move offline', async () => !game.samePixels(first, await harness.canvasPixels(page, game.WELCOME)));
    await harness.clickClient(page, game.WELCOME, ...game.DO_TOHO);
    await game.windowShown(page, game.BOARD);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    await context.close();
    await own.close();
  }
});

test('the single file neither links the manifest nor registers the service worker', () => {
  const single = fs.readFileSync(game.SINGLE, 'utf8');
  for (const absent of ['manifest.webmanifest', 'serviceWorker', 'sw.js'])
    assert.ok(!single.includes(absent), `the single file holds ${absent}`);
});
