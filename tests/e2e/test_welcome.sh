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

# Which pot frame shows, from the blue of the pot in its picture and the
# knob blue in the picture's top rows (23 rows from client row 40): both
# frames show the pot; the second has the lifted lid's knob there, the first
# none. Before the window is first painted, neither.
POT=(0 40 145 105)
POT_TOP=(0 40 145 23)
pot_frame() {
  if (($1 < 3000)); then
    echo unpainted
  elif (($2 >= 100)); then
    echo 2
  elif (($2 == 0)); then
    echo 1
  else
    echo "unclear($2)"
  fi
}

# Whether the welcome window lies above the instructions window.
welcome_in_front() { (($(stack_index "$w") > $(stack_index "$f"))); }
instructions_in_front() { (($(stack_index "$f") > $(stack_index "$w"))); }

active_window() {
  printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"
}
is_active() { [[ "$(active_window)" == "$1" ]]; }

instructions_shown_behind() { window_shown Form6 && welcome_in_front; }
instructions_hidden() { ! window_shown Form6; }

# Whether the client area of a window has this size ("W H").
client_size_is() { [[ "$(client_geometry "$1" | cut -d' ' -f3-)" == "$2" ]]; }

start_display
load_cursors

# --- First run: look, animation, keyboard, instructions window, close ------
step "first run"
start_game

# The pot animation: the first frame until one second after the pot's timer
# started, then the frames alternate every second. The timer starts before
# the window shows, so the first change is timed from the window's
# appearance (a start-up slowed by a busy machine shortens it). One probe
# waits for the window and follows the pot from then on, through the first
# paint and two changes.
mapfile -t pot < <("$XPROBE" --title "$WELCOME" --since "$GAME_START" trace 6000 3 \
  "$POT_BLUE" "${POT[@]}" "$KNOB_BLUE" "${POT_TOP[@]}")
