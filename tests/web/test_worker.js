// The service worker's cache name, which tells a browser that a new build
// came: the build's last step (hosts/web/worker.py) names it by the site's
// content, so that a change in any one file of the site gives a new name
// (else a browser would go on serving the old file beside the new ones).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const game = require('./game.js');

const ROOT = path.join(__dirname, '../..');

// The site copied into a folder of its own, `change` applied to it, and the
// worker written there as the build writes it: its cache name.
function cacheName(change = () => {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'psohonba-site-'));
  try {
    for (const f of fs.readdirSync(game.SITE)) fs.copyFileSync(path.join(game.SITE, f), path.join(dir, f));
    change(dir);
    execFileSync('python3', [path.join(ROOT, 'hosts/web/worker.py'), path.join(ROOT, 'hosts/web/sw.js'), dir]);
    const name = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const CACHE = '(psohonba-[0-9a-f]+)'/);
    assert.ok(name, 'the worker names its cache');
    return name[1];
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('the cache name is the same for the same site, and another when any one file of the site changes', () => {
  const files = fs.readdirSync(game.SITE).filter((f) => f !== 'sw.js');
  assert.ok(files.includes('psohonba.wasm') && files.includes('index.html') && files.includes('psohonba.js'),
    `the site's files: ${files}`);
  const name = cacheName();
  assert.equal(cacheName(), name, 'the same site, the same name');
  for (const f of files) {
    // One byte of the file changed, its length kept.
    const changed = cacheName((dir) => {
      const bytes = fs.readFileSync(path.join(dir, f));
      bytes[bytes.length >> 1] ^= 1;
      fs.writeFileSync(path.join(dir, f), bytes);
    });
    assert.notEqual(changed, name, `${f} changed, the cache name kept`);
  }
});
