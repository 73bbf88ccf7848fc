#!/usr/bin/env bash
# The Windows edition end to end: psohonba.exe under Wine with openbox in
# Xvfb, on the virtual clock (PSOHONBA_CLOCK=virtual; the time moves only
# when psohonba-winprobe.exe says so, since a Wine timer may be late by a
# tenth of a second). The welcome window where the game places it, checked
# against both the X server's view and the Win32 one (Wine frames a window
# with openbox's frame, while Win32 reports its own, as AdjustWindowRectEx
# gives it); its caption and icon; one taskbar entry; the pot's frames; the
# client pixels those of the headless layer at the same moment; "Návod" and
# "DO TOHO!"; the instructions window hidden while maximised and restored
# after it is shown again; a runner caught; "Konec" and exit code 0; a
# failure in a handler, its error box open while the game goes on; the
# windows twice as large at PSOHONBA_SCALE=2, every 2 × 2 block one layer
# pixel; twice as large at 144 dpi (Wine's LogPixels); and the taskbar
# entry's Close ending the program.
# (The density is set in the middle of the run, for the game only: Wine's
# desktop process keeps the one it started with.)
# Usage: test_e2e.sh psohonba.exe psohonba-xprobe psohonba-render psohonba-winprobe.exe
# (WINEPREFIX names a prefix made by wine.sh start.)
set -euo pipefail
RENDER=${3:?usage: test_e2e.sh psohonba.exe xprobe psohonba-render psohonba-winprobe.exe}
WINPROBE=${4:?usage: test_e2e.sh psohonba.exe xprobe psohonba-render psohonba-winprobe.exe}
: "${WINEPREFIX:?WINEPREFIX must name a prefix made by wine.sh start}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh" "$1" "$2"
# Wine starts slower than a native program.
SOON_MS=${PSOHONBA_E2E_SOON_MS:-20000}

WELCOME="Vítejte ve frontě"
BOARD="Obtížnost 1"
POT_BLUE=64,0,255
KNOB_BLUE=0,0,255
CYAN=128,255,255  # ground of the tally icons
ORANGE=255,128,64 # runner of lane 1
POT=(0 40 145 105)
POT_TOP=(0 40 145 23)

# The game's windows as Win32 sees them (see winprobe.cpp for the fields).
win32_windows() { wine "$WINPROBE" windows | tr -d '\r'; }
# The Win32 line of the window with this title.
win32_window() {
  win32_windows | awk -v t="$1" '{ title = $0; for (i = 0; i < 16; i++) sub(/^[^ ]+ /, "", title) } title == t'
}

# Whether an X window's 32 × 32 icon (_NET_WM_ICON) is the game's picture,
# its key colour clear (Wine shows its own icon for a window without one).
icon_is_the_games() {
  xprop -id "$1" -notype 32c _NET_WM_ICON | python3 -c '
import struct, sys
text = sys.stdin.read().split("=", 1)[1]
v = [int(x) for x in text.replace(",", " ").split()]
icons = {}
while len(v) >= 2 and len(v) >= 2 + v[0] * v[1]:
    icons[(v[0], v[1])] = v[2:2 + v[0] * v[1]]
    v = v[2 + v[0] * v[1]:]
b = open(sys.argv[1], "rb").read()
off, (w, h) = struct.unpack_from("<I", b, 10)[0], struct.unpack_from("<ii", b, 18)
row = (w * 3 + 3) & ~3
px = lambda x, y: int.from_bytes(b[off + (h - 1 - y) * row + 3 * x:off + (h - 1 - y) * row + 3 * x + 3], "little")
key = px(0, h - 1)
want = [0 if px(x, y) == key else 0xFF000000 | px(x, y) for y in range(h) for x in range(w)]
sys.exit(0 if icons.get((32, 32)) == want else 1)
' "$(dirname "$0")/../../pictures/icon.bmp"
}

# Moves the virtual clock to MS milliseconds after the windows' creation.
advance() {
  wine "$WINPROBE" advance "$1" || fail "the virtual clock did not move to $1 ms"
}

start_wine_game() {
  spawn env PSOHONBA_CLOCK=virtual "$@" wine "$GAME" >"$WORK/game.log" 2>&1
  GAME_PID=$!
  GAME_START=$(date +%s%N)
}

