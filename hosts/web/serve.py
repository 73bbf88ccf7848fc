#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1, with the type that WebAssembly needs and the
site's Content-Security-Policy as a header (docs/serving.md shows it for
other servers).
    serve.py FOLDER PORT"""
import functools
import http.server
import sys

# The site's policy: its own files only, WebAssembly compiled, no inline
# script or style, no plugin, no frame around it, and Trusted Types required
# for script addresses, with the page's one policy (the service worker's
# address, hosts/web/site.js).
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; "
          "connect-src 'self'; worker-src 'self'; manifest-src 'self'; object-src 'none'; base-uri 'none'; "
          "form-action 'none'; frame-ancestors 'none'; require-trusted-types-for 'script'; trusted-types psohonba")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".css": "text/css", ".webmanifest": "application/manifest+json"}

    def end_headers(self):
        self.send_header("Content-Security-Policy", POLICY)
        super().end_headers()


def main(folder, port):
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", int(port)), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