((${#pot[@]} > 0)) || fail "no window \"$WELCOME\""
read -r w shown <<<"${pot[0]}"
step "welcome window shown after $shown ms"
frames=() times=()
for line in "${pot[@]:1}"; do
  read -r at blue knob <<<"$line"
  frame=$(pot_frame "$blue" "$knob")
  [[ "$frame" == unpainted ]] && continue
  if ((${#frames[@]} == 0)) || [[ "$frame" != "${frames[-1]}" ]]; then
    frames+=("$frame")
    times+=("$at")
  fi
done
step "pot frames: ${frames[*]} from ${times[*]} ms after start"
((${#frames[@]} >= 3)) || fail "the pot did not show a frame and change twice within 6 s: ${pot[*]}"
expect_eq "${frames[0]}" 1 "pot frame shown at start"
expect_eq "${frames[1]}" 2 "pot frame after the first change"
expect_in $((times[1] - shown)) 500 1600 "time of the first pot change (ms after the window appeared)"
expect_in $((times[2] - times[1])) 600 1500 "time between pot changes (ms)"
expect_eq "${frames[2]}" 1 "pot frame after the second change"
expect_ge "$(client_count "$w" "$POT_BLUE" "${POT[@]}")" 3000 "blue pot pixels"

read -r _ _ cw ch < <(client_geometry "$w")
expect_eq "$cw x $ch" "358 x 167" "welcome client size"
expect_position "$w" "284 195" "welcome outer top-left corner"

# Only the welcome window is shown at start.
window_shown "Obtížnost 1" && fail "the board is shown at start"
window_shown "Form6" && fail "the instructions window is shown at start"
window_shown "Form3" && fail "the blank window is shown"

# Window properties: class, icon, no title-bar buttons asked for.
expect_eq "$(xprop -id "$w" WM_CLASS)" 'WM_CLASS(STRING) = "psohonba", "psohonba"' "WM_CLASS"
xprop -id "$w" _NET_WM_ICON | grep "Icon (32 x 32)" >/dev/null || fail "no 32 x 32 window icon (_NET_WM_ICON)"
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
expect_ge "$(client_count "$w" 255,0,0 208 112 120 30)" 40 "red pixels of \"Verze 1.1\""

# Keyboard: the focus starts on "DO TOHO!"; Tab moves it to "Konec", then
# to "Návod"; Space presses "Návod".
wait_focus "$w" "welcome window at start"
press_keys Tab Tab space
f=$(wait_window "Form6")
step "instructions window shown by the keyboard"
window_shown "Obtížnost 1" && fail "Tab Tab Space showed the board"
game_running || fail "Tab Tab Space ended the program"
expect_position "$f" "190 112" "instructions window outer top-left corner"
expect_eq "$(outer_size "$f")" "357 291" "instructions window outer size"
wait_for 10 is_active "$f" || true
expect_eq "$(active_window)" "$f" "active window after Návod"
wait_for 10 instructions_in_front || fail "the instructions window is not in front of the welcome window"
expect_soon "$f" ">=" 20000 "white group box of the instructions window" count 255,255,255 0 0 345 249

# A close request hides it; the program goes on.
wmctrl -i -c "$f"
wait_no_window "Form6"
game_running || fail "closing the instructions window ended the program"
window_shown "$WELCOME" || fail "the welcome window went with the instructions window"

# The focus is still on "Návod": Enter presses it.
wait_focus "$w" "welcome window after the instructions window closed"
press_keys Return
f=$(wait_window "Form6")
expect_position "$f" "190 112" "instructions window shown again"

# Moved, closed and shown again by the mouse: it comes back where it was.
wmctrl -i -r "$f" -e 0,300,200,-1,-1
expect_position "$f" "300 200" "instructions window after the move"
wmctrl -i -c "$f"
wait_no_window "Form6"
click_client "$w" 110 155
f=$(wait_window "Form6")
expect_position "$f" "300 200" "instructions window shown again after a move"
expect_eq "$(outer_size "$f")" "357 291" "instructions window size shown again after a move"

# "Návod" while it is shown, behind the welcome window: nothing changes.
# A click on the pot, at the welcome window's left edge that the instructions
# window leaves uncovered, brings the welcome window to the front first.
click_client "$w" 5 100
wait_for 10 welcome_in_front || fail "a click did not bring the welcome window to the front"
window_shown "Form6" || fail "a click on the pot hid the instructions window"
click_client "$w" 110 155
# Once the game has handled the click (the pointer's shape on the bare ground
# right of the title answers a move made after it), a second of looking shows
# whether anything still follows from it.
sync_input "$w" 110 155 340 20
hold_for 1 "a second Návod hid the instructions window or brought it to the front" \
  instructions_shown_behind
expect_eq "$(outer_position "$f")" "300 200" "instructions window after a second Návod"

# Minimised, it stays minimised when "Návod" is pressed again.
xdotool windowminimize "$f"
"$XPROBE" gone "Form6" 10000 || fail "the instructions window could not be minimised"
click_client "$w" 110 155
sync_input "$w" 110 155 340 20
hold_for 1 "Návod restored the minimised instructions window" instructions_hidden
xprop -id "$f" _NET_WM_STATE | grep _NET_WM_STATE_HIDDEN >/dev/null || fail "the instructions window is no longer minimised"
game_running || fail "the program ended with the instructions window minimised"

# Resized by its frame, the welcome window neither moves nor scales its
# elements: more ground shows, or less of the elements.
title=$("$XPROBE" --win "$w" hash 0 0 200 40)
wmctrl -i -r "$w" -e 0,-1,-1,500,300
wait_for 10 client_size_is "$w" "500 300" || true
expect_eq "$(client_geometry "$w" | cut -d' ' -f3-)" "500 300" "welcome client size after a resize"
expect_position "$w" "284 195" "welcome outer top-left corner after a resize"
expect_soon "$w" "<=" 0 "pixels other than ground right of the elements" count-other "$MONEY_GREEN" 360 0 140 300
expect_soon "$w" "<=" 0 "pixels other than ground below the elements" count-other "$MONEY_GREEN" 0 175 500 125
expect_soon "$w" == "$title" "the title after a resize" hash 0 0 200 40
wmctrl -i -r "$w" -e 0,-1,-1,200,100
wait_for 10 client_size_is "$w" "200 100" || true
expect_eq "$(client_geometry "$w" | cut -d' ' -f3-)" "200 100" "welcome client size after a shrink"
expect_soon "$w" == "$title" "the title after a shrink" hash 0 0 200 40

# A close request to the welcome window ends the program with exit code 0.
wmctrl -i -c "$w"
wait_game_exit 10
expect_eq "$GAME_RC" 0 "exit code after a close request to the welcome window"
step "closed by a close request: exit code 0"

# --- Second run: "Konec" ends the program, also with the other windows shown
step "second run"
start_game
w=$(wait_window "$WELCOME")
# Shift+Tab moves the focus the other way: from "DO TOHO!" to "Návod".
wait_focus "$w" "welcome window at start"
press_keys shift+Tab space
"$XPROBE" window "Form6" 20000 >/dev/null || fail "Shift+Tab Space did not show the instructions window"
# "DO TOHO!" where neither the instructions window nor the board covers it.
click_client "$w" 310 148
wait_window "Obtížnost 1" >/dev/null
# Back to the welcome window by a click on its bare ground, then "Konec".
click_client "$w" 340 20
wait_for 10 on_top "$w" || fail "a click on its bare ground did not bring the welcome window to the front"
click_client "$w" 30 155
wait_game_exit 10
expect_eq "$GAME_RC" 0 "exit code after Konec"
"$XPROBE" gone "Obtížnost 1" 5000 || fail "the board outlived the program"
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
