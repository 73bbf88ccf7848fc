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
# text on red, no chance label.
expect_lost() {
  local b=$1 what=$2 ground
  expect_ge "$(client_count "$b" "$ORANGE" "${SCENE[@]}")" 30000 "$what: orange face of the end picture"
  expect_ge "$(client_count "$b" 255,255,255 400 0 80 297)" 10000 "$what: white ground of the end picture"
  expect_eq "$(client_count "$b" "$SPRING" 0 0 40 297)" 0 "$what: spring green left of the face"
  expect_ge "$(client_count "$b" "$RED" 8 336 472 24)" 3000 "$what: red of the message label with the loss text"
  expect_ge "$(client_count "$b" 0,0,0 8 336 472 24)" 200 "$what: black letters of the loss text"
  ground=$(client_pixel "$b" 470 300)
  expect_eq "$("$XPROBE" --win "$b" count-other "$ground" "${CHANCE_LABEL[@]}")" 0 "$what: pixels of a chance label"
}

start_display
start_game
w=$(wait_window "$WELCOME")

# The first hunt runs from start-up, unseen, and is lost 12.4 s later.
sleep_until_game_ms 13000
step "opening the board at $(game_ms) ms"
click_client "$w" 264 148
b=$(wait_window "$BOARD")
sleep 0.2
"$XPROBE" --win "$b" wait-count "$ORANGE" "${SCENE[@]}" 30000 2000 >/dev/null ||
  fail "no end picture on the board 13 s after start"
expect_lost "$b" "first hunt"
expect_eq "$(client_count "$b" "$CYAN" 80 304 270 30)" 0 "tally icons of the first hunt"
# The board stands still: no timer runs after the loss.
"$XPROBE" --win "$b" wait-change 0 0 480 364 600 >/dev/null && fail "the board changed after the loss"
step "first hunt lost; board still"

# "Znovu": the scene shows again, every runner hidden; the loss text stays
# on red; the chance label comes back.
click_client "$b" 60 316
restarted=$(game_ms)
"$XPROBE" --win "$b" wait-count "$SPRING" "${SCENE[@]}" 60000 1000 >/dev/null || fail "the scene did not show after Znovu"
expect_eq "$(client_count "$b" "$ORANGE" "${SCENE[@]}")" 0 "orange pixels in the scene after Znovu (runners hidden, no face)"
expect_ge "$(client_count "$b" "$RED" 8 336 472 24)" 3000 "red message label after Znovu"
sleep 0.3
ground=$(client_pixel "$b" 470 300)
expect_ge "$("$XPROBE" --win "$b" count-other "$ground" "${CHANCE_LABEL[@]}")" 30 "letters of the chance label after Znovu"
step "restarted at $restarted ms"

# Lane 1's hidden runner escapes 3 s after the restart and comes back 1 s
# later at left 0; catch it inside its zone.
seen=$("$XPROBE" --win "$b" click-when "$ORANGE" "${LANE1[@]}" $((40 + ORANGE_IN)) $((150 + ORANGE_IN)) 30 9000) ||
  fail "lane 1's runner was not seen inside its catch zone after the restart"
caught=$(game_ms)
step "caught lane 1's runner at left $((seen - ORANGE_IN)), $((caught - restarted)) ms after the restart"
expect_in $((caught - restarted)) 3500 9000 "time from the restart to lane 1's runner in its zone (ms)"
"$XPROBE" --win "$b" wait-count "$CYAN" 81 305 24 24 150 2000 >/dev/null ||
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
expect_eq "$(outer_position "$b")" "101 32" "board shown again"
sleep 0.2
expect_lost "$b" "second hunt, ended unseen"
expect_ge "$(client_count "$b" "$CYAN" 81 305 24 24)" 150 "tally icon 1 after the second hunt"
expect_eq "$(client_count "$b" "$CYAN" 120 306 230 25)" 0 "tally icons 2 to 7 after the second hunt"
step "the hunt went on unseen and was lost"

# Keyboard: the board's focus is on "Konec", last clicked; Space hides it.
for _ in $(seq 40); do
  [[ "$(xdotool getwindowfocus)" == "$b" ]] && break
  sleep 0.05
done
[[ "$(xdotool getwindowfocus)" == "$b" ]] || fail "the board shown again does not have the keyboard focus"
press_keys space
wait_no_window "$BOARD"
game_running || fail "Space on the board ended the program"
step "Space pressed Konec: board hidden"

echo "PASS"
