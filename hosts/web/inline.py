#!/usr/bin/env python3
"""Makes the single-file page: hosts/web/index.html with the program's script and
its WebAssembly (base64) inlined, and the icon as a data address, so that the
page plays when opened from disk.
    inline.py INDEX.html PSOHONBA.js PSOHONBA.wasm ICON.png OUT.html"""
import base64
import sys


def main(index, script, wasm, icon, out):
    page = open(index, encoding="utf-8").read()
    js = open(script, encoding="utf-8").read()
    if "</script" in js.lower():
        sys.exit("inline.py: the script holds </script and cannot be inlined")
    wasm64 = base64.b64encode(open(wasm, "rb").read()).decode("ascii")
    icon64 = base64.b64encode(open(icon, "rb").read()).decode("ascii")
    # The program's script waits as text and runs only where it can (the
    # page's load check found WebAssembly), as the site loads it.
    loader = (
        "<script>var Module={wasmBinary:(function(s){var b=atob(s),a=new Uint8Array(b.length);"
        "for(var i=0;i<b.length;i++)a[i]=b.charCodeAt(i);return a})(\"" + wasm64 + "\")};</script>\n"
        '<script type="text/plain" id="program">' + js + "</script>\n"
        "<script>if(psohonbaCanRun){var program=document.createElement('script');"
        "program.textContent=document.getElementById('program').textContent;document.body.appendChild(program)}"
        "</script>\n"
    )
    # The early compile fetches psohonba.wasm, which the single file holds itself.
    early = page[page.find('<script id="compile-early">'):]
    early = early[:early.find("</script>\n") + len("</script>\n")]
    if not early.startswith('<script id="compile-early">') or page.count(early) != 1:
        sys.exit("inline.py: the early compile script not found once in %s" % index)
    page = page.replace(early, "")
    # Nor does it install: no manifest, no service worker.
    offline = page[page.find('<script id="offline">'):]
    offline = offline[:offline.find("</script>\n") + len("</script>\n")]
    if not offline.startswith('<script id="offline">') or page.count(offline) != 1:
        sys.exit("inline.py: the service worker's script not found once in %s" % index)
    page = page.replace(offline, "")
    for old, new in (
        ('<link rel="preload" href="psohonba.wasm" as="fetch" type="application/wasm" crossorigin>\n', ''),
        ('<link rel="manifest" href="manifest.webmanifest">\n', ''),
        ('<meta name="theme-color" content="#008080">\n', ''),
        ('<link rel="icon" href="psohonba.png">', '<link rel="icon" href="data:image/png;base64,' + icon64 + '">'),
    ):
        if page.count(old) != 1:
            sys.exit("inline.py: %s not found once in %s" % (old, index))
        page = page.replace(old, new)
    # The site's loader of psohonba.js gives way to the program itself.
    start = page.find('<script id="load-program">')
    end = page.find("</script>\n", start) + len("</script>\n")
    if start < 0 or page.count('<script id="load-program">') != 1:
        sys.exit("inline.py: the program's loader script not found once in %s" % index)
    page = page[:start] + loader + page[end:]
    open(out, "w", encoding="utf-8").write(page)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
