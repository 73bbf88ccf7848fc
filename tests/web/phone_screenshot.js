// Makes the README's phone screenshot from the built site: the page on an
// emulated phone (390 x 844 CSS pixels at pixel ratio 3, touch), the game
// played by taps on the virtual clock (DO TOHO!, a runner caught in lane 3),
// the whole screen at its device pixels. It checks what the picture shows
// before writing it: the board and the welcome window wholly on the screen,
// the board with the catch.
//   node tests/web/phone_screenshot.js OUT.png     (scripts/screenshots.sh --phone)
'use strict';

const fs = require('node:fs');
const harness = require('./harness.js');
const game = require('./game.js');

const W = 390, H = 844, DPR = 3;

async function main(out) {
  const server = await harness.serve(game.SITE);
  const chrome = await harness.launch({ scale: DPR, extraArgs: [`--force-device-scale-factor=${DPR}`] });
  try {
    const page = await chrome.browser.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: W, height: H, deviceScaleFactor: 0, mobile: true });
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.goto(server.url + '?clock=virtual');
    await game.windowShown(page, game.WELCOME);
    const tap = async (caption, [x, y]) => {
      const w = await harness.windowNamed(page, caption);
      const unit = await page.evaluate(() => Desktop.scale.unit);
      const at = { x: w.client.left + (x + 0.5) * unit, y: w.client.top + (y + 0.5) * unit, id: 0 };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    await tap(game.WELCOME, game.DO_TOHO);
    await game.windowShown(page, game.BOARD);
    await game.advance(page, 150);
    await tap(game.BOARD, [414, 190]);
    await game.advance(page, 900);
    const clicks = [[0, 'Form1', ...game.DO_TOHO], [150, 'Form2', 414, 190]];
    game.assertSamePixels(await harness.canvasPixels(page, game.BOARD), game.reference('Form2', 900, clicks),
      await page.evaluate(() => Desktop.scale.backing), 'the board with the catch');
    for (const w of await harness.windows(page))
      if (w.left < -0.01 || w.top < -0.01 || w.left + w.width > W + 0.01 || w.top + w.height > H + 0.01)
        throw new Error(`${w.caption} is not wholly on the screen`);
    const shot = await cdp.send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(shot.data, 'base64');
    const img = harness.parsePng(png);
    if (img.width !== W * DPR || img.height !== H * DPR) throw new Error(`screenshot ${img.width} x ${img.height}`);
    fs.writeFileSync(out, png);
    console.log(`${out}: ${img.width} x ${img.height}`);
  } finally {
    await chrome.close();
    await server.close();
  }
}

if (process.argv.length !== 3) {
  console.error('usage: node tests/web/phone_screenshot.js OUT.png');
  process.exit(2);
}
main(process.argv[2]).catch((e) => {
  console.error(e);
  process.exit(1);
});
