#!/usr/bin/env bash
# The game on screens of every colour depth it can show (16, 24 and 30 bits:
# the right colours, as the screen holds them), and its refusal, with a
# message and exit code 1, of a screen that cannot show it (an 8-bit
# palette).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

WELCOME="Vítejte ve frontě"
WINDOW_MANAGER=none

# A colour R,G,B as a screen of this depth holds it and the X probe reads it
# back: each channel cut to the screen's bits, then spread over 0..255.
held() {
  awk -v c="$1" -v depth="$2" 'BEGIN {
    split(c, v, ",")
    if (depth == 16) { bits[1] = 5; bits[2] = 6; bits[3] = 5 } else if (depth == 30) { bits[1] = bits[2] = bits[3] = 10 }
    else { bits[1] = bits[2] = bits[3] = 8 }
    for (i = 1; i <= 3; i++) {
      b = bits[i]; max = 2 ^ b - 1
      if (b <= 8) q = int(v[i] / 2 ^ (8 - b)); else q = v[i] * 2 ^ (b - 8) + int(v[i] / 2 ^ (16 - b))
      out = out (i > 1 ? "," : "") int(q * 255 / max)
    }
    print out
  }'
}

for depth in 16 24 30; do
  step "depth $depth"
  SCREEN_DEPTH=$depth
  start_display
  start_game
  w=$(wait_window "$WELCOME")
  read -r _ _ cw ch < <(client_geometry "$w")
  expect_eq "$cw x $ch" "358 x 167" "welcome client size at depth $depth"
  ground=$(held 192,220,192 "$depth")
  # The money-green ground, the purple title, the blue pot and the red
  # "Verze 1.1", each in the colours this screen holds.
  expect_soon "$w" == "$ground" "ground at depth $depth" pixel 350 20
  expect_eq "$(client_pixel "$w" 340 100)" "$ground" "ground at depth $depth"
  expect_ge "$(client_count "$w" "$(held 128,0,128 "$depth")" 24 8 180 35)" 150 "purple title pixels at depth $depth"
  expect_ge "$(client_count "$w" "$(held 64,0,255 "$depth")" 0 40 145 105)" 3000 "blue pot pixels at depth $depth"
  expect_ge "$(client_count "$w" "$(held 255,0,0 "$depth")" 208 112 120 30)" 40 "red pixels of \"Verze 1.1\" at depth $depth"
  "$XPROBE" delete "$w"
  wait_game_exit 10
  expect_eq "$GAME_RC" 0 "exit code at depth $depth"
  stop_pid "$XVFB_PID"
  XVFB_PID=""
done

step "depth 8"
SCREEN_DEPTH=8
start_display
rc=0
timeout 20 "$GAME" >"$WORK/depth8.out" 2>"$WORK/depth8.err" || rc=$?
expect_eq "$rc" 1 "exit code on an 8-bit screen"
grep -q "colour" "$WORK/depth8.err" || fail "no message about the colours on standard error: $(cat "$WORK/depth8.err")"
step "8-bit screen: \"$(head -n1 "$WORK/depth8.err")\""

echo "PASS"
