#!/usr/bin/env bash
# Builds the game and every test (installing what is missing) and runs them
# all, the end-to-end tests under Xvfb included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)"
