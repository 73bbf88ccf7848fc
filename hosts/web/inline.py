#!/usr/bin/env python3
"""Makes the single file, which plays when opened from disk, from the site's
page (hosts/web/index.html): its style (hosts/web/page.css) and first
script (hosts/web/start.js), both read beside the page, the program's script
(psohonba.js, as hosts/web/minify.js made it), the WebAssembly (base64) and
the icon (a data address) inlined, and nothing of the site's fetching,
manifest or service worker (hosts/web/site.js). Its Content-Security-Policy is a policy of its own: no
address at all, and of inline scripts and styles only these, named by their
SHA-256 hashes.
    inline.py INDEX.html PSOHONBA.js PSOHONBA.wasm ICON.png OUT.html"""
import base64
import hashlib
import os
import re
import sys

PROGRAM_TAG = '<script id="program" src="psohonba.js"></script>\n'
POLICY = re.compile(r'<meta http-equiv="Content-Security-Policy" content="[^"]*">\n')


def once(page, index, old, new):
    if page.count(old) != 1:
        sys.exit("inline.py: %s not found once in %s" % (old.strip(), index))
    return page.replace(old, new)


def inline(text, what, tag="script"):
    if "</" + tag in text.lower():
        sys.exit("inline.py: %s holds </%s and cannot be inlined" % (what, tag))
    return text


def digest(text):
    """The policy's name of an inline script or style: the hash of its text as
    the browser reads it (UTF-8, between its tags)."""
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")


def policy(scripts, styles):
    return ("default-src 'none'; script-src %s 'wasm-unsafe-eval'; style-src %s; img-src data: blob:; "
            "object-src 'none'; base-uri 'none'; form-action 'none'; require-trusted-types-for 'script'; "
            "trusted-types 'none'" % (" ".join(digest(s) for s in scripts), " ".join(digest(s) for s in styles)))


def single(page, index, script, wasm, icon):
    here = os.path.dirname(index)
    icon64 = base64.b64encode(open(icon, "rb").read()).decode("ascii")
    wasm64 = base64.b64encode(open(wasm, "rb").read()).decode("ascii")
    style = "\n" + inline(open(os.path.join(here, "page.css"), encoding="utf-8").read(), "page.css", "style")
    start = "\n" + inline(open(os.path.join(here, "start.js"), encoding="utf-8").read(), "start.js")
    loader = ("var Module={wasmBinary:(function(s){var b=atob(s),a=new Uint8Array(b.length);"
              "for(var i=0;i<b.length;i++)a[i]=b.charCodeAt(i);return a})(\"" + wasm64 + "\")};")
    program = "\n" + inline(open(script, encoding="utf-8").read(), "the program's script")
    for old, new in (
        # The early compile fetches psohonba.wasm, which the single file
        # holds itself; nor does the file install.
        ('<script id="site" src="site.js"></script>\n', ''),
        ('<link rel="manifest" href="manifest.webmanifest">\n', ''),
        ('<link rel="preload" href="psohonba.wasm" as="fetch" type="application/wasm" crossorigin>\n', ''),
        ('<meta name="theme-color" content="#008080">\n', ''),
        ('<link rel="icon" href="psohonba.png">', '<link rel="icon" href="data:image/png;base64,' + icon64 + '">'),
        ('<link rel="stylesheet" href="page.css">\n', '<style>' + style + '</style>\n'),
        ('<script id="start" src="start.js"></script>\n', '<script id="start">' + start + '</script>\n'),
        (PROGRAM_TAG, '<script>' + loader + '</script>\n<script id="program">' + program + '</script>\n'),
    ):
        page = once(page, index, old, new)
    if len(POLICY.findall(page)) != 1:
        sys.exit("inline.py: no Content-Security-Policy once in %s" % index)
    meta = '<meta http-equiv="Content-Security-Policy" content="%s">\n' % policy([start, loader, program], [style])
    return POLICY.sub(lambda m: meta, page)


def main(args):
    if len(args) != 5:
        sys.exit(__doc__)
    index, script, wasm, icon, out = args
    page = single(open(index, encoding="utf-8").read(), index, script, wasm, icon)
    open(out, "w", encoding="utf-8").write(page)


if __name__ == "__main__":
    main(sys.argv[1:])
