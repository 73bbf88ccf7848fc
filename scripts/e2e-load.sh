#!/usr/bin/env bash
# Runs the end-to-end tests (ctest -L e2e) on a machine kept busy: one
# busy-looping process per core (two at least) runs for the whole time, so
# that the game, the X server and the tests share the processors with them.
# Builds first if needed.
#   scripts/e2e-load.sh [RUNS]    # RUNS rounds of the e2e tests, 1 by default
# Each busy process ends by itself after at most an hour, and is ended by
# process id when the script ends, however it ends.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-1}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || {
  echo "usage: scripts/e2e-load.sh [RUNS]" >&2
  exit 2
}

bash scripts/deps.sh --test
cmake --preset native -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"${PSOHONBA_JOBS:-$(nproc)}"

busy=()
tests=""
# Ends, by process id, the tests in progress (their scripts clean up on
# SIGTERM) and the busy processes.
stop_all() {
  local pid
  if [[ -n "$tests" ]]; then
    kill -TERM -- "-$tests" 2>/dev/null || true
    wait "$tests" 2>/dev/null || true
    tests=""
  fi
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

cores=$(nproc)
((cores >= 2)) || cores=2
for _ in $(seq "$cores"); do
  bash -c 'end=$((SECONDS + 3600)); while ((SECONDS < end)); do :; done' &
  busy+=($!)
done
echo "e2e under load: $cores busy processes (${busy[*]}), $runs run(s)"

passed=0
failed=0
for run in $(seq "$runs"); do
  start=$(date +%s)
  rc=0
  # ctest runs as a process group of its own, in the background, so that a
  # signal to this script is taken at once and can end the tests with it.
  set -m
  (cd build && exec ctest -L e2e --no-tests=error --output-on-failure) &
  tests=$!
  set +m
  wait "$tests" || rc=$?
  tests=""
  took=$(($(date +%s) - start))
  if ((rc == 0)); then
    passed=$((passed + 1))
    echo "run $run: passed in $took s"
  else
    failed=$((failed + 1))
    echo "run $run: FAILED in $took s"
  fi
done
echo "e2e under load: $passed of $runs run(s) passed"
((failed == 0))
