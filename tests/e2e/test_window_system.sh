#!/usr/bin/env bash
# The game among the other clients of a real window system: one taskbar entry
# for its three windows, titles every client can read, the icon in three
# sizes, windows destroyed by another client, windows shown and hidden
# quickly, a window manager that stops or leaves, and the program's end
# through each of these.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

WELCOME="Vítejte ve frontě"
BOARD="Obtížnost 1"
INSTRUCTIONS="Form6"
# Places on the welcome window that neither the board (outer 101, 32, 482 ×
# 389) nor the instructions window (190, 112, 357 × 291) covers: the right
# end of "DO TOHO!", and "Návod" when nothing is shown yet.
DO_TOHO=(315 148)
NAVOD=(110 155)
# "Konec" on the board.
BOARD_KONEC=(20 316)

# Whether a window's _NET_WM_STATE names a state; a window that cannot be
# read (gone) fails the test rather than answering no.
has_state() {
  local states
  states=$(xprop -id "$1" _NET_WM_STATE) || fail "xprop could not read _NET_WM_STATE of window $1"
  [[ "$states" == *"$2"* ]]
}
# The type of a window's WM_NAME.
name_type() { xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME(\([A-Z_]*\)).*/\1/p'; }
# The window id a window property names, in decimal.
window_prop() { printf '%d\n' "$(xprop -id "$1" "$2" | sed -n 's/.*window id # *\(0x[0-9a-f]*\).*/\1/p')"; }
group_leader() { printf '%d\n' "$(xprop -id "$1" WM_HINTS | sed -n 's/.*group leader: *\(0x[0-9a-f]*\).*/\1/p')"; }
# How many of the managed windows a taskbar shows: those not skipping it.
taskbar_entries() {
  local id n=0
  for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    has_state "$id" _NET_WM_STATE_SKIP_TASKBAR || n=$((n + 1))
  done
  echo "$n"
}

start_display

# --- One taskbar entry, readable titles, the icon ------------------------------
step "first run: taskbar, titles, icon"
# The game names each X error it ignores (PSOHONBA_DEBUG): the windows
# destroyed from outside below must make some, which shows that their path
# ran.
start_game PSOHONBA_DEBUG=1
w=$(wait_window "$WELCOME")
click_client "$w" "${NAVOD[@]}"
f=$(wait_window "$INSTRUCTIONS")
click_client "$w" "${DO_TOHO[@]}"
b=$(wait_window "$BOARD")

# The main window leads the group of all three and is the only one that a
# taskbar or a pager shows.
for win in "$w" "$b" "$f"; do
  expect_eq "$(group_leader "$win")" "$w" "WM_HINTS window group of window $win"
  expect_eq "$(window_prop "$win" WM_CLIENT_LEADER)" "$w" "WM_CLIENT_LEADER of window $win"
done
has_state "$w" _NET_WM_STATE_SKIP_TASKBAR && fail "the welcome window skips the taskbar"
for win in "$b" "$f"; do
  has_state "$win" _NET_WM_STATE_SKIP_TASKBAR || fail "window $win is in the taskbar"
  has_state "$win" _NET_WM_STATE_SKIP_PAGER || fail "window $win is in the pager"
done
expect_eq "$(taskbar_entries)" 1 "taskbar entries with all three windows shown"

# WM_NAME in a type every client knows: COMPOUND_TEXT where Latin-1 cannot
# hold the title, STRING where it can; _NET_WM_NAME in UTF-8.
expect_eq "$(name_type "$w")" COMPOUND_TEXT "type of the welcome window's WM_NAME"
expect_eq "$(name_type "$b")" COMPOUND_TEXT "type of the board's WM_NAME"
expect_eq "$(name_type "$f")" STRING "type of the instructions window's WM_NAME"
expect_eq "$(LC_ALL=C.UTF-8 xprop -id "$w" WM_NAME)" "WM_NAME(COMPOUND_TEXT) = \"$WELCOME\"" "the welcome window's WM_NAME"
expect_eq "$(LC_ALL=C.UTF-8 xprop -id "$b" WM_ICON_NAME)" "WM_ICON_NAME(COMPOUND_TEXT) = \"$BOARD\"" \
  "the board's WM_ICON_NAME"
expect_eq "$(xprop -id "$f" WM_NAME)" "WM_NAME(STRING) = \"$INSTRUCTIONS\"" "the instructions window's WM_NAME"
expect_eq "$(LC_ALL=C.UTF-8 xprop -id "$w" _NET_WM_NAME)" "_NET_WM_NAME(UTF8_STRING) = \"$WELCOME\"" \
  "the welcome window's _NET_WM_NAME"

# The application icon in 32, 64 and 128 pixels, on every window.
for win in "$w" "$b" "$f"; do
  expect_eq "$(xprop -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')" \
    "Icon (32 x 32) Icon (64 x 64) Icon (128 x 128) " "icon sizes of window $win"
done

# --- Windows destroyed by another client ---------------------------------------
step "windows destroyed from outside"
xdotool windowclose "$b" || fail "xdotool could not destroy the board's window"
wait_no_window "$BOARD"
xdotool windowclose "$f" || fail "xdotool could not destroy the instructions window's window"
wait_no_window "$INSTRUCTIONS"
game_running || fail "the game ended when another client destroyed the board"
ignored_errors() { grep -c 'ignored X error' "$WORK/game.log" || true; }
ignored_some() { (($(ignored_errors) > 0)); }
wait_for 10 ignored_some || fail "no ignored X error named after windows were destroyed from outside"
step "ignored X errors after the outside destroys: $(ignored_errors)"
window_shown "$WELCOME" || fail "the welcome window went with the board"
# Each comes back on demand, in a new native window, where it was.
click_client "$w" "${DO_TOHO[@]}"
b2=$(wait_window "$BOARD")
((b2 != b)) || fail "the board was shown again in its destroyed window"
expect_position "$b2" "101 32" "the board shown again after its window was destroyed"
read -r _ _ cw ch < <(client_geometry "$b2")
expect_eq "$cw x $ch" "480 x 364" "client size of the board shown again"
wmctrl -i -c "$b2" || fail "wmctrl could not close the board"
wait_no_window "$BOARD"
click_client "$w" "${NAVOD[@]}"
f2=$(wait_window "$INSTRUCTIONS")
expect_position "$f2" "190 112" "the instructions window shown again after its window was destroyed"
expect_eq "$(outer_size "$f2")" "357 291" "outer size of the instructions window shown again"
wmctrl -i -c "$f2" || fail "wmctrl could not close the instructions window"
wait_no_window "$INSTRUCTIONS"

# --- Shown and hidden quickly --------------------------------------------------
# "DO TOHO!" and the board's "Konec", in turn: first each waiting for the
# window, then as fast as the clicks come, while the window manager frames,
# unframes and destroys frames under the game's requests.
step "the board shown and hidden quickly"
for _ in $(seq 15); do
  click_client "$w" "${DO_TOHO[@]}"
  b=$(wait_window "$BOARD")
  click_client "$b" "${BOARD_KONEC[@]}"
  wait_no_window "$BOARD"
done
read -r wx wy _ _ < <(client_geometry "$w")
click_client "$w" "${DO_TOHO[@]}"
b=$(wait_window "$BOARD")
read -r bx by _ _ < <(client_geometry "$b")
for _ in $(seq 60); do
  xdotool mousemove $((bx + BOARD_KONEC[0])) $((by + BOARD_KONEC[1])) click 1 || fail "xdotool could not click Konec"
  xdotool mousemove $((wx + DO_TOHO[0])) $((wy + DO_TOHO[1])) click 1 || fail "xdotool could not click DO TOHO!"
done
click_client "$w" "${DO_TOHO[@]}"
wait_window "$BOARD" >/dev/null
game_running || fail "the game ended while its board was shown and hidden quickly"
step "the game survived; ignored X errors: $(ignored_errors)"

# The welcome window destroyed by another client ends the program like a
# close request, with exit code 0.
xdotool windowclose "$w" || fail "xdotool could not destroy the welcome window's window"
wait_game_exit 10
expect_eq "$GAME_RC" 0 "exit code after the welcome window was destroyed by another client"

# --- A window manager that leaves ----------------------------------------------
# A window shown after the manager has ended has no frame: the board comes
# back with its client area at its place, not where an old frame would put it.
step "second run: the window manager leaves"
start_game
w=$(wait_window "$WELCOME")
click_client "$w" 264 148
b=$(wait_window "$BOARD")
expect_position "$b" "101 32" "the board with a window manager"
click_client "$b" "${BOARD_KONEC[@]}"
wait_no_window "$BOARD"
stop_pid "$WM_PID"
WM_PID=""
wait_for 10 wm_gone || fail "openbox did not leave"
click_client "$w" 264 148
b=$(wait_window "$BOARD")
read -r x y cw ch < <(client_geometry "$b")
expect_eq "$x $y $cw $ch" "101 32 480 364" "the board shown without a window manager (client area)"
"$XPROBE" delete "$w"
wait_game_exit 10
expect_eq "$GAME_RC" 0 "exit code after a close request without a window manager"

# --- A window manager that stops -----------------------------------------------
# The manager is stopped while "DO TOHO!" shows the board, and killed later:
# the game goes on meanwhile (the pot moves), the board appears once the X
# server maps it without a manager, and the game still ends with 0.
step "third run: the window manager stops"
start_window_manager || fail "could not start openbox again"
start_game
w=$(wait_window "$WELCOME")
wait_focus "$w" "welcome window at start"
kill -STOP "$WM_PID"
press_keys space # "DO TOHO!", which has the focus
for n in 1 2; do
  "$XPROBE" --win "$w" wait-change 0 40 145 60 5000 >/dev/null ||
    fail "the pot stood still with the window manager stopped (change $n)"
done
game_running || fail "the game ended with the window manager stopped"
kill -KILL "$WM_PID"
stop_pid "$WM_PID"
WM_PID=""
b=$(wait_window "$BOARD")
read -r x y cw ch < <(client_geometry "$b")
expect_eq "$x $y $cw $ch" "101 32 480 364" "the board mapped without a window manager"
"$XPROBE" --win "$w" wait-change 0 40 145 60 5000 >/dev/null || fail "the pot stood still after the manager was killed"
"$XPROBE" delete "$w"
wait_game_exit 10
expect_eq "$GAME_RC" 0 "exit code after the window manager was killed"

echo "PASS"
