#!/usr/bin/env bash
# Builds the native build tools that the cross builds run (the font
# rasterizer, the picture embedder, the icon writer) in build-tools, the
# tools preset of CMakePresets.json; the web and windows presets take them
# from there (PSOHONBA_NATIVE_TOOLS). Run by scripts/web.sh and
# scripts/windows.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset tools >/dev/null
cmake --build --preset tools -j"${PSOHONBA_JOBS:-2}"
