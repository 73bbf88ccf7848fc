#!/usr/bin/env bash
# Builds the game and the benchmarks (Release) and measures them all:
#   1. painting, hit-testing and a click (Google Benchmark, headless), each
#      beside its floor;
#   2. under a private Xvfb with openbox: start-up to a viewable welcome
#      window against a bare SDL2 program (alternating runs, medians), resident
#      memory after 10 s with the board shown, CPU over 60 s with only the
#      welcome window shown and with the board shown (its lanes kept running
#      by a click on "Znovu" every 10 s), and a click's real path;
#   3. the timer ticks of the real event loop for TICK_SECONDS (default 600);
#   4. scaled windows: a full board repaint presented at scales 2 and 3 against
#      scale 1, resident memory with the board shown at scale 2, and start-up
#      at scale 2 against scale 1 (alternating runs, medians).
#
# Usage: scripts/bench.sh [TICK_SECONDS]
# Environment: BUILD_DIR (default build), STARTUP_RUNS (runs of each program,
# default 41), CPU_SECONDS (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

TICK_SECONDS=${1:-600}
BUILD=${BUILD_DIR:-build}
STARTUP_RUNS=${STARTUP_RUNS:-41}
CPU_SECONDS=${CPU_SECONDS:-60}
WELCOME="Vítejte ve frontě"
BOARD="Obtížnost 1"
BASELINE_TITLE="Základ SDL"

# --- Build ------------------------------------------------------------------
bash scripts/deps.sh --bench
cmake --preset native -B "$BUILD" -DBUILD_TESTING=ON >/dev/null
cmake --build "$BUILD" -j"${PSOHONBA_JOBS:-$(nproc)}" --target psohonba psohonba-bench-paint psohonba-tick-timing \
  psohonba-baseline-sdl psohonba-click-latency psohonba-xprobe
GAME=$BUILD/psohonba
B=$BUILD/bench
# The X probe of the end-to-end tests (tests/e2e/xprobe.cpp) times the
# start-ups, waits for windows and clicks into them.
PROBE=$BUILD/tests/psohonba-xprobe
BASELINE=$B/psohonba-baseline-sdl

WORK=$(mktemp -d /tmp/psohonba-bench.XXXXXX)
PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

SUMMARY=() FIGURES=()
# verdict WHAT MEASURED BUDGET OK(1/0, or - for a figure without a budget)
verdict() {
  FIGURES+=("$1"$'\t'"$2"$'\t'"$3")
  local v=MISS
  [[ $4 == 1 ]] && v=ok
  [[ $4 == - ]] && v=""
  SUMMARY+=("$(printf '%-44s %-30s %-18s %s' "$1" "$2" "$3" "$v")")
}
le() { awk -v a="$1" -v b="$2" 'BEGIN{exit !(a <= b)}'; }
median() { sort -g | awk '{v[NR]=$1} END{if (NR) print v[int((NR+1)/2)]; else print "nan"}'; }
quartile() { sort -g | awk '{v[NR]=$1} END{if (NR) print v[int((NR+3)/4)]; else print "nan"}'; }

echo "== Machine"
echo "nproc: $(nproc)"
lscpu | head -n 15 | sed 's/^/  /'
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

# --- 1. Painting, hit-testing, a click (headless) ----------------------------
echo
echo "== Painting and hit-testing (Google Benchmark, CPU time, median of 5)"
"$B/psohonba-bench-paint" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$WORK/paint.json" --benchmark_out_format=json | grep -E "^(Benchmark|-|BM_.*_median)"
# bm NAME KEY: a value of one result in the JSON report.
bm() {
  awk -v n="\"$1\"," -v k="\"$2\":" '$1 == "\"name\":" && $2 == n {f = 1; next}
    f && $1 == k {sub(",", "", $2); print $2 + 0; exit} f && /^ *}/ {f = 0}' "$WORK/paint.json"
}
floor_ns=$(bm BM_BoardCopyFloor_median cpu_time)
repaint_ns=$(bm BM_BoardFullRepaint_median cpu_time)
ratio=$(awk -v a="$repaint_ns" -v b="$floor_ns" 'BEGIN{printf "%.2f", a / b}')
verdict "full board repaint / copy of its pixels" \
  "$(awk -v r="$ratio" -v a="$repaint_ns" -v b="$floor_ns" 'BEGIN{printf "%sx (%.1f / %.1f us)", r, a / 1e3, b / 1e3}')" \
  "<= 3x" "$(le "$ratio" 3 && echo 1 || echo 0)"
