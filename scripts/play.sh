#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it. The game alone:
# a build folder made here has its tests turned off, so playing asks for no
# test framework; scripts/test.sh turns them on in the same folder (build/)
# and reuses what is built. PSOHONBA_JOBS sets the build's jobs (default:
# the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
if [[ -f build/CMakeCache.txt ]]; then
  cmake --preset native >/dev/null
else
  cmake --preset native -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build --preset native -j"${PSOHONBA_JOBS:-$(nproc)}" --target psohonba
exec ./build/psohonba
