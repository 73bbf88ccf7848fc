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

# Ends a process this script started, if there is one: SIGTERM, up to 5 s
# to go, then SIGKILL; and reaps it.
stop_pid() {
  local pid=$1
  [[ -n "$pid" ]] || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    alive "$pid" || break
    sleep 0.05
  done
  if alive "$pid"; then
    echo "process $pid did not end on SIGTERM: killed" >&2
    kill -KILL "$pid" 2>/dev/null || true
  fi
  # Reaps it, but only while it is there to reap: when a signal to the whole
  # process group ended it while this script was taking a signal too, bash
  # may have lost its exit status, and a wait for it would never return.
  if [[ -e /proc/$pid ]]; then wait "$pid" 2>/dev/null || true; fi
}

# Starts a command in the background that ends with this script: the kernel
# sends it SIGTERM when the script ends, even by SIGKILL (as ctest ends a test
# that runs out of time), where no trap runs.
spawn() {
  if [[ -n "$PDEATHSIG" ]]; then
    setpriv --pdeathsig TERM "$@" &
  else
    "$@" &
  fi
}
PDEATHSIG=""
if setpriv --pdeathsig TERM true 2>/dev/null; then PDEATHSIG=1; fi

# Runs on every exit: the game, openbox and Xvfb are ended by process id.
cleanup() {
  local rc=$?
  trap '' INT TERM HUP
  stop_pid "$NAP_PID"
  stop_pid "$GAME_PID"
  stop_pid "$WM_PID"
  stop_pid "$XVFB_PID"
  GAME_PID="" WM_PID="" XVFB_PID=""
  if [[ $rc -eq 0 && -z "$FAILED" ]]; then
    rm -rf "$WORK"
  else
    echo "kept: $WORK" >&2
  fi
}

# A signal ends the script through the EXIT trap, which cleans up. Bash
# runs the trap when the command in progress returns: every wait below has
# its own deadline.
on_signal() {
  FAILED=1
  echo "stopped by SIG$1 [$(elapsed) s]" >&2
  exit "$2"
}
trap cleanup EXIT
trap 'on_signal INT 130' INT
trap 'on_signal TERM 143' TERM
trap 'on_signal HUP 129' HUP

# Starts Xvfb on a display number of its own choosing (so that tests run by
# others at the same time cannot take the same one) and openbox on it, and
# waits until the window manager has announced itself on the root window
# (SDL looks for one only once, when it starts). Tries three times. Xvfb runs
# with -noreset: by default it resets when its last client leaves, and a
# reset racing with openbox's start cuts openbox off later.
# SCREEN_DEPTH (default 24) sets the screen's colour depth, SCREEN_SIZE
# (default 1280x1024) its size; with WINDOW_MANAGER=none no window manager
# is started.
SCREEN_DEPTH=${SCREEN_DEPTH:-24}
SCREEN_SIZE=${SCREEN_SIZE:-1280x1024}
WINDOW_MANAGER=${WINDOW_MANAGER:-openbox}
start_display() {
  local try
  for try in 1 2 3; do
    try_display && return 0
    step "starting the display failed (try $try): $DISPLAY_PROBLEM"
    sed 's/^/  xvfb: /' "$WORK/xvfb.log" 2>/dev/null || true
    sed 's/^/  openbox: /' "$WORK/openbox.log" 2>/dev/null || true
    stop_pid "$WM_PID"
    stop_pid "$XVFB_PID"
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
  spawn Xvfb -displayfd "$fd" -screen 0 "${SCREEN_SIZE}x$SCREEN_DEPTH" -dpi 96 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1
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
  [[ "$WINDOW_MANAGER" == none ]] && return 0
  start_window_manager
}

# The window a running window manager has announced on the root window, or
# nothing (a manager that was killed leaves its announcement behind, naming a
# window that is gone).
wm_check_window() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # *\(0x[0-9a-f]*\).*/\1/p')
  [[ -n "$id" ]] && xprop -id "$id" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && echo "$id"
  return 0
}

# Starts openbox on the display and waits until it has announced itself.
start_window_manager() {
  spawn openbox >"$WORK/openbox.log" 2>&1
  WM_PID=$!
  for _ in $(seq 200); do
    [[ -n "$(wm_check_window)" ]] && return 0
    DISPLAY_PROBLEM="openbox on $DISPLAY ended before it was ready"
    alive "$WM_PID" || return 1
    sleep 0.05
  done
  DISPLAY_PROBLEM="openbox on $DISPLAY did not announce itself"
  return 1
}

