#!/usr/bin/env bash
# The game on a high-density desktop, enlarged by 2 pixel for pixel: chosen
# by the desktop's Xft.dpi of 192, and again by PSOHONBA_SCALE=2 over a
# 96-dpi desktop. Windows at twice their places and sizes, every 2 × 2 block
# of the screen exactly the colour of the layer's pixel, presses reaching the
# layer pixel under them, a runner caught.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

RENDER=${RENDER:-$(dirname "$XPROBE")/psohonba-render}
[[ -x "$RENDER" ]] || fail "no renderer at $RENDER"
WELCOME="Vítejte ve frontě"
BOARD="Obtížnost 1"
ORANGE=255,128,64 # runner of lane 1
CYAN=128,255,255  # ground of the tally icons

# The welcome window as the layer paints it at 1×, with each pot frame (the
# first until 1 s after start, the second from then): the reference the
# screen is compared with, whichever frame it shows.
"$RENDER" Form1 500 >"$WORK/welcome1.ppm"
"$RENDER" Form1 1500 >"$WORK/welcome2.ppm"

# Room for the enlarged windows: the board reaches x 1164, y 812.
SCREEN_SIZE=1600x1200
start_display

board_hidden() { ! window_shown "$BOARD"; }

# Plays the checks on a game started with the environment given.
check_scaled() {
  local how=$1 w b x y cw ch seen
  shift
  step "$how"
  spawn env "$@" "$GAME" >"$WORK/game.log" 2>&1
  GAME_PID=$!
  w=$(wait_window "$WELCOME")
  expect_position "$w" "568 390" "$how: the welcome window's outer corner"
  read -r _ _ cw ch < <(client_geometry "$w")
  expect_eq "$cw x $ch" "716 x 334" "$how: the welcome window's client area"
  # Every 2 × 2 block one colour, that of the layer's pixel at 1×.
  seen=$("$XPROBE" --win "$w" until == "1|2" "$SOON_MS" enlarged 2 "$WORK/welcome1.ppm" "$WORK/welcome2.ppm") ||
    fail "$how: the welcome window is not the layer's picture enlarged by 2 ($seen)"
  step "$how: the welcome window shows pot frame $seen enlarged block for block"

  # The edges of "DO TOHO!" (layer 200..328, 136..160), one device pixel
  # apart: a press one pixel right of its box (device x 2 * 329) or below it
  # (device y 2 * 161) misses it (the board stays hidden for a second, where
  # a press on the button shows it at once); a press on the last device
  # pixel of its box (2 * 329 - 1, 2 * 161 - 1) is a press on it.
  click_client "$w" $((2 * 329)) $((2 * 148))
  click_client "$w" $((2 * 264)) $((2 * 161))
  hold_for 1 "$how: a press one device pixel beside \"DO TOHO!\" showed the board" board_hidden
  click_client "$w" $((2 * 329 - 1)) $((2 * 161 - 1))
  b=$(wait_window "$BOARD")
  expect_position "$b" "202 64" "$how: the board's outer corner"
  read -r x y cw ch < <(client_geometry "$b")
  expect_eq "$cw x $ch" "960 x 728" "$how: the board's client area"
  # A new hunt, then lane 1's runner caught inside its zone (lefts 40 to 150;
  # its orange starts 5 layer pixels into its box).
  click_client "$b" $((60 * 2)) $((316 * 2))
  "$XPROBE" --win "$b" click-when "$ORANGE" 0 24 960 112 $((40 * 2 + 10)) $((150 * 2 + 10)) 20 15000 >/dev/null ||
    fail "$how: lane 1's runner was not seen inside its catch zone"
  expect_soon "$b" ">=" 600 "$how: the first tally icon after the catch" count "$CYAN" 162 610 48 48

  "$XPROBE" delete "$w"
  wait_game_exit 10
  expect_eq "$GAME_RC" 0 "$how: exit code"
}

echo 'Xft.dpi: 192' | xrdb -merge
check_scaled "Xft.dpi 192" PSOHONBA_SCALE= GDK_SCALE=
echo 'Xft.dpi: 96' | xrdb -merge
check_scaled "PSOHONBA_SCALE=2 over 96 dpi" PSOHONBA_SCALE=2
# A setting that is no whole number from 1 to 8 is reported once and left
# aside: the desktop's 192 dpi gives the scale.
echo 'Xft.dpi: 192' | xrdb -merge
check_scaled "PSOHONBA_SCALE=1.5 over 192 dpi" PSOHONBA_SCALE=1.5
expect_eq "$(cat "$WORK/game.log")" "psohonba: PSOHONBA_SCALE must be a whole number from 1 to 8" \
  "what the game said of PSOHONBA_SCALE=1.5"

echo "PASS"
