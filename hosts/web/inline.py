#!/usr/bin/env python3
"""Makes the single file, which plays when opened from disk, from the site's
page (hosts/web/index.html): the program's script (psohonba.js, as
hosts/web/minify.js made it), the WebAssembly (base64) and the icon (a data
address) inlined, and nothing of the site's fetching, manifest or service
worker.
    inline.py INDEX.html PSOHONBA.js PSOHONBA.wasm ICON.png OUT.html"""
import base64
import sys

PROGRAM_TAG = '<script id="program" src="psohonba.js"'


def cut_script(page, index, script_id):
    start = page.find('<script id="%s">' % script_id)
    end = page.find("</script>\n", start) + len("</script>\n")
    if start < 0 or page.count('<script id="%s">' % script_id) != 1:
        sys.exit("inline.py: the script %s not found once in %s" % (script_id, index))
    return page[:start] + page[end:]


def program(page, index, script, wasm):
    js = open(script, encoding="utf-8").read()
    if "</script" in js.lower():
        sys.exit("inline.py: the script holds </script and cannot be inlined")
    start = page.find(PROGRAM_TAG)
    end = page.find("</script>\n", start) + len("</script>\n")
    if start < 0 or page.count(PROGRAM_TAG) != 1:
        sys.exit("inline.py: %s not found once in %s" % (PROGRAM_TAG, index))
    wasm64 = base64.b64encode(open(wasm, "rb").read()).decode("ascii")
    loader = ("<script>var Module={wasmBinary:(function(s){var b=atob(s),a=new Uint8Array(b.length);"
              "for(var i=0;i<b.length;i++)a[i]=b.charCodeAt(i);return a})(\"" + wasm64 + "\")};</script>\n")
    return page[:start] + loader + '<script id="program">\n' + js + "</script>\n" + page[end:]


def single(page, index, script, wasm, icon):
    icon64 = base64.b64encode(open(icon, "rb").read()).decode("ascii")
    # The early compile fetches psohonba.wasm, which the single file holds
    # itself; nor does the file install.
    page = cut_script(page, index, "compile-early")
    page = cut_script(page, index, "offline")
    page = program(page, index, script, wasm)
    for old, new in (
        ('<link rel="manifest" href="manifest.webmanifest">\n', ''),
        ('<link rel="preload" href="psohonba.wasm" as="fetch" type="application/wasm" crossorigin>\n', ''),
        ('<meta name="theme-color" content="#008080">\n', ''),
        ('<link rel="icon" href="psohonba.png">', '<link rel="icon" href="data:image/png;base64,' + icon64 + '">'),
    ):
        if page.count(old) != 1:
            sys.exit("inline.py: %s not found once in %s" % (old, index))
        page = page.replace(old, new)
    return page


def main(args):
    if len(args) != 5:
        sys.exit(__doc__)
    index, script, wasm, icon, out = args
    page = single(open(index, encoding="utf-8").read(), index, script, wasm, icon)
    open(out, "w", encoding="utf-8").write(page)


if __name__ == "__main__":
    main(sys.argv[1:])
