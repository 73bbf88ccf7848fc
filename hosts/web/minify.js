// The web page's build step: the program's script (emscripten's loader with
// the page's window system, desktop.js) made smaller with terser, so that a
// slow phone has less to read and compile before the game starts. Names
// visible to other scripts stay (the page's Module, Desktop, the tests'
// psohonbaTest); only local names are shortened.
//   node hosts/web/minify.js IN.js OUT.js
'use strict';

const fs = require('node:fs');
const { minify } = require('terser');

async function main([input, output]) {
  if (!input || !output) throw new Error('usage: node hosts/web/minify.js IN.js OUT.js');
  const source = fs.readFileSync(input, 'utf8');
  const result = await minify(source, { ecma: 2020, toplevel: false, compress: { passes: 2 }, mangle: true });
  fs.writeFileSync(output, result.code);
  console.log(`${input}: ${source.length} -> ${result.code.length} bytes`);
}

main(process.argv.slice(2)).catch((e) => {
  console.error(`minify.js: ${e.message}`);
  process.exit(1);
});