verdict "board pixels painted per mover tick, mean" \
  "$(awk -v a="$(bm BM_MoverTick_median px_per_tick)" 'BEGIN{printf "%.0f of 174720", a}')" "only what changed" 1
verdict "board pixels painted per mover tick, max" "$(bm BM_MoverTick_median max_px_per_tick) of 174720" \
  "only what changed" 1
most=$(bm BM_MoverTick_median max_presents_per_tick)
verdict "board hand-overs per loop pass, at most" "$most" "1" "$(le "$most" 1 && echo 1 || echo 0)"
present1=$(bm BM_BoardPresentScaled/1_median cpu_time)
for sc in 2 3; do
  presentN=$(bm "BM_BoardPresentScaled/${sc}_median" cpu_time)
  ratio=$(awk -v a="$presentN" -v b="$present1" 'BEGIN{printf "%.2f", a / b}')
  budget=$([[ $sc == 2 ]] && echo 2.5 || echo 4)
  verdict "full board presented at scale $sc / scale 1" \
    "$(awk -v r="$ratio" -v a="$presentN" -v b="$present1" 'BEGIN{printf "%sx (%.0f / %.0f us)", r, a / 1e3, b / 1e3}')" \
    "<= ${budget}x" "$(le "$ratio" "$budget" && echo 1 || echo 0)"
done
click_ns=$(bm BM_ClickRunner/manual_time_median real_time)
verdict "click on a runner, in process (press..copy)" "$(awk -v n="$click_ns" 'BEGIN{printf "%.3f ms", n / 1e6}')" \
  "< 1 ms" "$(le "$click_ns" 1000000 && echo 1 || echo 0)"

# --- 2. Under Xvfb with openbox ---------------------------------------------
start_display() {
  local n="" fd try
  for try in 1 2 3; do
    rm -f "$WORK/display"
    exec {fd}>"$WORK/display"
    Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    PIDS+=($!)
    exec {fd}>&-
    for _ in $(seq 200); do
      n=$(cat "$WORK/display" 2>/dev/null || true)
      [[ -n "$n" ]] && break
      sleep 0.05
    done
    if [[ -n "$n" ]]; then
      export DISPLAY=":$n"
      openbox >"$WORK/openbox.log" 2>&1 &
      PIDS+=($!)
      for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep "window id" >/dev/null && return 0
        sleep 0.05
      done
    fi
    echo "starting Xvfb with openbox failed (try $try)" >&2
    sleep 0.5
  done
  echo "could not start Xvfb with openbox" >&2
  exit 1
}

# Stops the benchmark when a program it measures is no longer running.
alive() {
  kill -0 "$1" 2>/dev/null && return 0
  echo "$2 ended during the measurement" >&2
  exit 1
}

# Ends a program started here and waits for it.
stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

ticks_per_s=$(getconf CLK_TCK)
# CPU time of a process so far: utime + stime in clock ticks.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# The same in nanoseconds, from the scheduler, summed over its threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END{print s + 0}'; }
rss_kb() { awk '/^VmRSS:/{print $2}' "/proc/$1/status"; }

# cpu_window PID SECONDS [EVERY CMD...]: CPU share of one core over SECONDS,
# running CMD at the start and every EVERY seconds after. Prints "percent-by-stat
# percent-by-schedstat".
cpu_window() {
  local pid=$1 secs=$2 every=${3:-0} t0 s0 n0 t1 s1 n1 elapsed next
  shift 3 || shift $#
  t0=$(date +%s%N)
  s0=$(cpu_ticks "$pid")
  n0=$(cpu_ns "$pid")
  next=0
  while :; do
    elapsed=$((($(date +%s%N) - t0) / 1000000))
    ((elapsed >= secs * 1000)) && break
    if ((every > 0 && elapsed >= next * 1000)); then
      "$@" || true
      next=$((next + every))
    fi
    sleep 0.2
  done
  t1=$(date +%s%N)
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "nan nan"
    return
  fi
  s1=$(cpu_ticks "$pid")
  n1=$(cpu_ns "$pid")
  awk -v s="$((s1 - s0))" -v n="$((n1 - n0))" -v t="$((t1 - t0))" -v hz="$ticks_per_s" \
    'BEGIN{printf "%.3f %.3f\n", 100 * s / hz / (t / 1e9), 100 * n / t}'
}

start_display
echo
echo "== Under Xvfb with openbox (DISPLAY=$DISPLAY)"

