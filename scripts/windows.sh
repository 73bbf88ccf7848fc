#!/usr/bin/env bash
# The Windows edition: the same game on a plain Win32 host (hosts/win32),
# cross-compiled with Debian's mingw-w64, checked under Debian's Wine.
#   scripts/windows.sh          builds build-windows/psohonba.exe (one static
#                               program, stripped), build-windows/psohonba-replay.exe
#                               and build-windows/psohonba-windows.zip (the
#                               program, the licence, how to start it), and the
#                               test programs that scripts/test.sh runs under Wine
#   scripts/windows.sh bench    builds, then measures it under Wine against its
#                               budgets (bench/windows)
# The build tools (font rasterizer, picture embedder) run natively from
# build/ (scripts/cross-tools.sh); the game is cross-built in
# build-windows/exe (the windows preset of CMakePresets.json).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
jobs=${PSOHONBA_JOBS:-$(nproc)}

build() {
  bash scripts/deps.sh --windows
  bash scripts/cross-tools.sh
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j"$jobs"
  cp "$out/exe/hosts/win32/psohonba.exe" "$out/exe/psohonba-replay.exe" "$out/"
  python3 hosts/win32/pack.py "$out/psohonba-windows.zip" "$out/psohonba.exe" LICENSE hosts/win32/README.txt
  echo "Program: $out/psohonba.exe   Zip: $out/psohonba-windows.zip ($(stat -c %s "$out/psohonba-windows.zip") bytes)"
}

case "${1:-build}" in
  build)
    build
    ;;
  bench)
    build
    cmake --preset native -DBUILD_TESTING=ON -DPSOHONBA_WINDOWS_TESTS=ON >/dev/null
    cmake --build --preset native -j"$jobs" --target psohonba-xprobe
    exec bash bench/windows/bench.sh "$out" "$root/build"
    ;;
  *)
    echo "usage: scripts/windows.sh [build | bench]" >&2
    exit 2
    ;;
esac