# start_game [NAME=VALUE...]: the game, with these settings in its environment.
start_game() {
  [[ "$WINDOW_MANAGER" == none || -z "$WM_PID" ]] || alive "$WM_PID" || fail "openbox has ended"
  spawn env "$@" "$GAME" >"$WORK/game.log" 2>&1
  GAME_PID=$!
  GAME_START=$(date +%s%N)
}

# Milliseconds since the game was started.
game_ms() { echo "$((($(date +%s%N) - GAME_START) / 1000000))"; }

# Sleeps in the background and waits for it: a signal then ends the script
# at once, not after the sleep.
nap() {
  sleep "$1" &
  NAP_PID=$!
  wait "$NAP_PID" || true
  NAP_PID=""
}
NAP_PID=""

# Sleeps until the game has run for this many milliseconds: for a test that
# lets the game's own time pass, not to wait for something to show.
sleep_until_game_ms() {
  local left=$(($1 - $(game_ms)))
  ((left > 0)) && nap "$(awk -v ms="$left" 'BEGIN{printf "%.3f", ms / 1000}')"
  return 0
}

# Whether the game process is still running (not yet ended or a zombie).
game_running() {
  alive "$GAME_PID"
}

game_ended() { ! game_running; }

# --- Waiting -----------------------------------------------------------------
# A test waits for the state it expects, up to a deadline, and goes on as soon
# as it holds; it never sleeps and then looks. Deadlines are generous: a
# loaded machine is slow, and a state that comes in time costs nothing.

# Default deadline of the waits below, in milliseconds.
SOON_MS=${PSOHONBA_E2E_SOON_MS:-8000}

# The moment SECONDS (may be fractional) from now, in nanoseconds.
deadline_ns() { echo $(($(date +%s%N) + $(awk -v s="$1" 'BEGIN{printf "%d", s * 1000000000}'))); }

# wait_for SECONDS CMD...: runs CMD every 50 ms until it succeeds; returns 1
# when it has not by the deadline.
wait_for() {
  local end
  end=$(deadline_ns "$1")
  shift
  until "$@"; do
    (($(date +%s%N) < end)) || return 1
    sleep 0.05
  done
}

# hold_for SECONDS WHAT CMD...: a bounded observation that something does not
# happen: CMD must succeed at every look for that long, or the test fails.
hold_for() {
  local end what=$2
  end=$(deadline_ns "$1")
  shift 2
  while (($(date +%s%N) < end)); do
    "$@" || fail "$what"
    sleep 0.05
  done
}

# Waits up to $1 seconds for the game to end and sets GAME_RC to its exit
# code; fails when it is still running.
# shellcheck disable=SC2034 # GAME_RC is read by the test scripts
wait_game_exit() {
  wait_for "$1" game_ended || fail "the game is still running after $1 s"
  GAME_RC=0
  wait "$GAME_PID" || GAME_RC=$?
  GAME_PID=""
}

# The xprobe measurement of a window (WIN "-": of the screen) once the
# comparison holds: expect_soon WIN OP VALUE WHAT MEASUREMENT ARGS...
# (OP >=, <=, == or !=; see xprobe.cpp). Fails with the last value when it
# does not hold within SOON_MS.
expect_soon() {
  local win=$1 op=$2 want=$3 what=$4 v
  shift 4
  if [[ "$win" == - ]]; then
    v=$("$XPROBE" until "$op" "$want" "$SOON_MS" "$@") || fail "$what: expected $op $want, got $v (waited $SOON_MS ms)"
  else
    v=$("$XPROBE" --win "$win" until "$op" "$want" "$SOON_MS" "$@") ||
      fail "$what: expected $op $want, got $v (waited $SOON_MS ms)"
  fi
}

# A bounded observation that a measurement keeps comparing to a value:
# expect_steady WIN OP VALUE MS WHAT MEASUREMENT ARGS...
expect_steady() {
  local win=$1 op=$2 want=$3 ms=$4 what=$5 v at
  shift 5
  local on=(--win "$win")
  [[ "$win" == - ]] && on=()
  v=$("$XPROBE" "${on[@]}" --since "$GAME_START" hold "$op" "$want" "$ms" "$@") || {
    read -r v at <<<"$v"
    fail "$what: expected $op $want throughout $ms ms, got $v at $at ms"
  }
}

