#!/usr/bin/env bash
# The welcome window and the instructions window in a real window system:
# placement, colours, the pot animation, window properties, the buttons by
# mouse and by keyboard, close requests, and how the program ends.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

WELCOME="Vítejte ve frontě"
MONEY_GREEN=192,220,192
PURPLE=128,0,128
POT_BLUE=64,0,255
KNOB_BLUE=0,0,255

# Which pot frame shows: the second one has the lifted lid's knob in the
# pot picture's top rows (23 rows from client row 40), the first none there.
pot_frame() {
  local n
  n=$("$XPROBE" --win "$1" count "$KNOB_BLUE" 0 40 145 23)
  if ((n >= 100)); then echo 2; elif ((n == 0)); then echo 1; else echo "unclear($n)"; fi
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

active_window() {
  printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"
}

# Waits until the window has the keyboard focus.
wait_focus() {
  for _ in $(seq 40); do
    [[ "$(xdotool getwindowfocus 2>/dev/null || true)" == "$1" ]] && return 0
    sleep 0.05
  done
  fail "$2: the keyboard focus is on window $(xdotool getwindowfocus 2>/dev/null || true), not $1"
}

start_display

# --- First run: look, animation, keyboard, instructions window, close ------
step "first run"
start_game
w=$(wait_window "$WELCOME")
step "welcome window shown after $(game_ms) ms"

read -r x y cw ch < <(client_geometry "$w")
expect_eq "$cw x $ch" "358 x 167" "welcome client size"
expect_eq "$(outer_position "$w")" "284 195" "welcome outer top-left corner"

# Only the welcome window is shown at start.
window_shown "Obtížnost 1" && fail "the board is shown at start"
window_shown "Form6" && fail "the instructions window is shown at start"
window_shown "Form3" && fail "the blank window is shown"

# Window properties: class, icon, no title-bar buttons asked for.
expect_eq "$(xprop -id "$w" WM_CLASS)" 'WM_CLASS(STRING) = "psohonba", "psohonba"' "WM_CLASS"
xprop -id "$w" _NET_WM_ICON | grep -q "Icon (32 x 32)" || fail "no 32 x 32 window icon (_NET_WM_ICON)"
read -r flags functions decorations < <(xprop -id "$w" _MOTIF_WM_HINTS |
  sed -n 's/.*= *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\).*/\1 \2 \3/p')
[[ -n "${flags:-}" ]] || fail "no _MOTIF_WM_HINTS on the welcome window"
(((flags & 3) == 3)) || fail "_MOTIF_WM_HINTS flags $flags do not give functions and decorations"
# functions: close 32, minimise 8, maximise 16; decorations: menu 16,
# minimise 32, maximise 64.
(((functions & 56) == 0)) || fail "the welcome window offers close/minimise/maximise (functions $functions)"
(((decorations & 112) == 0)) || fail "the welcome window asks for title-bar buttons (decorations $decorations)"

# Colours: the money-green ground, the purple title, the blue pot.
expect_eq "$(client_pixel "$w" 350 20)" "$MONEY_GREEN" "bare ground at 350,20"
expect_eq "$(client_pixel "$w" 340 100)" "$MONEY_GREEN" "bare ground at 340,100"
expect_ge "$(client_count "$w" "$PURPLE" 24 8 180 35)" 150 "purple pixels of the title"
expect_ge "$(client_count "$w" "$POT_BLUE" 0 40 145 105)" 3000 "blue pot pixels"
expect_ge "$(client_count "$w" 255,0,0 208 112 120 30)" 40 "red pixels of \"Verze 1.1\""

# The pot animation: the first frame until one second after start, then the
# frames alternate every second.
if (($(game_ms) < 800)); then
  expect_eq "$(pot_frame "$w")" 1 "pot frame shown at start"
fi
"$XPROBE" --win "$w" wait-change 0 40 145 60 2500 >/dev/null || fail "the pot picture did not change"
at=$(game_ms)
step "pot changed at $at ms"
expect_in "$at" 700 1700 "time of the first pot change (ms after start)"
expect_eq "$(pot_frame "$w")" 2 "pot frame after the first change"
t2=$("$XPROBE" --win "$w" wait-change 0 40 145 60 2500) || fail "the pot picture did not change back"
step "pot changed back after $t2 ms"
expect_in "$t2" 600 1500 "time between pot changes (ms)"
expect_eq "$(pot_frame "$w")" 1 "pot frame after the second change"

# Keyboard: the focus starts on "DO TOHO!"; Tab moves it to "Konec", then
# to "Návod"; Space presses "Návod".
wait_focus "$w" "welcome window at start"
press_keys Tab Tab space
f=$(wait_window "Form6")
step "instructions window shown by the keyboard"
window_shown "Obtížnost 1" && fail "Tab Tab Space showed the board"
game_running || fail "Tab Tab Space ended the program"
expect_eq "$(outer_position "$f")" "190 112" "instructions window outer top-left corner"
expect_eq "$(outer_size "$f")" "357 291" "instructions window outer size"
expect_eq "$(active_window)" "$f" "active window after Návod"
(($(stack_index "$f") > $(stack_index "$w"))) || fail "the instructions window is not in front of the welcome window"
expect_ge "$(client_count "$f" 255,255,255 0 0 345 249)" 20000 "white group box of the instructions window"

# A close request hides it; the program goes on.
wmctrl -i -c "$f"
wait_no_window "Form6"
game_running || fail "closing the instructions window ended the program"
window_shown "$WELCOME" || fail "the welcome window went with the instructions window"

# The focus is still on "Návod": Enter presses it.
wait_focus "$w" "welcome window after the instructions window closed"
press_keys Return
f=$(wait_window "Form6")
expect_eq "$(outer_position "$f")" "190 112" "instructions window shown again"

# Moved, closed and shown again by the mouse: it comes back where it was.
wmctrl -i -r "$f" -e 0,300,200,-1,-1
for _ in $(seq 40); do
  [[ "$(outer_position "$f")" == "300 200" ]] && break
  sleep 0.05
done
expect_eq "$(outer_position "$f")" "300 200" "instructions window after the move"
wmctrl -i -c "$f"
wait_no_window "Form6"
click_client "$w" 110 155
f=$(wait_window "Form6")
sleep 0.2
expect_eq "$(outer_position "$f")" "300 200" "instructions window shown again after a move"
expect_eq "$(outer_size "$f")" "357 291" "instructions window size shown again after a move"

# "Návod" while it is shown, behind the welcome window: nothing changes.
# A click on the pot, at the welcome window's left edge that the instructions
# window leaves uncovered, brings the welcome window to the front first.
click_client "$w" 5 100
for _ in $(seq 40); do
  (($(stack_index "$w") > $(stack_index "$f"))) && break
  sleep 0.05
done
(($(stack_index "$w") > $(stack_index "$f"))) || fail "a click did not bring the welcome window to the front"
window_shown "Form6" || fail "a click on the pot hid the instructions window"
click_client "$w" 110 155
sleep 0.4
window_shown "Form6" || fail "a second Návod hid the instructions window"
(($(stack_index "$w") > $(stack_index "$f"))) || fail "a second Návod brought the instructions window to the front"
expect_eq "$(outer_position "$f")" "300 200" "instructions window after a second Návod"

# Minimised, it stays minimised when "Návod" is pressed again.
xdotool windowminimize "$f"
"$XPROBE" gone "Form6" 3000 || fail "the instructions window could not be minimised"
click_client "$w" 110 155
sleep 0.4
window_shown "Form6" && fail "Návod restored the minimised instructions window"
xprop -id "$f" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN || fail "the instructions window is no longer minimised"
game_running || fail "the program ended with the instructions window minimised"

# Resized by its frame, the welcome window neither moves nor scales its
# elements: more ground shows, or less of the elements.
title=$("$XPROBE" --win "$w" hash 0 0 200 40)
wmctrl -i -r "$w" -e 0,-1,-1,500,300
for _ in $(seq 40); do
  [[ "$(client_geometry "$w")" == *" 500 300" ]] && break
  sleep 0.05
done
expect_eq "$(client_geometry "$w" | cut -d' ' -f3-)" "500 300" "welcome client size after a resize"
expect_eq "$(outer_position "$w")" "284 195" "welcome outer top-left corner after a resize"
sleep 0.2
expect_eq "$("$XPROBE" --win "$w" count-other "$MONEY_GREEN" 360 0 140 300)" 0 "pixels other than ground right of the elements"
expect_eq "$("$XPROBE" --win "$w" count-other "$MONEY_GREEN" 0 175 500 125)" 0 "pixels other than ground below the elements"
expect_eq "$("$XPROBE" --win "$w" hash 0 0 200 40)" "$title" "the title after a resize"
wmctrl -i -r "$w" -e 0,-1,-1,200,100
for _ in $(seq 40); do
  [[ "$(client_geometry "$w")" == *" 200 100" ]] && break
  sleep 0.05
done
expect_eq "$(client_geometry "$w" | cut -d' ' -f3-)" "200 100" "welcome client size after a shrink"
sleep 0.2
expect_eq "$("$XPROBE" --win "$w" hash 0 0 200 40)" "$title" "the title after a shrink"

# A close request to the welcome window ends the program with exit code 0.
wmctrl -i -c "$w"
wait_game_exit 5
expect_eq "$GAME_RC" 0 "exit code after a close request to the welcome window"
step "closed by a close request: exit code 0"

# --- Second run: "Konec" ends the program, also with the other windows shown
step "second run"
start_game
w=$(wait_window "$WELCOME")
# Shift+Tab moves the focus the other way: from "DO TOHO!" to "Návod".
wait_focus "$w" "welcome window at start"
press_keys shift+Tab space
"$XPROBE" window "Form6" 3000 >/dev/null || fail "Shift+Tab Space did not show the instructions window"
# "DO TOHO!" where neither the instructions window nor the board covers it.
click_client "$w" 310 148
wait_window "Obtížnost 1" >/dev/null
# Back to the welcome window by a click on its bare ground, then "Konec".
click_client "$w" 340 20
sleep 0.3
click_client "$w" 30 155
wait_game_exit 5
expect_eq "$GAME_RC" 0 "exit code after Konec"
"$XPROBE" gone "Obtížnost 1" 1000 || fail "the board outlived the program"
step "Konec: exit code 0"

# --- Third run: no display ---------------------------------------------------
step "third run, without a display"
rc=0
timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$GAME" >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err" || rc=$?
((rc != 0)) || fail "the game without a display exited with 0"
((rc != 124)) || fail "the game without a display did not end"
grep -qi "display" "$WORK/nodisplay.err" || fail "no message about the display on stderr: $(cat "$WORK/nodisplay.err")"
step "without a display: exit code $rc, \"$(head -n1 "$WORK/nodisplay.err")\""

echo "PASS"
