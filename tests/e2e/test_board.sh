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
load_cursors
start_game
w=$(wait_window "$WELCOME")
click_client "$w" 264 148
b=$(wait_window "$BOARD")
step "board shown after $(game_ms) ms"

read -r _ _ cw ch < <(client_geometry "$b")
expect_eq "$cw x $ch" "480 x 364" "board client size"
expect_position "$b" "101 32" "board outer top-left corner"
read -r flags functions decorations < <(xprop -id "$b" _MOTIF_WM_HINTS |
  sed -n 's/.*= *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\).*/\1 \2 \3/p')
(((${decorations:-0} & 112) == 0 && (${functions:-0} & 56) == 0)) ||
  fail "the board asks for title-bar buttons (_MOTIF_WM_HINTS $flags $functions $decorations)"

# The scene, the window colour between scene and buttons, the empty message
# label as a small red rectangle. The first check waits for the board to be
# painted.
expect_soon "$b" ">=" 60000 "spring-green field pixels" count "$SPRING" 0 0 480 297
ground=$(client_pixel "$b" 470 300)
expect_eq "$(client_pixel "$b" 240 299)" "$ground" "window colour between the scene and the buttons"
# (One space wide in the substitute font, and one line, 24 pixels, high.)
red=$(client_count "$b" "$RED" 0 332 480 32)
expect_eq "$(client_count "$b" "$RED" 8 336 1 24)" 24 "red left column of the message label"
expect_eq "$(client_count "$b" "$RED" 8 336 16 24)" "$red" "red pixels outside the message label's place"
((red % 24 == 0 && red >= 24)) || fail "the empty message label is no solid red box 24 high: $red pixels"
step "empty message label: $((red / 24)) x 24 red"
expect_eq "$(client_count "$b" "$CYAN" 80 304 270 30)" 0 "tally icons shown before any catch"

# Keyboard: the board was shown by "DO TOHO!" and no button was clicked, so
# the focus is on its first button, "Konec": Space hides the board.
wait_focus "$b" "the board"
press_keys space
wait_no_window "$BOARD"
game_running || fail "Space on the board ended the program"
window_shown "$WELCOME" || fail "the welcome window went with the board"
step "Space pressed Konec: board hidden"

# Shown again, it is where it was.
click_client "$w" 264 148
b=$(wait_window "$BOARD")
expect_position "$b" "101 32" "board shown again"

# The hunt started with the program and is lost about 12 s later, however
# long the checks above took on a busy machine: "Znovu" starts a new one for
# the catch and the pointer over a runner.
click_client "$b" 60 316
sync_input "$b" 60 316 400 350
expect_soon "$b" ">=" 60000 "spring-green field pixels after Znovu" count "$SPRING" 0 0 480 297
step "Znovu at $(game_ms) ms"

# Catch lane 1's runner: click it as soon as it is seen with its left in
# 40..100, well inside its catch zone (35..199) even if the game takes the
# click a few steps late. It leaves the lane at once (missed, it would run on
# to the wall for two seconds and more). One second after the catch it starts
# again at the left edge, and for that one mover interval the catch marker
# (the dog under a grey net) shows where it was caught. The runner lasts
# where the marker does not: the time is read from the runner, whose
# position tells how many 100 ms steps it has taken since; the marker is
# checked when the probe saw that first interval, which a busy machine may
# keep it from. One probe does it all, so that no start of a new process
# comes between the click and the looks.
mapfile -t catch < <("$XPROBE" --win "$b" --since "$GAME_START" \
  click-when "$ORANGE" "${LANE1[@]}" $((40 + ORANGE_IN)) $((100 + ORANGE_IN)) 30 10000 \
  --then until "<=" 0 1500 count "$ORANGE" "${LANE1[@]}" \
  --then wait-count "$ORANGE" "${LANE1[@]}" 100 5000 "$GREY")
