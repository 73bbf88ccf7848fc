#!/usr/bin/env bash
# Builds the game, its tools and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (any finding stops the program) in build-asan
# (or $PSOHONBA_ASAN_BUILD), and runs the headless test suite there: every
# test but the end-to-end ones, which need a display.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PSOHONBA_ASAN_BUILD:-build-asan}
jobs=${PSOHONBA_JOBS:-$(nproc)}

bash scripts/deps.sh --test
# The sanitize preset of CMakePresets.json.
cmake --preset sanitize -B "$build" >/dev/null

# The same options for the tools run while building (fonts, pictures, test
# discovery) and for the tests.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:detect_invalid_pointer_pairs=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake --build "$build" -j"$jobs"
cd "$build"
ctest --output-on-failure -j"$jobs" -LE e2e
