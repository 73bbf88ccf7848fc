#!/usr/bin/env python3
"""Puts the program's script into the page (hosts/web/index.html, at @PROGRAM@).
    inline.py site INDEX.html PSOHONBA.js OUT.html
        the site's page: psohonba.wasm is fetched beside it
    inline.py single INDEX.html PSOHONBA.js PSOHONBA.wasm ICON.png OUT.html
        the single file, which plays when opened from disk: the WebAssembly
        (base64) and the icon (a data address) inlined too, and nothing of
        the site's fetching, manifest or service worker"""
import base64
import sys


def program(page, index, script):
    js = open(script, encoding="utf-8").read()
    if "</script" in js.lower():
        sys.exit("inline.py: the script holds </script and cannot be inlined")
    if page.count("@PROGRAM@") != 1:
        sys.exit("inline.py: @PROGRAM@ not found once in %s" % index)
    return page.replace("@PROGRAM@", js)


def cut_script(page, index, script_id):
    start = page.find('<script id="%s">' % script_id)
    end = page.find("</script>\n", start) + len("</script>\n")
    if start < 0 or page.count('<script id="%s">' % script_id) != 1:
        sys.exit("inline.py: the script %s not found once in %s" % (script_id, index))
    return page[:start] + page[end:]


def single(page, index, wasm, icon):
    wasm64 = base64.b64encode(open(wasm, "rb").read()).decode("ascii")
    icon64 = base64.b64encode(open(icon, "rb").read()).decode("ascii")
    # The early compile fetches psohonba.wasm, which the single file holds
    # itself, before the program's script; nor does the file install.
    page = cut_script(page, index, "compile-early")
    page = cut_script(page, index, "offline")
    loader = ("<script>var Module={wasmBinary:(function(s){var b=atob(s),a=new Uint8Array(b.length);"
              "for(var i=0;i<b.length;i++)a[i]=b.charCodeAt(i);return a})(\"" + wasm64 + "\")};</script>\n")
    for old, new in (
        ('<script type="text/plain" id="program">', loader + '<script type="text/plain" id="program">'),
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
    if len(args) == 4 and args[0] == "site":
        _, index, script, out = args
        page = program(open(index, encoding="utf-8").read(), index, script)
    elif len(args) == 6 and args[0] == "single":
        _, index, script, wasm, icon, out = args
        page = single(program(open(index, encoding="utf-8").read(), index, script), index, wasm, icon)
    else:
        sys.exit(__doc__)
    open(out, "w", encoding="utf-8").write(page)


if __name__ == "__main__":
    main(sys.argv[1:])
