// The replay table played by the WebAssembly build of the game: every
// tests/replay/*.script through psohonba-replay.js under node gives exactly
// its .expected lines, so the web edition keeps the desktop's rules.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { BUILD } = require('./game.js');

const REPLAY = path.join(BUILD, 'wasm', 'psohonba-replay.js');
const TABLE = path.join(__dirname, '..', 'replay');

function replay(input) {
  const r = spawnSync(process.execPath, [REPLAY], { input, encoding: 'utf8', timeout: 120000 });
  if (r.error) throw r.error;
  return r;
}

const scripts = fs.readdirSync(TABLE).filter((f) => f.endsWith('.script')).sort();
test('the replay table is there', () => assert.ok(scripts.length >= 7, scripts.join(' ')));

for (const name of scripts) {
  test(`replay ${name}`, () => {
    const r = replay(fs.readFileSync(path.join(TABLE, name)));
    assert.equal(r.status, 0, r.stderr);
    const want = fs.readFileSync(path.join(TABLE, name.replace(/\.script$/, '.expected')), 'utf8');
    assert.deepEqual(r.stdout.split('\n'), want.split('\n'));
  });
}

test('a script error names its line and ends with exit code 2, as on the desktop', () => {
  const r = replay('0 state\n100 jump Form2 1 1\n');
  assert.equal(r.status, 2);
  assert.match(r.stderr, /line 2: unknown event 'jump'/);
});
