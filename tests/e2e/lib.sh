#!/usr/bin/env bash
# Shared by the end-to-end tests: a private X server (Xvfb) with a window
# manager (openbox), the game started on it, and helpers to find windows,
# click and type as a person would, and read back screen pixels.
#
# A test script is run as: bash test_NAME.sh PATH-TO-psohonba [PATH-TO-xprobe]
# (xprobe, built from xprobe.cpp, defaults to tests/psohonba-xprobe beside
# the game in the build tree).
set -euo pipefail

GAME=${1:?usage: test.sh PATH-TO-psohonba [PATH-TO-xprobe]}
XPROBE=${2:-$(dirname "$GAME")/tests/psohonba-xprobe}
[[ -x "$GAME" ]] || {
  echo "no game at $GAME" >&2
  exit 1
}
[[ -x "$XPROBE" ]] || {
  echo "no xprobe at $XPROBE" >&2
  exit 1
}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/psohonba-e2e.XXXXXX")
GAME_PID=""
XVFB_PID=""
WM_PID=""
FAILED=""
T0=$(date +%s%N)

# Seconds since the script started, for the log.
elapsed() { echo "$((($(date +%s%N) - T0) / 1000000))" | awk '{printf "%.2f", $1 / 1000}'; }

step() { echo "[$(elapsed) s] $*"; }

fail() {
  FAILED=1
  echo "FAIL [$(elapsed) s]: $*" >&2
  if [[ -n "${DISPLAY:-}" ]] && shot "$WORK/failure.png" 2>/dev/null; then
    echo "screenshot: $WORK/failure.png" >&2
  fi
  if [[ -n "$GAME_PID" ]] && ! game_running; then
    local rc=0
    if [[ $BASHPID != "$$" ]]; then
      # A subshell of $(...) cannot collect the exit code.
      echo "the game has ended" >&2
    else
      wait "$GAME_PID" || rc=$?
      GAME_PID=""
      if ((rc > 128)); then
        echo "the game has ended with exit code $rc (signal $(kill -l $((rc - 128)) 2>/dev/null || echo $((rc - 128))))" >&2
      else
        echo "the game has ended with exit code $rc" >&2
      fi
    fi
  fi
  if [[ -n "$WM_PID" ]] && ! alive "$WM_PID"; then
    echo "openbox has ended:" >&2
    sed 's/^/  /' "$WORK/openbox.log" >&2
  fi
  if [[ -s "$WORK/game.log" ]]; then
    echo "game output:" >&2
    sed 's/^/  /' "$WORK/game.log" >&2
  fi
  exit 1
}

# Whether a process this script started still runs: not ended, and not
# ended and waiting to be reaped (kill -0 succeeds on those).
alive() {
  local state
  [[ -n "$1" ]] || return 1
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || true)
  [[ -n "$state" && "$state" != Z ]]
}

# Ends a process this script started, if there is one.
stop_pid() {
  if [[ -n "$1" ]]; then kill "$1" 2>/dev/null || true; fi
}

cleanup() {
  local rc=$?
  stop_pid "$GAME_PID"
  stop_pid "$WM_PID"
  stop_pid "$XVFB_PID"
  wait 2>/dev/null || true
  if [[ $rc -eq 0 && -z "$FAILED" ]]; then
    rm -rf "$WORK"
  else
    echo "kept: $WORK" >&2
  fi
}
trap cleanup EXIT

# Starts Xvfb on a display number of its own choosing (so that tests run by
# others at the same time cannot take the same one) and openbox on it, and
# waits until the window manager has announced itself on the root window
# (SDL looks for one only once, when it starts). Tries three times. Xvfb runs
# with -noreset: by default it resets when its last client leaves, and a
# reset racing with openbox's start cuts openbox off later.
start_display() {
  local try
  for try in 1 2 3; do
    try_display && return 0
    step "starting the display failed (try $try): $DISPLAY_PROBLEM"
    sed 's/^/  xvfb: /' "$WORK/xvfb.log" 2>/dev/null || true
    sed 's/^/  openbox: /' "$WORK/openbox.log" 2>/dev/null || true
    stop_pid "$WM_PID"
    stop_pid "$XVFB_PID"
    wait 2>/dev/null || true
    WM_PID=""
    XVFB_PID=""
    sleep 0.5
  done
  fail "could not start Xvfb with openbox"
}

try_display() {
  local n="" fd
  DISPLAY_PROBLEM="Xvfb ended at once"
  rm -f "$WORK/display" "$WORK/openbox.log"
  exec {fd}>"$WORK/display"
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec {fd}>&-
  for _ in $(seq 200); do
    n=$(cat "$WORK/display" 2>/dev/null || true)
    [[ -n "$n" ]] && break
    alive "$XVFB_PID" || return 1
    sleep 0.05
  done
  DISPLAY_PROBLEM="Xvfb gave no display number"
  [[ -n "$n" ]] || return 1
  export DISPLAY=":$n"
  DISPLAY_PROBLEM="Xvfb on :$n did not answer"
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
  done
  xdpyinfo >/dev/null 2>&1 || return 1
  openbox >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    DISPLAY_PROBLEM="openbox on :$n ended before it was ready"
    alive "$WM_PID" || return 1
    sleep 0.05
  done
  DISPLAY_PROBLEM="openbox on :$n did not announce itself"
  return 1
}

