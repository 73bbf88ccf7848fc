#!/usr/bin/env bash
# Builds the native build tools that the cross builds run (the font
# rasterizer, the picture embedder, the icon writer) in the native build
# folder build/ (the tools build preset of CMakePresets.json, on the native
# configure preset), once for every cross build: the web and windows presets
# take them from there (PSOHONBA_NATIVE_TOOLS), and so does scripts/arches.sh.
# A build folder made here has its tests off, as scripts/play.sh makes it:
# the tools need no test framework. Run by scripts/web.sh and
# scripts/windows.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
if [[ -f build/CMakeCache.txt ]]; then
  cmake --preset native >/dev/null
else
  cmake --preset native -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build --preset tools -j"${PSOHONBA_JOBS:-$(nproc)}"
