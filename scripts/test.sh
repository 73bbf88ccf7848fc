#!/usr/bin/env bash
# Builds the game and every test (installing what is missing) and runs them
# all: a minute of fuzzing of the event handling, the headless suite under
# AddressSanitizer and UBSan, the web edition's and the Windows edition's
# builds, the game built for arm64, s390x and i386 and tested under
# qemu-user (scripts/arches.sh), then the whole suite of the optimised
# build, whose ctest summary closes the run: the headless suites and checks,
# the end-to-end tests under Xvfb, the web edition in Chromium, Firefox and
# WebKit, the Windows edition under Wine, and the project as a newcomer
# meets it on a fresh minimal Debian 12 and 13 (tests/fresh).
#   scripts/test.sh           all of the above (half an hour and more)
#   scripts/test.sh --quick   the game and the suites that need no display,
#                             browser, Wine or emulator (ctest -L quick), in
#                             minutes
# PSOHONBA_JOBS sets the builds' and ctest's jobs (default: the number of
# cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${PSOHONBA_JOBS:-$(nproc)}
case "${1:-}" in
  --quick)
    bash scripts/deps.sh --quick
    # Tests on in build/, where scripts/play.sh may have built the game alone.
    cmake --preset native -DBUILD_TESTING=ON >/dev/null
    cmake --build --preset native -j"$jobs"
    cd build
    exec ctest --output-on-failure --no-tests=error -j"$jobs" -L quick
    ;;
  "") ;;
  *)
    echo "usage: scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac
bash scripts/deps.sh --test
bash scripts/fuzz.sh 60
bash scripts/sanitize.sh
# The web edition (build-web/), which the ctest run below tests in the browser.
bash scripts/web.sh
# The Windows edition (build-windows/), which the ctest run below tests under Wine.
bash scripts/windows.sh
cmake --preset native -DBUILD_TESTING=ON -DPSOHONBA_WEB_TESTS=ON -DPSOHONBA_WINDOWS_TESTS=ON \
  -DPSOHONBA_FRESH_TESTS=ON >/dev/null
cmake --build --preset native -j"$jobs"
bash scripts/arches.sh # the game built for arm64, s390x and i386 and tested under qemu-user
cd build
ctest --output-on-failure --no-tests=error -j"$jobs"
