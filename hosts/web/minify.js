// The web page's build step: the program's script (emscripten's loader with
// the page's window system, desktop.js) made smaller with terser, so that a
// slow phone has less to read and compile before the game starts. Names
// visible to other scripts stay (the page's Module, Desktop, the tests'
// psohonbaTest); only local names are shortened.
// The script starts with the browser's hint that all of its functions run
// during the load: V8 then compiles them with the script (off the main
// thread for the site's psohonba.js, which it compiles as it downloads)
// instead of each at its first call. It runs only where the page's load
// check found WebAssembly (psohonbaCanRun): the loader would otherwise stop
// on its own check and throw.
//   node hosts/web/minify.js IN.js OUT.js
'use strict';

const fs = require('node:fs');
const { minify } = require('terser');

async function main([input, output]) {
  if (!input || !output) throw new Error('usage: node hosts/web/minify.js IN.js OUT.js');
  const source = fs.readFileSync(input, 'utf8');
  const result = await minify(source, { ecma: 2020, toplevel: false, compress: { passes: 2 }, mangle: true });
  const script = `//# allFunctionsCalledOnLoad\nif (psohonbaCanRun) {\n${result.code}\n}\n`;
  fs.writeFileSync(output, script);
  console.log(`${input}: ${source.length} -> ${script.length} bytes`);
}

main(process.argv.slice(2)).catch((e) => {
  console.error(`minify.js: ${e.message}`);
  process.exit(1);
});
