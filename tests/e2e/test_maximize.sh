#!/usr/bin/env bash
# Maximising, restoring and minimising are the window manager's own: under
# openbox they change nothing else in the program. The instructions window
# maximised and restored five times comes back to its place and size each
# time; hidden while maximised and shown again it comes back maximised, and
# restoring gives back its normal place and size; minimised while maximised
# it comes back maximised. The board, maximised and restored by the window
# manager (it has no maximise box), is shown again at its place.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

WELCOME="Vítejte ve frontě"
BOARD="Obtížnost 1"
INSTRUCTIONS="Form6"
NAVOD=(110 155)
DO_TOHO=(315 148)
BOARD_KONEC=(20 316)

# The instructions window's client area in its normal state (outer 190, 112,
# 357 × 291 in openbox's frame of 1, 20, 1, 5), and a maximised one (the
# screen less openbox's title bar of 19).
NORMAL="191 132 355 266"
MAXIMIZED="0 19 1280 1005"

geometry_is() { [[ "$(client_geometry "$1")" == "$2" ]]; }
# Waits for a window's client area "X Y W H": expect_geometry WIN GEOMETRY WHAT.
expect_geometry() {
  wait_for 10 geometry_is "$1" "$2" || fail "$3: client area $(client_geometry "$1"), not $2"
}
has_state() { xprop -id "$1" _NET_WM_STATE | grep "$2" >/dev/null; }
# The window manager's actions; a failing one fails the test.
wm_maximize() { wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz || fail "wmctrl could not maximise $1"; }
wm_restore() { wmctrl -i -r "$1" -b remove,maximized_vert,maximized_horz || fail "wmctrl could not restore $1"; }

start_display
start_game
w=$(wait_window "$WELCOME")
click_client "$w" "${NAVOD[@]}"
f=$(wait_window "$INSTRUCTIONS")
expect_geometry "$f" "$NORMAL" "the instructions window shown"

step "five maximise and restore cycles"
for n in 1 2 3 4 5; do
  wm_maximize "$f"
  expect_geometry "$f" "$MAXIMIZED" "maximised, cycle $n"
  wm_restore "$f"
  expect_geometry "$f" "$NORMAL" "restored, cycle $n"
done
# The place holds, not only passes by.
hold_for 1 "the instructions window left its place after the cycles" geometry_is "$f" "$NORMAL"

step "hidden while maximised, shown again, restored"
wm_maximize "$f"
expect_geometry "$f" "$MAXIMIZED" "maximised before hiding"
wmctrl -i -c "$f" || fail "wmctrl could not close $f"
wait_no_window "$INSTRUCTIONS"
click_client "$w" "${NAVOD[@]}"
f=$(wait_window "$INSTRUCTIONS")
expect_geometry "$f" "$MAXIMIZED" "shown again after hiding while maximised"
wm_restore "$f"
expect_geometry "$f" "$NORMAL" "restored after showing again"

step "minimised while maximised"
wm_maximize "$f"
expect_geometry "$f" "$MAXIMIZED" "maximised before minimising"
xdotool windowminimize "$f" || fail "xdotool could not minimise $f"
wait_for 10 has_state "$f" _NET_WM_STATE_HIDDEN || fail "the instructions window was not minimised"
wmctrl -i -a "$f" || fail "wmctrl could not bring back $f"
wait_for 10 window_shown "$INSTRUCTIONS" || fail "the instructions window did not come back from minimised"
expect_geometry "$f" "$MAXIMIZED" "back from minimised"
wm_restore "$f"
expect_geometry "$f" "$NORMAL" "restored after minimising"

step "the board maximised and restored by the window manager, hidden, shown again"
click_client "$w" "${DO_TOHO[@]}"
b=$(wait_window "$BOARD")
expect_position "$b" "101 32" "the board shown"
wm_maximize "$b"
wait_for 10 has_state "$b" _NET_WM_STATE_MAXIMIZED_VERT || fail "openbox did not maximise the board"
wm_restore "$b"
wait_for 10 position_is "$b" "101 32" || fail "the board restored at $(outer_position "$b"), not 101 32"
click_client "$b" "${BOARD_KONEC[@]}"
wait_no_window "$BOARD"
click_client "$w" "${DO_TOHO[@]}"
b=$(wait_window "$BOARD")
expect_position "$b" "101 32" "the board shown again after a maximise and restore"
read -r _ _ cw ch < <(client_geometry "$b")
expect_eq "$cw x $ch" "480 x 364" "the board's client size shown again"

"$XPROBE" delete "$w"
wait_game_exit 10
expect_eq "$GAME_RC" 0 "exit code"
echo "PASS"
