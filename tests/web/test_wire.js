// The wire between the program and the page, held together on both sides:
// each function of the page that the program calls (an EM_JS declaration in
// hosts/web/*.cpp, calling Desktop.f) has that declaration written above
// `function f` in hosts/web/desktop.js, with the same parameters; each of
// the program's entry points that the page calls (psohonba_x) has the
// page's call written above it, and every call of the page passes as many
// arguments as the entry point takes. A parameter added, dropped or renamed
// on one side fails here, not in a game.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const WEB = path.join(__dirname, '../../hosts/web');
const cpp = ['web_host.cpp', 'main.cpp'].map((f) => fs.readFileSync(path.join(WEB, f), 'utf8')).join('\n');
const page = fs.readFileSync(path.join(WEB, 'desktop.js'), 'utf8');

// A list of arguments or parameters split at its top-level commas.
function split(list) {
  const out = [];
  let depth = 0, part = '';
  for (const ch of list) {
    if ('([{'.includes(ch)) depth++;
    if (')]}'.includes(ch)) depth--;
    if (ch === ',' && depth === 0) {
      out.push(part.trim());
      part = '';
    } else {
      part += ch;
    }
  }
  if (part.trim()) out.push(part.trim());
  return out;
}

// The name of a C++ parameter ("const char* caption" -> "caption").
const paramName = (p) => p.match(/(\w+)\s*$/)[1];

// Every EM_JS declaration: its text on one line, its parameters, and the
// Desktop function it calls.
function declarations() {
  const out = [];
  const re = /EM_JS\(\s*([\w\s*]+?),\s*(page_\w+),\s*\(([^)]*)\),\s*\{([^}]*)\}\s*\)/g;
  for (const m of cpp.matchAll(re)) {
    const body = m[4].match(/Desktop\.(\w+)\(/);
    assert.ok(body, `${m[2]} calls no function of Desktop`);
    const params = split(m[3].replace(/\s+/g, ' '));
    out.push({ name: m[2], fn: body[1], params: params.map(paramName),
      text: `EM_JS(${m[1].trim()}, ${m[2]}, (${params.join(', ')}))` });
  }
  return out;
}

// Every entry point of the program for the page, with its parameters and
// the comment above it.
function entryPoints() {
  const out = [];
  const re = /((?:\/\/[^\n]*\n)*)(?:extern "C" )?EMSCRIPTEN_KEEPALIVE [\w\s*]+? psohonba_(\w+)\(([^)]*)\)/g;
  for (const m of cpp.matchAll(re))
    out.push({ name: m[2], params: split(m[3].replace(/\s+/g, ' ')).map(paramName), comment: m[1].replace(/\/\/ ?/g, '') });
  return out;
}

test('each function of the page that the program calls has its declaration above it, with the same parameters', () => {
  const decls = declarations();
  assert.ok(decls.length >= 15, `${decls.length} declarations found`);
  for (const d of decls) {
    const fn = page.match(new RegExp(`\\n([ \\t]*//[^\\n]*\\n)*?[ \\t]*// ${escape(d.text)}\\n[ \\t]*function ${d.fn}\\(([^)]*)\\)`));
    assert.ok(fn, `desktop.js: no "// ${d.text}" right above function ${d.fn}`);
    assert.deepEqual(split(fn[2]), d.params, `${d.fn}'s parameters against ${d.name}'s`);
  }
  // And the reverse: each such declaration in the page is the program's.
  const texts = new Set(decls.map((d) => d.text));
  for (const m of page.matchAll(/\/\/ (EM_JS\(.*\))\n/g)) assert.ok(texts.has(m[1]), `desktop.js declares ${m[1]}, which the program does not`);
});

test('each entry point of the program has the page\'s call above it, and each call of the page passes its arguments',
  () => {
    const entries = new Map(entryPoints().map((e) => [e.name, e]));
    assert.ok(entries.size >= 12, `${entries.size} entry points found`);
    for (const e of entries.values()) {
      const said = e.comment.replace(/\n/g, ' ').match(new RegExp(`Page: call\\('${e.name}'((?:, [^,)]+)*)\\)`));
      assert.ok(said, `psohonba_${e.name}: no "Page: call('${e.name}', ...)" above it`);
      assert.deepEqual(said[1] ? split(said[1].slice(2)) : [], e.params, `psohonba_${e.name}: the call written above it`);
    }
    let calls = 0;
    for (const m of page.matchAll(/\bcall\('(\w+)'/g)) {
      const e = entries.get(m[1]);
      assert.ok(e, `desktop.js calls psohonba_${m[1]}, which the program does not have`);
      // The arguments after the name, to the call's closing parenthesis.
      let depth = 1, at = m.index + m[0].length;
      const start = at;
      for (; depth; at++) {
        if (page[at] === '(') depth++;
        if (page[at] === ')') depth--;
      }
      const args = split(page.slice(start, at - 1).replace(/^\s*,/, ''));
      assert.ok(!args.some((a) => a.startsWith('...')), `call('${m[1]}') spreads its arguments`);
      assert.equal(args.length, e.params.length, `call('${m[1]}', ${args.join(', ')}) against psohonba_${m[1]}(${e.params})`);
      ++calls;
    }
    assert.ok(calls >= 15, `${calls} calls found`);
    assert.ok(!/_psohonba_\w+'\]\(/.test(page), 'an entry point called past call()');
  });

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}