start_game() {
  alive "$WM_PID" || fail "openbox has ended"
  "$GAME" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  GAME_START=$(date +%s%N)
}

# Milliseconds since the game was started.
game_ms() { echo "$((($(date +%s%N) - GAME_START) / 1000000))"; }

# Sleeps until the game has run for this many milliseconds.
sleep_until_game_ms() {
  local left=$(($1 - $(game_ms)))
  ((left > 0)) && sleep "$(awk -v ms="$left" 'BEGIN{printf "%.3f", ms / 1000}')"
  return 0
}

# Whether the game process is still running (not yet ended or a zombie).
game_running() {
  alive "$GAME_PID"
}

# Waits up to $1 seconds for the game to end and sets GAME_RC to its exit
# code; fails when it is still running.
# shellcheck disable=SC2034 # GAME_RC is read by the test scripts
wait_game_exit() {
  local limit=$1
  for _ in $(seq $((limit * 20))); do
    if ! game_running; then
      GAME_RC=0
      wait "$GAME_PID" || GAME_RC=$?
      GAME_PID=""
      return 0
    fi
    sleep 0.05
  done
  fail "the game is still running after $limit s"
}

# Waits for a viewable window with this exact title; prints its id.
wait_window() {
  "$XPROBE" window "$1" 10000 || fail "no window \"$1\""
}

# Waits until no window with this title is viewable.
wait_no_window() {
  "$XPROBE" gone "$1" 5000 || fail "window \"$1\" still shown"
}

# Whether a window with this title is viewable right now.
window_shown() {
  "$XPROBE" window "$1" >/dev/null
}

# Client area of a window: prints "X Y W H" in screen coordinates.
client_geometry() {
  "$XPROBE" client "$1"
}

# The window manager's frame around a window: prints "LEFT RIGHT TOP BOTTOM".
frame_extents() {
  local e
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
  echo "${e:-0 0 0 0}"
}

# Outer top-left corner of a window, frame included: prints "X Y".
outer_position() {
  local x y w h l r t b
  read -r x y w h < <(client_geometry "$1")
  read -r l r t b < <(frame_extents "$1")
  echo "$((x - l)) $((y - t))"
}

# Outer size of a window, frame included: prints "W H".
outer_size() {
  local x y w h l r t b
  read -r x y w h < <(client_geometry "$1")
  read -r l r t b < <(frame_extents "$1")
  echo "$((w + l + r)) $((h + t + b))"
}

# Moves the pointer to client pixel (cx, cy) of a window.
move_client() {
  local x y w h
  read -r x y w h < <(client_geometry "$1")
  xdotool mousemove "$((x + $2))" "$((y + $3))"
}

# Moves the pointer to client pixel (cx, cy) of a window and clicks there.
click_client() {
  move_client "$@"
  sleep 0.05
  xdotool click 1
}

# Sends keys (xdotool names, e.g. Tab space Return) to whatever has the
# keyboard focus, as a person typing.
press_keys() {
  xdotool key --delay 80 "$@"
}

# The whole screen as a PNG.
shot() {
  "$XPROBE" shot - | convert ppm:- "png:$1"
}

# Colour of screen pixel (x, y) as "R,G,B".
screen_pixel() {
  "$XPROBE" pixel "$1" "$2"
}

# Colour of a window's client pixel (cx, cy).
client_pixel() {
  "$XPROBE" --win "$1" pixel "$2" "$3"
}

# How many pixels of colour R,G,B lie in a client region X Y W H.
client_count() {
  "$XPROBE" --win "$1" count "$2" "$3" "$4" "$5" "$6"
}

# Leftmost client x of colour R,G,B in a client region, or "none".
client_find() {
  "$XPROBE" --win "$1" find "$2" "$3" "$4" "$5" "$6" || true
}

# The pointer's cursor as a signature, and that of a standard X cursor.
cursor_now() { "$XPROBE" cursor; }
cursor_of() { "$XPROBE" cursor-of "$1"; }

expect_eq() {
  [[ "$1" == "$2" ]] || fail "$3: expected '$2', got '$1'"
}

# expect_ge VALUE MIN WHAT
expect_ge() {
  (($1 >= $2)) || fail "$3: expected at least $2, got $1"
}

# expect_in VALUE MIN MAX WHAT
expect_in() {
  (($1 >= $2 && $1 <= $3)) || fail "$4: expected $2..$3, got $1"
}
