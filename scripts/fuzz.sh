#!/usr/bin/env bash
# Fuzzes the game's event handling: the real program, booted headless, is
# fed presses, releases, key presses, window events and time steps made from
# libFuzzer's inputs, with AddressSanitizer and UndefinedBehaviorSanitizer on;
# the reference model of the hunt (tests/model.cpp) plays along, and the
# board must agree with it after every event and tick time, and the window
# layer's rules must hold after every event and handler (fuzz/driver.cpp).
#   scripts/fuzz.sh [SECONDS]    default 60; by hand e.g. scripts/fuzz.sh 3600
# Builds with clang in its own folder (build-fuzz, or $PSOHONBA_FUZZ_BUILD).
# The corpus grows in build-fuzz/fuzz/corpus from run to run; a fault is
# saved as build-fuzz/fuzz/artifacts/crash-* (or leak-*, timeout-*), and
# build-fuzz/fuzz/psohonba-fuzz-run FILE replays it (PSOHONBA_FUZZ_TRACE=1
# lists its events, =2 with the board's state before each).
set -euo pipefail
cd "$(dirname "$0")/.."
duration=${1:-60}
build=${PSOHONBA_FUZZ_BUILD:-build-fuzz}
jobs=${PSOHONBA_JOBS:-$(nproc)}

bash scripts/deps.sh --fuzz
# The fuzz preset of CMakePresets.json.
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j"$jobs" --target psohonba-fuzz psohonba-fuzz-seeds psohonba-fuzz-run

dir=$build/fuzz
rm -rf "$dir/seeds"
"$dir/psohonba-fuzz-seeds" "$dir/seeds" tests/replay/*.script 2>/dev/null ||
  "$dir/psohonba-fuzz-seeds" "$dir/seeds"
mkdir -p "$dir/corpus" "$dir/artifacts"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
"$dir/psohonba-fuzz" -max_total_time="$duration" -use_value_profile=1 -max_len=2048 -timeout=30 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus" "$dir/seeds" \
  >"$dir/fuzz.log" 2>&1 || status=$?
grep -E "^(#[0-9]+ +DONE|stat::)" "$dir/fuzz.log" || tail -n 5 "$dir/fuzz.log"
if ((status != 0)); then
  echo "FAIL: the fuzzer found a fault (log: $dir/fuzz.log):" >&2
  grep -E "RULE BROKEN|ERROR: |runtime error|Test unit written" "$dir/fuzz.log" | head -n 20 >&2
  echo "replay: PSOHONBA_FUZZ_TRACE=2 $dir/psohonba-fuzz-run $dir/artifacts/<file>" >&2
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/fuzz.log")
echo "fuzz: ${duration} s, ${runs:-?} inputs run, no fault (corpus: $(find "$dir/corpus" -type f | wc -l) inputs)"