if ((${#catch[@]} < 1)) || [[ "${catch[0]}" == none ]]; then fail "lane 1's runner was not seen inside its catch zone"; fi
read -r seen clicked_at <<<"${catch[0]}"
left=$((seen - ORANGE_IN))
step "clicked lane 1's runner at left $left ($clicked_at ms)"
((${#catch[@]} >= 2)) || fail "lane 1's runner was not seen after the click"
read -r orange gone_at <<<"${catch[1]}"
((orange == 0)) || fail "orange pixels in lane 1 1.5 s after the catch: $orange"
step "runner off the lane $((gone_at - clicked_at)) ms after the click"
if ((${#catch[@]} < 3)) || [[ "${catch[2]}" == none* ]]; then fail "lane 1's runner did not come back after the catch"; fi
read -r back_at back grey net <<<"${catch[2]}"
steps=$(((back - ORANGE_IN) / 13))
after=$((back_at - steps * 100 - clicked_at))
step "runner back at left $((back - ORANGE_IN)) ($steps steps), $after ms after the click; grey net pixels $grey from x $net"
((back - ORANGE_IN == steps * 13)) || fail "lane 1's runner came back at left $((back - ORANGE_IN)), not on its steps from 0"
expect_in "$after" 800 1600 "time from the click to the runner's return and the catch marker (ms)"
if ((steps == 0)); then
  # The net starts 2 columns into the marker, which stands at the runner's
  # left at the click (a step or two later if ticks came between sight and
  # click).
  expect_ge "$grey" 1 "grey net pixels of the catch marker with the runner back at 0"
  expect_in "$((net - 2))" "$left" $((left + 26)) "left of the catch marker"
else
  step "the probe did not see the catch marker's interval: its place is not checked"
fi

# At the next status step the first tally icon shows, and only that one.
"$XPROBE" --win "$b" wait-count "$CYAN" 81 305 24 24 150 5000 >/dev/null ||
  fail "the first tally icon did not show after the catch"
expect_eq "$(client_count "$b" "$CYAN" 120 306 230 25)" 0 "cyan pixels of tally icons 2 to 7"
# The same step hides the marker.
expect_soon "$b" "<=" 0 "grey net pixels after the next mover tick" count "$GREY" "${LANE1[@]}"

# Pointer shapes: the cross over a runner, the hand over a button, the arrow
# over bare window. The pointer is put near the right edge of lane 1's
# runner (5 columns in from its 89), where the runner stays under it for six
# steps as it runs on to the right; the cross comes while it does.
v=$("$XPROBE" --win "$b" move-when "$ORANGE" "${LANE1[@]}" $ORANGE_IN $((200 + ORANGE_IN)) $((84 - ORANGE_IN)) 8000 \
  --then until == "$CROSS" "$SOON_MS" cursor) || {
  [[ "$v" != none ]] || fail "lane 1's runner did not come back"
  fail "pointer over lane 1's runner: ${v#*$'\n'}, not a cross ($CROSS)"
}
# Each move goes from one shape to another, so that the wait for a shape
# tells that the game has handled the move.
move_client "$b" 20 316
expect_soon - == "$HAND" "pointer over Konec" cursor
move_client "$b" 400 350
expect_soon - == "$ARROW" "pointer over bare window" cursor
move_client "$b" 60 316
expect_soon - == "$HAND" "pointer over Znovu" cursor
move_client "$b" 92 316
expect_soon - == "$ARROW" "pointer over the tally icon" cursor

# "DO TOHO!" while the board is shown behind the welcome window changes
# nothing. A click on the welcome window's bare ground right of the board
# brings it to the front; "DO TOHO!" is pressed at its right end, where the
# board does not cover it. Once the game has handled the press (the pointer's
# shape answers moves made after it), a second of looking shows whether
# anything still follows from it.
click_client "$w" 340 20
wait_for 10 on_top "$w" || fail "a click on its bare ground did not bring the welcome window to the front"
click_client "$w" 315 148
sync_input "$w" 315 148 340 20
board_behind() { window_shown "$BOARD" && on_top "$w"; }
hold_for 1 "a second DO TOHO! hid the board or brought it to the front" board_behind

# A close request to the board hides it; the program goes on: it still
# answers the pointer afterwards, and is still running a second later.
wmctrl -i -c "$b"
wait_no_window "$BOARD"
sync_input "$w" 264 148 340 20
hold_for 1 "a close request to the board ended the program" game_running
window_shown "$WELCOME" || fail "the welcome window went with the board"

echo "PASS"