echo "-- start-up to a viewable window, $STARTUP_RUNS runs each, alternating"
"$PROBE" launch "$BASELINE_TITLE" 10000 "$BASELINE" >/dev/null
"$PROBE" launch "$WELCOME" 10000 "$GAME" >/dev/null
: >"$WORK/startup.base"
: >"$WORK/startup.game"
for _ in $(seq "$STARTUP_RUNS"); do
  "$PROBE" launch "$BASELINE_TITLE" 10000 "$BASELINE" >>"$WORK/startup.base"
  "$PROBE" launch "$WELCOME" 10000 "$GAME" >>"$WORK/startup.game"
done
base_ms=$(median <"$WORK/startup.base")
game_ms=$(median <"$WORK/startup.game")
base_q=$(quartile <"$WORK/startup.base")
game_q=$(quartile <"$WORK/startup.game")
ratio=$(awk -v a="$game_ms" -v b="$base_ms" 'BEGIN{printf "%.2f", a / b}')
echo "baseline: median $base_ms ms (lower quartile $base_q)"
echo "game:     median $game_ms ms (lower quartile $game_q)"
echo "ratio of medians: $ratio (of lower quartiles: $(awk -v a="$game_q" -v b="$base_q" 'BEGIN{printf "%.2f", a / b}'))"
verdict "start-up to viewable, game / bare SDL2" "${ratio}x ($game_ms / $base_ms ms)" "<= 1.15x" \
  "$(le "$ratio" 1.15 && echo 1 || echo 0)"

echo "-- the baseline: memory after 10 s, CPU over $CPU_SECONDS s"
"$BASELINE" >/dev/null 2>&1 &
pid=$!
PIDS+=("$pid")
"$PROBE" window "$BASELINE_TITLE" 10000 >/dev/null
sleep 10
alive "$pid" "the baseline"
echo "baseline VmRSS: $(rss_kb "$pid") kB"
read -r pct pct_ns < <(cpu_window "$pid" "$CPU_SECONDS" 0)
alive "$pid" "the baseline"
echo "baseline CPU: $pct % (by /proc/PID/stat), $pct_ns % (by schedstat)"
stop "$pid"

echo "-- the game, only the welcome window shown: CPU over $CPU_SECONDS s"
"$GAME" >"$WORK/game.log" 2>&1 &
pid=$!
PIDS+=("$pid")
"$PROBE" window "$WELCOME" 10000 >/dev/null
sleep 2
read -r pct pct_ns < <(cpu_window "$pid" "$CPU_SECONDS" 0)
alive "$pid" "the game"
echo "welcome CPU: $pct % (by /proc/PID/stat), $pct_ns % (by schedstat); VmRSS $(rss_kb "$pid") kB"
verdict "CPU, welcome window only ($CPU_SECONDS s)" "$pct %" "<= 0.2 %" "$(le "$pct" 0.2 && echo 1 || echo 0)"
stop "$pid"

# click_in TITLE X Y: a click at client pixel (X, Y) of the window titled TITLE.
click_in() { "$PROBE" --title "$1" click "$2" "$3" >/dev/null; }

# board_running SCALE: starts the game at SCALE (setting pid), shows the board
# and starts a new hunt on it with "Znovu".
board_running() {
  local s=$1
  PSOHONBA_SCALE=$s "$GAME" >"$WORK/game.log" 2>&1 &
  pid=$!
  PIDS+=("$pid")
  "$PROBE" window "$WELCOME" 10000 >/dev/null
  click_in "$WELCOME" $((264 * s)) $((148 * s)) # "DO TOHO!"
  "$PROBE" window "$BOARD" 10000 >/dev/null
  click_in "$BOARD" $((60 * s)) $((316 * s)) # "Znovu"
}

echo "-- the game, board shown, \"Znovu\" every 10 s: memory after 10 s, CPU over $CPU_SECONDS s"
board_running 1
sleep 10
alive "$pid" "the game"
rss=$(rss_kb "$pid")
echo "board VmRSS after 10 s: $rss kB"
verdict "resident memory, board shown 10 s" "$(awk -v k="$rss" 'BEGIN{printf "%.1f MB", k / 1024}')" "<= 15 MB" \
  "$(le "$rss" $((15 * 1024)) && echo 1 || echo 0)"
read -r pct pct_ns < <(cpu_window "$pid" "$CPU_SECONDS" 10 click_in "$BOARD" 60 316)
alive "$pid" "the game"
echo "board CPU: $pct % (by /proc/PID/stat), $pct_ns % (by schedstat)"
verdict "CPU, board shown, lanes running ($CPU_SECONDS s)" "$pct %" "<= 0.5 %" "$(le "$pct" 0.5 && echo 1 || echo 0)"
stop "$pid"

