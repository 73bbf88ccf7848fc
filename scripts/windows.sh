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
# build-windows/tools; the game is cross-built in build-windows/exe.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
jobs=$(nproc)
((jobs > 2)) && jobs=2

# Debian's cross compiler (the POSIX threads flavour), Wine to run the tests
# and the benchmark, and Google Test's sources to cross-build the suites;
# without the packages they only recommend (Wine would bring some hundred).
install() {
  bash scripts/deps.sh
  local wanted=(g++-mingw-w64-x86-64-posix wine wine64 googletest python3) missing=() p sudo=""
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
  install
  cmake -S . -B "$out/tools" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$out/tools" -j"$jobs" --target psohonba-fontgen psohonba-embed
  cmake -S . -B "$out/exe" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DPSOHONBA_NATIVE_TOOLS="$out/tools" >/dev/null
  cmake --build "$out/exe" -j"$jobs"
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
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPSOHONBA_WINDOWS_TESTS=ON >/dev/null
    cmake --build build -j"$jobs" --target psohonba-window-probe
    exec bash bench/windows/bench.sh "$out" "$root/build"
    ;;
  *)
    echo "usage: scripts/windows.sh [build | bench]" >&2
    exit 2
    ;;
esac
