#!/usr/bin/env bash
# A hunt played as a person would: the first hunt left alone is lost before
# the board is first opened; "Znovu" starts a new one, a runner is caught,
# the board is put away with "Konec" while the hunt goes on and ends unseen,
# and "DO TOHO!" shows it again as it then stands.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

WELCOME="Vítejte ve frontě"
BOARD="Obtížnost 1"
ORANGE=255,128,64 # runner of lane 1; the end picture's face
CYAN=128,255,255  # ground of the tally icons
SPRING=0,255,128  # the field
RED=255,0,0
SCENE=(0 0 480 297)
LANE1=(0 12 480 56)
ORANGE_IN=5
CHANCE_LABEL=(352 312 128 22)

# The board as it shows a lost hunt: the end picture over the lanes, the loss
# text on red, no chance label. Each check waits for its state, so that a
# board just shown, or a hunt ending a little late on a busy machine, has
# time to show it.
expect_lost() {
  local b=$1 what=$2 ground
  expect_soon "$b" ">=" 30000 "$what: orange face of the end picture" count "$ORANGE" "${SCENE[@]}"
  expect_soon "$b" ">=" 10000 "$what: white ground of the end picture" count 255,255,255 400 0 80 297
  expect_soon "$b" "<=" 0 "$what: spring green left of the face" count "$SPRING" 0 0 40 297
  expect_soon "$b" ">=" 3000 "$what: red of the message label with the loss text" count "$RED" 8 336 472 24
  expect_soon "$b" ">=" 200 "$what: black letters of the loss text" count 0,0,0 8 336 472 24
  ground=$(client_pixel "$b" 470 300)
  expect_soon "$b" "<=" 0 "$what: pixels of a chance label" count-other "$ground" "${CHANCE_LABEL[@]}"
}

start_display
start_game
w=$(wait_window "$WELCOME")

# The first hunt runs from start-up, unseen, and is lost 12.4 s later.
sleep_until_game_ms 13000
step "opening the board at $(game_ms) ms"
click_client "$w" 264 148
b=$(wait_window "$BOARD")
expect_lost "$b" "first hunt"
expect_eq "$(client_count "$b" "$CYAN" 80 304 270 30)" 0 "tally icons of the first hunt"
# The board stands still: no timer runs after the loss. (A bounded look: a
# mover still running would change it within a tenth of a second.)
still=$("$XPROBE" --win "$b" hash 0 0 480 364)
expect_steady "$b" == "$still" 1000 "the board after the loss" hash 0 0 480 364
step "first hunt lost; board still"

# "Znovu": the scene shows again, every runner hidden; the loss text stays
# on red; the chance label comes back.
restarted=$("$XPROBE" --win "$b" --since "$GAME_START" click 60 316)
expect_soon "$b" ">=" 60000 "the scene after Znovu" count "$SPRING" "${SCENE[@]}"
expect_eq "$(client_count "$b" "$ORANGE" "${SCENE[@]}")" 0 "orange pixels in the scene after Znovu (runners hidden, no face)"
expect_ge "$(client_count "$b" "$RED" 8 336 472 24)" 3000 "red message label after Znovu"
ground=$(client_pixel "$b" 470 300)
expect_soon "$b" ">=" 30 "letters of the chance label after Znovu" count-other "$ground" "${CHANCE_LABEL[@]}"
step "restarted at $restarted ms"

# Lane 1's hidden runner escapes 3 s after the restart and comes back 1 s
# later at left 0; catch it inside its zone (35..199), seen at 40..100 so
# that it is still there if the game takes the click a few steps late.
v=$("$XPROBE" --win "$b" --since "$GAME_START" click-when "$ORANGE" "${LANE1[@]}" \
  $((40 + ORANGE_IN)) $((100 + ORANGE_IN)) 30 12000) ||
  fail "lane 1's runner was not seen inside its catch zone after the restart"
read -r seen caught <<<"$v"
step "caught lane 1's runner at left $((seen - ORANGE_IN)), $((caught - restarted)) ms after the restart"
expect_in $((caught - restarted)) 3500 9000 "time from the restart to lane 1's runner in its zone (ms)"
"$XPROBE" --win "$b" wait-count "$CYAN" 81 305 24 24 150 5000 >/dev/null ||
  fail "the first tally icon did not show after the catch"
step "first tally icon shown"

# "Konec" hides the board; the hunt goes on behind it.
click_client "$b" 20 316
wait_no_window "$BOARD"
game_running || fail "the board's Konec ended the program"
window_shown "$WELCOME" || fail "the welcome window went with the board"
step "board hidden at $(($(game_ms) - restarted)) ms after the restart"

# Left alone, the new hunt is lost about 10.4 s after the restart; the board
# shown after that shows the end, with the tally as the hunt left it.
sleep_until_game_ms $((restarted + 13000))
click_client "$w" 264 148
b=$(wait_window "$BOARD")
expect_position "$b" "101 32" "board shown again"
expect_lost "$b" "second hunt, ended unseen"
expect_ge "$(client_count "$b" "$CYAN" 81 305 24 24)" 150 "tally icon 1 after the second hunt"
expect_eq "$(client_count "$b" "$CYAN" 120 306 230 25)" 0 "tally icons 2 to 7 after the second hunt"
step "the hunt went on unseen and was lost"

# Keyboard: the board's focus is on "Konec", last clicked; Space hides it.
wait_focus "$b" "the board shown again"
press_keys space
wait_no_window "$BOARD"
game_running || fail "Space on the board ended the program"
step "Space pressed Konec: board hidden"

echo "PASS"