echo "-- a click on a runner, real path"
"$B/psohonba-click-latency" 200 | tee "$WORK/click.txt"
real_ms=$(awk '/sent to the X server/{print $(NF-7)}' "$WORK/click.txt")
verdict "click on a runner, real path (median)" "$real_ms ms" "< 1 ms" "$(le "$real_ms" 1 && echo 1 || echo 0)"

# The same on a screen without a window manager: openbox takes each click on
# a window first (its click-to-focus grab) and then lets the server pass it
# on, so the figure above holds the manager's turn too; this one is the
# server's and the game's alone.
echo "-- a click on a runner, real path, no window manager"
rm -f "$WORK/plain"
exec {pfd}>"$WORK/plain"
Xvfb -displayfd "$pfd" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$WORK/xvfb-plain.log" 2>&1 &
plain_pid=$!
PIDS+=("$plain_pid")
exec {pfd}>&-
plain=""
for _ in $(seq 200); do
  plain=$(cat "$WORK/plain" 2>/dev/null || true)
  [[ -n "$plain" ]] && break
  sleep 0.05
done
[[ -n "$plain" ]] || { echo "could not start a plain Xvfb" >&2; exit 1; }
DISPLAY=":$plain" "$B/psohonba-click-latency" 200 | tee "$WORK/click-plain.txt"
stop "$plain_pid"
plain_ms=$(awk '/sent to the X server/{print $(NF-7)}' "$WORK/click-plain.txt")
verdict "  the same, no window manager (median)" "$plain_ms ms" "" -

# --- Scaled windows -----------------------------------------------------------
echo
echo "-- scale 2: start-up against scale 1, $STARTUP_RUNS runs each, alternating"
: >"$WORK/startup.s1"
: >"$WORK/startup.s2"
PSOHONBA_SCALE=1 "$PROBE" launch "$WELCOME" 10000 "$GAME" >/dev/null
PSOHONBA_SCALE=2 "$PROBE" launch "$WELCOME" 10000 "$GAME" >/dev/null
for _ in $(seq "$STARTUP_RUNS"); do
  PSOHONBA_SCALE=1 "$PROBE" launch "$WELCOME" 10000 "$GAME" >>"$WORK/startup.s1"
  PSOHONBA_SCALE=2 "$PROBE" launch "$WELCOME" 10000 "$GAME" >>"$WORK/startup.s2"
done
s1_ms=$(median <"$WORK/startup.s1")
s2_ms=$(median <"$WORK/startup.s2")
ratio=$(awk -v a="$s2_ms" -v b="$s1_ms" 'BEGIN{printf "%.2f", a / b}')
echo "scale 1: median $s1_ms ms; scale 2: median $s2_ms ms; ratio $ratio"
verdict "start-up to viewable, scale 2 / scale 1" "${ratio}x ($s2_ms / $s1_ms ms)" "<= 1.15x" \
  "$(le "$ratio" 1.15 && echo 1 || echo 0)"

echo "-- scale 2: memory with the board shown"
board_running 2
sleep 10
alive "$pid" "the game at scale 2"
rss=$(rss_kb "$pid")
echo "board VmRSS at scale 2 after 10 s: $rss kB"
verdict "resident memory, board shown, scale 2" "$(awk -v k="$rss" 'BEGIN{printf "%.1f MB", k / 1024}')" "<= 20 MB" \
  "$(le "$rss" $((20 * 1024)) && echo 1 || echo 0)"
stop "$pid"

# --- 3. Timer ticks of the real loop ----------------------------------------
echo
echo "== Timer ticks of the real event loop, $TICK_SECONDS s"
"$B/psohonba-tick-timing" "$TICK_SECONDS" | tee "$WORK/ticks.txt"
read -r med p99 < <(awk '/lateness/{print $3, $6}' "$WORK/ticks.txt")
verdict "tick lateness, median" "$med ms" "<= 0.3 ms" "$(le "$med" 0.3 && echo 1 || echo 0)"
verdict "tick lateness, p99" "$p99 ms" "<= 2 ms" "$(le "$p99" 2 && echo 1 || echo 0)"
drift=$(awk '/drift/{print $2}' "$WORK/ticks.txt")
verdict "tick drift over the run" "$drift ms" "none (|x| < 0.1 ms)" \
  "$(awk -v d="$drift" 'BEGIN{exit !(d < 0.1 && d > -0.1)}' && echo 1 || echo 0)"

echo
echo "== Summary (machine: $(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p'); load $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-44s %-30s %-18s %s\n' "what" "measured" "budget" ""
printf '%s\n' "${SUMMARY[@]}"
# The table of the last figures in docs/performance.md (scripts/figures.py).
printf '%s\n' "${FIGURES[@]}" | python3 scripts/figures.py docs/performance.md desktop
