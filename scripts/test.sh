#!/usr/bin/env bash
# Builds the game and every test (installing what is missing) and runs them
# all: a minute of fuzzing of the event handling, the headless suite under
# AddressSanitizer and UBSan, then the whole suite of the optimised build,
# the end-to-end tests under Xvfb and the web edition's tests in headless
# chromium and the Windows edition's under Wine included, whose ctest summary
# closes the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
bash scripts/fuzz.sh 60
bash scripts/sanitize.sh
# The web edition (build-web/), which the ctest run below tests in the browser.
bash scripts/web.sh
# The Windows edition (build-windows/), which the ctest run below tests under Wine.
bash scripts/windows.sh
cmake --preset native -DPSOHONBA_WEB_TESTS=ON -DPSOHONBA_WINDOWS_TESTS=ON >/dev/null
cmake --build --preset native -j"$(nproc)"
bash scripts/arches.sh # the game built for arm64, s390x and i386 and tested under qemu-user
cd build
ctest --output-on-failure --no-tests=error -j"$(nproc)"
