#!/usr/bin/env bash
# The game board in a real window system: placement, the scene, pointer
# shapes, a runner caught by a click inside its zone with its catch marker
# and tally icon, and the keyboard focus on "Konec".
set -euo pipefail
source "$(dirname "$0")/lib.sh"

WELCOME="Vítejte ve frontě"
BOARD="Obtížnost 1"
ORANGE=255,128,64 # runner of lane 1
GREY=128,128,128  # the net of lane 1's catch marker
CYAN=128,255,255  # ground of the tally icons
SPRING=0,255,128  # the field
RED=255,0,0
# Lane 1's band, above the rows it shares with lane 2 (72 to 80); runner 1's
# orange starts 5 columns right of its box's left edge.
LANE1=(0 12 480 56)
ORANGE_IN=5

start_display
start_game
w=$(wait_window "$WELCOME")
click_client "$w" 264 148
b=$(wait_window "$BOARD")
step "board shown after $(game_ms) ms"

read -r x y cw ch < <(client_geometry "$b")
expect_eq "$cw x $ch" "480 x 364" "board client size"
expect_eq "$(outer_position "$b")" "101 32" "board outer top-left corner"
read -r flags functions decorations < <(xprop -id "$b" _MOTIF_WM_HINTS |
  sed -n 's/.*= *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\).*/\1 \2 \3/p')
(((${decorations:-0} & 112) == 0 && (${functions:-0} & 56) == 0)) ||
  fail "the board asks for title-bar buttons (_MOTIF_WM_HINTS $flags $functions $decorations)"

# The scene, the window colour between scene and buttons, the empty message
# label as a small red rectangle.
expect_ge "$(client_count "$b" "$SPRING" 0 0 480 297)" 60000 "spring-green field pixels"
ground=$(client_pixel "$b" 470 300)
expect_eq "$(client_pixel "$b" 240 299)" "$ground" "window colour between the scene and the buttons"
# (One space wide in the substitute font, and one line, 24 pixels, high.)
red=$(client_count "$b" "$RED" 0 332 480 32)
expect_eq "$(client_count "$b" "$RED" 8 336 1 24)" 24 "red left column of the message label"
expect_eq "$(client_count "$b" "$RED" 8 336 16 24)" "$red" "red pixels outside the message label's place"
((red % 24 == 0 && red >= 24)) || fail "the empty message label is no solid red box 24 high: $red pixels"
step "empty message label: $((red / 24)) x 24 red"
expect_eq "$(client_count "$b" "$CYAN" 80 304 270 30)" 0 "tally icons shown before any catch"

# Catch lane 1's runner: click it as soon as it is seen with its left in
# 40..150, well inside its catch zone (35..199).
seen=$("$XPROBE" --win "$b" click-when "$ORANGE" "${LANE1[@]}" $((40 + ORANGE_IN)) $((150 + ORANGE_IN)) 30 7000) ||
  fail "lane 1's runner was not seen inside its catch zone"
clicked_at=$(game_ms)
left=$((seen - ORANGE_IN))
step "clicked lane 1's runner at left $left ($(game_ms) ms)"
# It leaves the lane at once.
sleep 0.15
expect_eq "$(client_count "$b" "$ORANGE" "${LANE1[@]}")" 0 "orange pixels in lane 1 just after the catch"

# One second later the catch marker (the dog under a grey net) shows where
# the runner was caught, for one mover interval, with the runner back at 0.
waited_at=$(game_ms)
seen=$("$XPROBE" --win "$b" wait-count "$GREY" "${LANE1[@]}" 150 2500) || fail "lane 1's catch marker was not seen"
read -r after net <<<"$seen"
after=$((waited_at + after - clicked_at))
step "catch marker seen $after ms after the click, its net from x $net"
expect_in "$after" 800 1600 "time from the click to the catch marker (ms)"
# The net starts 2 columns into the marker, which stands at the runner's
# left at the click (one step later if a tick came between sight and click).
expect_in "$((net - 2))" "$left" $((left + 13)) "left of the catch marker"

# At the next status step the first tally icon shows, and only that one.
"$XPROBE" --win "$b" wait-count "$CYAN" 81 305 24 24 150 1500 >/dev/null ||
  fail "the first tally icon did not show after the catch"
expect_eq "$(client_count "$b" "$CYAN" 120 306 230 25)" 0 "cyan pixels of tally icons 2 to 7"
# The marker is gone by then.
sleep 0.2
expect_eq "$(client_count "$b" "$GREY" "${LANE1[@]}")" 0 "grey net pixels after the next mover tick"

# Pointer shapes: the cross over a runner, the hand over a button, the arrow
# over bare window.
arrow=$(cursor_of left_ptr)
hand=$(cursor_of hand2)
cross1=$(cursor_of tcross)
cross2=$(cursor_of crosshair)
[[ "$arrow" != "$hand" && "$arrow" != "$cross1" && "$arrow" != "$cross2" ]] ||
  fail "the X font cursors cannot be told apart"
"$XPROBE" --win "$b" move-when "$ORANGE" "${LANE1[@]}" $ORANGE_IN $((260 + ORANGE_IN)) 35 6000 >/dev/null ||
  fail "lane 1's runner did not come back"
sleep 0.1
c=$(cursor_now)
[[ "$c" == "$cross1" || "$c" == "$cross2" ]] || fail "pointer over lane 1's runner: $c, not a cross ($cross1 / $cross2)"
move_client "$b" 20 316
sleep 0.15
expect_eq "$(cursor_now)" "$hand" "pointer over Konec"
move_client "$b" 60 316
sleep 0.15
expect_eq "$(cursor_now)" "$hand" "pointer over Znovu"
move_client "$b" 400 350
sleep 0.15
expect_eq "$(cursor_now)" "$arrow" "pointer over bare window"
move_client "$b" 92 316
sleep 0.15
expect_eq "$(cursor_now)" "$arrow" "pointer over the tally icon"

# Keyboard: the board was shown by "DO TOHO!" and no button was clicked, so
# the focus is on its first button, "Konec": Space hides the board.
[[ "$(xdotool getwindowfocus)" == "$b" ]] || fail "the board does not have the keyboard focus"
press_keys space
wait_no_window "$BOARD"
game_running || fail "Space on the board ended the program"
window_shown "$WELCOME" || fail "the welcome window went with the board"
step "Space pressed Konec: board hidden"

# Shown again, it is where it was.
click_client "$w" 264 148
b=$(wait_window "$BOARD")
expect_eq "$(outer_position "$b")" "101 32" "board shown again"

# "DO TOHO!" while the board is shown behind the welcome window changes
# nothing. A click on the welcome window's bare ground right of the board
# brings it to the front; "DO TOHO!" is pressed at its right end, where the
# board does not cover it.
click_client "$w" 340 20
sleep 0.3
click_client "$w" 315 148
sleep 0.4
window_shown "$BOARD" || fail "a second DO TOHO! hid the board"
stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
last=${stack##* }
expect_eq "$(printf '%d' "$last")" "$w" "the topmost window after a second DO TOHO!"

# A close request to the board hides it; the program goes on.
wmctrl -i -c "$b"
wait_no_window "$BOARD"
sleep 0.3
game_running || fail "a close request to the board ended the program"
window_shown "$WELCOME" || fail "the welcome window went with the board"

echo "PASS"
