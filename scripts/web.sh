#!/usr/bin/env bash
# The web edition: the same game compiled to WebAssembly with Debian's
# emscripten, in a page of its own.
#   scripts/web.sh               builds build-web/site/ (index.html with its
#                                style and scripts, the program's script
#                                psohonba.js, psohonba.wasm,
#                                psohonba.png, the manifest with its icons,
#                                the service worker sw.js) and the single
#                                file build-web/psohonba.html, which plays
#                                from disk
#   scripts/web.sh serve [PORT]  builds, then serves the site on 127.0.0.1
#                                (port 8080 by default) until interrupted,
#                                under its Content-Security-Policy
#                                (docs/serving.md)
#   scripts/web.sh bench         builds, then measures the page against its
#                                budgets (bench/web)
# The build tools (font rasterizer, picture embedder, icon writer) run natively
# from build/ (scripts/cross-tools.sh), or from the native build folder
# that PSOHONBA_NATIVE_TOOLS names; the game itself is built in
# build-web/wasm (the web preset of CMakePresets.json). PSOHONBA_JOBS sets
# the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
jobs=${PSOHONBA_JOBS:-$(nproc)}

# Debian's emscripten runs its JavaScript tools with Debian's node modules.
export NODE_PATH=/usr/share/nodejs

build() {
  bash scripts/deps.sh --web
  local tools=${PSOHONBA_NATIVE_TOOLS:-}
  if [[ -z $tools ]]; then
    bash scripts/cross-tools.sh
    tools=$root/build
  fi
  # Its own HTML output step is broken in this emscripten: it makes the
  # script and the WebAssembly, and the page is ours (hosts/web/index.html).
  cmake --preset web -DPSOHONBA_NATIVE_TOOLS="$tools" >/dev/null
  cmake --build --preset web -j"$jobs"

  local site=$out/site
  rm -rf "$site"
  mkdir -p "$site"
  # The program's script, made smaller, beside the page.
  node hosts/web/minify.js "$out/wasm/hosts/web/psohonba.js" "$site/psohonba.js"
  # The page, its style and scripts (files of their own: the page's policy
  # allows no inline script or style), the manifest and the WebAssembly.
  cp hosts/web/index.html hosts/web/page.css hosts/web/start.js hosts/web/site.js hosts/web/manifest.webmanifest \
    "$out/wasm/hosts/web/psohonba.wasm" "$site/"
  local bmp2png=$tools/psohonba-bmp2png
  "$bmp2png" pictures/icon.bmp "$site/psohonba.png"
  # The home-screen icons: the 32-pixel icon enlarged pixel for pixel (6 and
  # 16 times), and a maskable one at 9 times (wholly within the circle that
  # every mask keeps) on the backdrop's colour.
  "$bmp2png" --scale 6 pictures/icon.bmp "$site/psohonba-192.png"
  "$bmp2png" --scale 16 pictures/icon.bmp "$site/psohonba-512.png"
  "$bmp2png" --scale 9 --ground 512 008080 pictures/icon.bmp "$site/psohonba-maskable.png"
  python3 hosts/web/inline.py hosts/web/index.html "$site/psohonba.js" "$site/psohonba.wasm" "$site/psohonba.png" \
    "$out/psohonba.html"
  # Last: the service worker's cache is named by the site's content.
  python3 hosts/web/worker.py hosts/web/sw.js "$site"
  # Readable by any web server, whatever the umask of the build.
  chmod -R u=rwX,go=rX "$site" "$out/psohonba.html"
  echo "Site: $site/   Single file: $out/psohonba.html"
}

case "${1:-build}" in
  build)
    build
    ;;
  serve)
    port=${2:-8080}
    build
    echo "Serving the game at http://127.0.0.1:$port/ (Ctrl+C ends)"
    exec python3 hosts/web/serve.py "$out/site" "$port"
    ;;
  bench)
    build
    bash scripts/deps.sh --test-web
    # The baseline: a minimal emscripten page painting one canvas.
    mkdir -p "$out/bench"
    emcc -Os bench/web/baseline.c -o "$out/bench/baseline.js" -sENVIRONMENT=web -sFILESYSTEM=0
    cp bench/web/baseline.html "$out/bench/"
    status=0
    node bench/web/bench.js "$out" | tee "$out/bench/figures.txt" || status=$?
    # The table of the last figures in docs/performance.md (scripts/figures.py), also
    # after a run that missed a budget.
    python3 scripts/figures.py docs/performance.md web --table <"$out/bench/figures.txt" || status=1
    exit "$status"
    ;;
  *)
    echo "usage: scripts/web.sh [build | serve [PORT] | bench]" >&2
    exit 2
    ;;
esac