# Waits for a viewable window with this exact title; prints its id.
wait_window() {
  "$XPROBE" window "$1" 20000 || fail "no window \"$1\""
}

# Waits until no window with this title is viewable.
wait_no_window() {
  "$XPROBE" gone "$1" 10000 || fail "window \"$1\" still shown"
}

# Whether a window with this title is viewable right now. A probe answers
# yes or no; when it cannot answer (exit 2: no display, a bad argument) the
# test fails, so that a negative check (window_shown X && fail) never passes
# on a probe that errs.
window_shown() {
  local rc=0
  "$XPROBE" window "$1" >/dev/null || rc=$?
  ((rc <= 1)) || fail "xprobe could not look for window \"$1\" (exit $rc)"
  return "$rc"
}

# Whether the window manager has gone: its announcement names no live window.
wm_gone() { [[ -z "$(wm_check_window)" ]]; }

# The window that has the keyboard focus.
focus_window() { xdotool getwindowfocus 2>/dev/null || true; }

has_focus() { [[ "$(focus_window)" == "$1" ]]; }

# Waits until the window has the keyboard focus: wait_focus WIN WHAT.
wait_focus() {
  wait_for 10 has_focus "$1" ||
    fail "$2: the keyboard focus is on window $(focus_window), not $1"
}

# Position of a window in the stacking order of managed windows, bottom 0.
stack_index() {
  local list i=0 id
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  for id in $list; do
    if (($(printf '%d' "$id") == $1)); then
      echo "$i"
      return 0
    fi
    i=$((i + 1))
  done
  echo -1
}

# The topmost managed window.
top_window() {
  local stack
  stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  printf '%d\n' "${stack##* }"
}

# Whether a window is the topmost managed window.
on_top() { [[ "$(top_window)" == "$1" ]]; }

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

# Waits until a window's outer top-left corner is "X Y", then checks it:
# expect_position WIN "X Y" WHAT. The window manager places a window shortly
# after it is mapped.
position_is() { [[ "$(outer_position "$1")" == "$2" ]]; }

expect_position() {
  wait_for 10 position_is "$1" "$2" || true
  expect_eq "$(outer_position "$1")" "$2" "$3"
}

# Moves the pointer to client pixel (cx, cy) of a window.
move_client() {
  local x y w h
  read -r x y w h < <(client_geometry "$1") || true
  [[ -n "$x" && -n "$y" ]] || fail "no client area of window $1 to move the pointer to (gone?)"
  xdotool mousemove "$((x + $2))" "$((y + $3))" || fail "xdotool could not move the pointer"
}

# Moves the pointer to client pixel (cx, cy) of a window and clicks there.
click_client() {
  move_client "$@"
  sleep 0.05
  xdotool click 1 || fail "xdotool could not click"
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

# The pointer's cursor as a signature, and that of a standard X font cursor.
cursor_now() { "$XPROBE" cursor; }
cursor_of() { "$XPROBE" cursor-of "$1"; }

# The game's pointer shapes as X cursor signatures: ARROW, HAND, and CROSS
# (either of the two cross cursors, as "A|B" for expect_soon).
# shellcheck disable=SC2034 # read by the test scripts
load_cursors() {
  ARROW=$(cursor_of left_ptr)
  HAND=$(cursor_of hand2)
  CROSS="$(cursor_of tcross)|$(cursor_of crosshair)"
  [[ "$ARROW" != "$HAND" && "|$CROSS|" != *"|$ARROW|"* && "|$CROSS|" != *"|$HAND|"* ]] ||
    fail "the X font cursors cannot be told apart"
}

# Makes sure the game has handled all the input sent to it so far:
# sync_input WIN BUTTON_X BUTTON_Y BARE_X BARE_Y moves the pointer over a push
# button of the window and waits for the hand, then over its bare ground and
# waits for the arrow. The game handles input in order, so once it shows the
# arrow it has handled everything sent before. (Both places must be of that
# window, not covered by another.)
sync_input() {
  [[ -n "${ARROW:-}" ]] || load_cursors
  move_client "$1" "$2" "$3"
  expect_soon - == "$HAND" "pointer over a push button (waiting for the game to catch up)" cursor
  move_client "$1" "$4" "$5"
  expect_soon - == "$ARROW" "pointer over bare ground (waiting for the game to catch up)" cursor
}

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
