#!/usr/bin/env bash
# Shared by the end-to-end tests: a private X server (Xvfb) with a window
# manager (openbox), the game started on it, and helpers to find windows,
# click as a person would, and read back screen pixels.
set -euo pipefail

GAME=${1:?usage: test.sh PATH-TO-psohonba}
WORK=$(mktemp -d /tmp/psohonba-e2e.XXXXXX)
GAME_PID=""
XVFB_PID=""
WM_PID=""

fail() {
  echo "FAIL: $*" >&2
  shot "$WORK/failure.png" || true
  echo "screenshot: $WORK/failure.png" >&2
  exit 1
}

cleanup() {
  [[ -n "$GAME_PID" ]] && kill "$GAME_PID" 2>/dev/null || true
  [[ -n "$WM_PID" ]] && kill "$WM_PID" 2>/dev/null || true
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

# Starts Xvfb on the first free display from :90 and openbox on it, and
# waits until the window manager has announced itself on the root window
# (SDL looks for one only once, when it starts).
start_display() {
  local n
  for n in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    break
  done
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
  openbox >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.05
  done
  fail "openbox did not start"
}

start_game() {
  "$GAME" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
}

# Waits for a viewable window with this exact title; prints its id.
wait_window() {
  local title=$1 id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  fail "no window \"$title\""
}

wait_no_window() {
  local title=$1
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "window \"$title\" still shown"
}

# Client area of a window: prints "X Y W H" in screen coordinates.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /^ *Width/{w=$NF} /^ *Height/{h=$NF} END{print x, y, w, h}'
}

# Outer top-left corner of a window, frame included: prints "X Y".
outer_position() {
  local id=$1 x y w h l r t b
  read -r x y w h < <(client_geometry "$id")
  read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
  echo "$((x - ${l:-0})) $((y - ${t:-0}))"
}

# Moves the pointer to client pixel (cx, cy) of a window and clicks there.
click_client() {
  local id=$1 cx=$2 cy=$3 x y w h
  read -r x y w h < <(client_geometry "$id")
  xdotool mousemove "$((x + cx))" "$((y + cy))"
  sleep 0.05
  xdotool click 1
}

move_client() {
  local id=$1 cx=$2 cy=$3 x y w h
  read -r x y w h < <(client_geometry "$id")
  xdotool mousemove "$((x + cx))" "$((y + cy))"
}

shot() {
  xwd -root -silent | /usr/bin/convert xwd:- "$1"
}

# Colour of screen pixel (x, y) as "R,G,B".
screen_pixel() {
  xwd -root -silent | /usr/bin/convert xwd:- -crop "1x1+$1+$2" -depth 8 txt:- |
    sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# Colour of a window's client pixel (cx, cy).
client_pixel() {
  local id=$1 cx=$2 cy=$3 x y w h
  read -r x y w h < <(client_geometry "$id")
  screen_pixel "$((x + cx))" "$((y + cy))"
}

expect_eq() {
  [[ "$1" == "$2" ]] || fail "$3: expected '$2', got '$1'"
}
