// What only the served site does (hosts/web/index.html loads it after
// hosts/web/start.js; the single file leaves it out): the early compile of
// the WebAssembly and the service worker that keeps the site for offline
// play.
//
// The WebAssembly is fetched and compiled while the rest of the page and the
// program's script are read; the script's loader then only instantiates it.
// The fetch takes up the page's preload, which starts it as soon as the page
// arrives, before this script runs. The program's script is a file of its
// own (psohonba.js, at the end of the body), which the browser compiles off
// the main thread as it downloads, beside the WebAssembly, and runs as soon
// as it is there.
// The body is read once: compiled as it arrives when the server sends it as
// WebAssembly, else compiled from its bytes. A failure shows its cause and
// leaves the module out (null).
var Module = !psohonbaCanRun ? {} : {
  compiled: fetch('psohonba.wasm', { credentials: 'same-origin' }).then(function (r) {
    if (!r.ok) {
      throw new Error('Hru se nepodařilo načíst: soubor psohonba.wasm server nevydal (odpověď ' + r.status +
                      (r.statusText ? ' ' + r.statusText : '') + ').' + psohonbaReload);
    }
    var bytes = /^application\/wasm\b/.test(r.headers.get('Content-Type') || '') ? null : r.arrayBuffer();
    return (bytes ? bytes.then(function (b) { return WebAssembly.compile(b); }) : WebAssembly.compileStreaming(r))
      .catch(function (e) {
        throw new Error('Hru se nepodařilo načíst: soubor psohonba.wasm je neúplný nebo poškozený (' + e.message +
                        ').' + psohonbaReload);
      });
  }, function () {
    throw new Error(location.protocol === 'file:'
      ? 'Hra nemůže běžet ze stránky otevřené z disku: prohlížeč tak nedovolí načíst soubor psohonba.wasm. ' +
        'Otevřete ji přes webový server (scripts/web.sh serve), nebo otevřete soubor psohonba.html, který hraje ' +
        'i z disku.'
      : 'Hru se nepodařilo načíst: soubor psohonba.wasm se nepodařilo stáhnout (chyba sítě). Zkontrolujte ' +
        'připojení a načtěte stránku znovu.');
  }).catch(function (e) {
    psohonbaLoadFailed(e.message);
    return null;
  }),
  instantiateWasm: function (imports, receive) {
    Module.compiled.then(function (module) {
      if (module) {
        return WebAssembly.instantiate(module, imports).then(receive, function (e) {
          psohonbaLoadFailed('Hru se nepodařilo spustit: ' + e.message + '.' + psohonbaReload);
        });
      }
    });
    return {};
  },
};

// The service worker keeps the site for play without a network; it is
// registered once the page has loaded, so that it never slows the start.
// Where the browser enforces Trusted Types (the site's policy requires them
// for scripts), the worker's address goes through the page's one policy,
// "psohonba", which lets through that one address and nothing else.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  addEventListener('load', function () {
    var policy = window.trustedTypes && trustedTypes.createPolicy('psohonba', {
      createScriptURL: function (url) {
        if (url !== 'sw.js') throw new TypeError('psohonba: no script but sw.js: ' + url);
        return url;
      },
    });
    navigator.serviceWorker.register(policy ? policy.createScriptURL('sw.js') : 'sw.js').catch(function () {});
  });
}