# The X client area "X Y W H" of a window against the Win32 view of it: the
# outer corner at the game's place, the client area at the Win32 frame's
# offset from it, of the size given [and the outer size "W H" given].
# A size "-" with an outer size given: the client area is what the frame
# (AdjustWindowRectEx's) leaves of the outer size; Wine's title bar is as
# high as its theme makes it (19 pixels with Windows' classic metrics, more
# under Wine 10's default theme).
check_place() {
  local win=$1 title=$2 left=$3 top=$4 width=$5 height=$6 x y cw ch line
  local ox oy ow oh wx wy ww wh fl ft fr fb
  line=$(win32_window "$title")
  [[ -n "$line" ]] || fail "$title: no such window for Win32"
  read -r _ _ _ _ ox oy ow oh wx wy ww wh fl ft fr fb _ <<<"$line"
  if [[ $width == - ]]; then
    [[ -n "${7:-}" ]] || fail "check_place $title: a client size of - needs the outer size"
    width=$((${7% *} - fl - fr)) height=$((${7#* } - ft - fb))
  fi
  read -r x y cw ch < <(client_geometry "$win")
  expect_eq "$cw $ch" "$width $height" "$title: client size on the X server"
  expect_eq "$ox $oy" "$left $top" "$title: Win32 outer corner"
  expect_eq "$ww $wh" "$width $height" "$title: Win32 client size"
  expect_eq "$((wx - ox)) $((wy - oy)) $((ow - ww - fl)) $((oh - wh - ft))" "$fl $ft $fr $fb" \
    "$title: Win32 frame against AdjustWindowRectEx"
  expect_eq "$x $y" "$wx $wy" "$title: X client area where Win32 has it"
  [[ -z "${7:-}" ]] || expect_eq "$ow $oh" "$7" "$title: Win32 outer size"
  step "$title: outer corner $ox,$oy, Win32 frame $fl $ft $fr $fb, client $x,$y $cw x $ch"
}

# Whether the Win32 outer rectangle of the window with this title is
# "X Y W H", or wider than W.
win32_outer() { win32_window "$1" | awk '{ print $5, $6, $7, $8 }'; }
win32_outer_is() { [[ "$(win32_outer "$1")" == "$2" ]]; }
win32_outer_wider_than() {
  local width
  width=$(win32_outer "$1" | awk '{ print $3 }')
  [[ -n "$width" ]] && ((width > $2))
}

# The game's X windows that the taskbar shows: managed, and not asked to
# stay out of it.
x_taskbar_entries() {
  local id n=0
  for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    xprop -id "$id" WM_CLASS | grep -q '"psohonba.exe"' || continue
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR && continue
    n=$((n + 1))
    echo "$id $(xprop -id "$id" _NET_WM_NAME | sed 's/.*= //')" >>"$WORK/taskbar"
  done
  echo "$n"
}

# Room for the enlarged windows: the welcome window reaches x 1292 at scale 2.
SCREEN_SIZE=1600x1200
start_display

# The layer's picture of the welcome window at the start.
"$RENDER" Form1 0 >"$WORK/welcome0.ppm"

# --- Scale 1 ---------------------------------------------------------------
step "first run"
start_wine_game PSOHONBA_SCALE=
w=$(wait_window "$WELCOME")
step "welcome window shown after $(game_ms) ms"
check_place "$w" "$WELCOME" 284 195 358 167

# Caption (the window was found by it) and icon, on both sides.
icon_is_the_games "$w" || fail "the welcome window's 32 x 32 icon is not the game's picture"

# One taskbar entry, the program's, named by the program file, with the icon.
entries=$(win32_windows | awk '$3 == 1')
expect_eq "$(wc -l <<<"$entries")" 1 "windows with a taskbar entry by Windows' rule"
read -r cls _ _ owned _ <<<"$entries"
expect_eq "$cls $owned ${entries##* }" "program 0 psohonba" "the taskbar entry's window"
expect_eq "$(x_taskbar_entries)" 1 "managed X windows without SKIP_TASKBAR"
read -r id name <"$WORK/taskbar"
expect_eq "$name" '"psohonba"' "the taskbar entry's name on the X server"
icon_is_the_games "$id" || fail "the taskbar entry's 32 x 32 icon is not the game's picture"

# The pot: the first frame until 1 s, the second from 1 s, the first again
# from 2 s; and the client pixels are the layer's.
expect_soon "$w" ">=" 3000 "blue pot pixels at 0 ms" count "$POT_BLUE" "${POT[@]}"
expect_soon "$w" "<=" 0 "the lid's knob at 0 ms (first frame)" count "$KNOB_BLUE" "${POT_TOP[@]}"
expect_soon "$w" == 1 "the welcome window at 0 ms against the layer's" enlarged 1 "$WORK/welcome0.ppm"
advance 999
expect_soon "$w" "<=" 0 "the lid's knob at 999 ms (first frame)" count "$KNOB_BLUE" "${POT_TOP[@]}"
advance 1000
expect_soon "$w" ">=" 100 "the lid's knob at 1000 ms (second frame)" count "$KNOB_BLUE" "${POT_TOP[@]}"

# "Návod" shows the instructions window; a close request hides it again.
click_client "$w" 110 155
f=$(wait_window "Form6")
# Its outer size is the form's, 357 × 291: the client area is what Windows'
# frame leaves of it (349 × 264 with the classic metrics).
check_place "$f" Form6 190 112 - - "357 291"
wmctrl -i -c "$f"
wait_no_window "Form6"
game_running || fail "closing the instructions window ended the program"

# Maximised, closed, shown again by "Návod" (maximised, as it was hidden),
# then restored: it comes back at its own place and size, not at the
# maximised ones.
click_client "$w" 110 155
f=$(wait_window "Form6")
wmctrl -i -r "$f" -b add,maximized_vert,maximized_horz || fail "wmctrl could not maximise $f"
wait_for 20 win32_outer_wider_than Form6 357 || fail "Form6 was not maximised: $(win32_window Form6)"
wmctrl -i -c "$f"
wait_no_window "Form6"
click_client "$w" 110 155
f=$(wait_window "Form6")
wait_for 20 win32_outer_wider_than Form6 357 || fail "Form6 shown again not maximised: $(win32_window Form6)"
wmctrl -i -r "$f" -b remove,maximized_vert,maximized_horz || fail "wmctrl could not restore $f"
wait_for 20 win32_outer_is Form6 "190 112 357 291" || true
check_place "$f" Form6 190 112 - - "357 291"
wmctrl -i -c "$f"
wait_no_window "Form6"

# "DO TOHO!" shows the board; at 1300 ms lane 1's orange runner stands
# inside its catch zone under client 240, 40 (the hunt runs from the start):
# a click catches it, and it leaves the lane at once.
click_client "$w" 264 148
b=$(wait_window "$BOARD")
check_place "$b" "$BOARD" 101 32 480 364
advance 1300
expect_soon "$b" ">=" 500 "lane 1's runner at 1300 ms" count "$ORANGE" 0 0 480 90
click_client "$b" 240 40
expect_soon "$b" "<=" 0 "lane 1's runner after the click" count "$ORANGE" 0 0 480 90

# The welcome window, brought to the front by a click on its bare ground
# right of the board: at 2000 ms the first pot frame again, every pixel the
# layer's (active, the focus back on "DO TOHO!", the last button pressed, as
# at the start).
click_client "$w" 340 20
wait_for 10 on_top "$w" || fail "a click did not bring the welcome window to the front"
advance 2000
"$RENDER" Form1 2000 >"$WORK/welcome2000.ppm"
expect_soon "$w" "<=" 0 "the lid's knob at 2000 ms (first frame again)" count "$KNOB_BLUE" "${POT_TOP[@]}"
expect_soon "$w" == 1 "the welcome window at 2000 ms against the layer's" enlarged 1 "$WORK/welcome2000.ppm"
step "pot frames 1, 1, 2, 1 at 0, 999, 1000, 2000 ms; pixels as the layer's at 0 and 2000 ms"

# The catch counts when the runner comes back, a second after it: its tally
# icon shows by 2400 ms, not before.
expect_soon "$b" "<=" 0 "the tally icon before the runner's return" count "$CYAN" 80 304 25 25
advance 2400
expect_soon "$b" ">=" 150 "the first tally icon after the catch" count "$CYAN" 80 304 25 25
step "lane 1's runner caught at 1300 ms, its tally icon at 2400 ms"

# "Konec" ends the program with 0.
click_client "$w" 30 155
wait_game_exit 20
expect_eq "$GAME_RC" 0 "exit code after Konec"
step "Konec: exit code 0"

# --- A failure in a handler -----------------------------------------------
# With five timers from 1500 ms on (PSOHONBA_TIMERS), a lane whose runner
# reaches the edge cannot start its return, as on a system out of timers,
# and fails on every tick of its mover from then on: the error box shows.
# While it is open the time goes on and the board is painted (the other
# runners run on), and a click on the board's "Konec" does nothing, neither
# then nor once the box is closed (Return); the game goes on after it.
step "a failure in a handler"
# The box bears the program's name (the program file's, without ".exe"),
# as the program window may (Wine maps it or not): one more window of that
# name than before the failure.
program_name=$(basename "$GAME")
program_name=${program_name%%.*}
named_psohonba() { xdotool search --onlyvisible --name "^$program_name\$" 2>/dev/null | wc -l; }
box_open() { (($(named_psohonba) > before_box)); }
box_closed() { ! box_open; }
start_wine_game PSOHONBA_SCALE= PSOHONBA_TIMERS=5@1500
w=$(wait_window "$WELCOME")
click_client "$w" 264 148
b=$(wait_window "$BOARD")
before_box=$(named_psohonba)
# The first failure, 100 ms at a time.
t=1500
until box_open; do
  ((t < 6000)) || fail "no error box by $t ms"
  t=$((t + 100))
  advance "$t"
  wait_for 2 box_open || true
done
step "error box shown at $t ms"
scene=$("$XPROBE" --win "$b" hash 0 0 480 297)
t=$((t + 200))
advance "$t"
expect_soon "$b" != "$scene" "the board at $t ms, the box open" hash 0 0 480 297
box_open || fail "the box went by itself"
click_client "$b" 20 316
t=$((t + 100))
advance "$t"
box_open || fail "the box went by itself"
window_shown "$BOARD" || fail "a click on the board's Konec while the box was open hid the board"
step "the board painted at $t ms with the box open; a click on Konec refused"
press_keys Return
wait_for 20 box_closed || fail "Return did not close the box"
scene=$("$XPROBE" --win "$b" hash 0 0 480 297)
t=$((t + 200))
advance "$t"
expect_soon "$b" != "$scene" "the board at $t ms, after the box" hash 0 0 480 297
window_shown "$BOARD" || fail "the click on the board's Konec made while the box was open was delivered after it"
step "box closed: the click not delivered, the game goes on"
game_running || fail "the program ended"
# The lane fails on: ended from outside.
wine taskkill /f /im "$(basename "$GAME")" >/dev/null 2>&1 || true
wait_game_exit 20

# The welcome window (X window $1) at scale 2 ($2 says how it got there): its
# place and sizes on both sides (the frame is not compared here: Wine
# answers another program's question about the window's density with the
# desktop process's 96), and its pixels at 0 ms, each layer pixel a 2 × 2
# block.
check_twice_as_large() {
  local cw ch ox oy ww wh
  read -r _ _ cw ch < <(client_geometry "$1")
  expect_eq "$cw $ch" "716 334" "$WELCOME: client size on the X server $2"
  read -r _ _ _ _ ox oy _ _ _ _ ww wh _ <<<"$(win32_window "$WELCOME")"
  expect_eq "$ox $oy $ww $wh" "568 390 716 334" "$WELCOME: Win32 outer corner and client size $2"
  expect_soon "$1" == 1 "the welcome window $2, enlarged 2 × 2 block for block" enlarged 2 "$WORK/welcome0.ppm"
}

# --- Scale 2 ---------------------------------------------------------------
step "second run, PSOHONBA_SCALE=2"
start_wine_game PSOHONBA_SCALE=2
w=$(wait_window "$WELCOME")
check_twice_as_large "$w" "at scale 2"
"$XPROBE" delete "$w"
wait_game_exit 20
expect_eq "$GAME_RC" 0 "exit code after a close request at scale 2"
step "scale 2: twice the size, every 2 x 2 block one layer pixel"

# --- 144 dpi, and the taskbar entry's Close --------------------------------
# Wine's setting of the screen's density (LogPixels) at 144 dpi, one and a
# half times 96: the scale is the nearest whole number, 2. The game and the
# Win32 probe read the density when they start, so the setting stays until
# the game has ended (Wine's desktop process keeps the 96 it started with,
# and the game's windows stand where the game puts them all the same; the
# prefix is this run's own, and the programs tested after this one show no
# window). Then the close request of the program window (the one taskbar
# entry, which the window manager closes as the player's taskbar would)
# ends the program.
step "third run: 144 dpi"
set_density() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "could not set Wine's LogPixels to $1"
}
set_density 144
start_wine_game PSOHONBA_SCALE=
w=$(wait_window "$WELCOME")
check_twice_as_large "$w" "at 144 dpi"
step "144 dpi: scale 2"
rm -f "$WORK/taskbar"
expect_eq "$(x_taskbar_entries)" 1 "managed X windows without SKIP_TASKBAR"
read -r id _ <"$WORK/taskbar"
wmctrl -i -c "$id" || fail "wmctrl could not close the taskbar entry $id"
wait_game_exit 20
expect_eq "$GAME_RC" 0 "exit code after the taskbar entry's Close"
set_density 96
step "the taskbar entry's Close: exit code 0"

echo "PASS"
