#!/usr/bin/env bash
# Makes the screenshots of the README and docs/ from the real game: starts
# it on a private X server (Xvfb) with a window manager (openbox), plays as a
# person would, and writes these PNG files, each cropped to one window with
# its frame:
#   screenshot-welcome.png       the welcome window, the pot's lid lifted
#   screenshot-instructions.png  the instructions window
#   screenshot-hunt.png          the board during a hunt: runners on the lanes,
#                                a catch marker, a tally icon
#   screenshot-lost.png          the board at the end of a lost hunt
# Each screenshot is checked before it is kept: it must show what it is for
# (a catch marker shows for one mover tick only, so the hunt is caught again
# until one is on the screenshot). Nothing is written unless all four are
# made.
#   scripts/screenshots.sh [--game PATH] [--xprobe PATH] [OUT_DIR]
# With --phone it makes screenshot-phone.png instead: the web edition (built
# by scripts/web.sh) on an emulated phone in headless Chromium, the board
# and the welcome window played by taps (tests/web/phone_screenshot.js).
#   scripts/screenshots.sh --phone [OUT_DIR]
# OUT_DIR is docs/ by default. Without --game the game and the X probe
# (tests/e2e/xprobe.cpp) are built first in build/ (Release), after
# scripts/deps.sh --test has installed what is missing.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

GAME=""
XPROBE=""
OUT="$ROOT/docs"
PHONE=false
while (($#)); do
  case $1 in
    --phone) PHONE=true; shift ;;
    --game) GAME=${2:?}; shift 2 ;;
    --xprobe) XPROBE=${2:?}; shift 2 ;;
    -*) echo "usage: $0 [--game PATH] [--xprobe PATH] [OUT_DIR] | --phone [OUT_DIR]" >&2; exit 2 ;;
    *) OUT=$1; shift ;;
  esac
done
if $PHONE; then
  bash "$ROOT/scripts/web.sh"
  bash "$ROOT/scripts/deps.sh" --test-web
  (cd "$ROOT" && cmake --preset native -DBUILD_TESTING=ON >/dev/null)
  cmake --build "$ROOT/build" -j"${PSOHONBA_JOBS:-$(nproc)}" --target psohonba-render
  mkdir -p "$OUT"
  exec node "$ROOT/tests/web/phone_screenshot.js" "$OUT/screenshot-phone.png"
fi
if [[ -z "$GAME" ]]; then
  bash "$ROOT/scripts/deps.sh" --test
  (cd "$ROOT" && cmake --preset native -DBUILD_TESTING=ON >/dev/null)
  cmake --build "$ROOT/build" -j"${PSOHONBA_JOBS:-$(nproc)}" --target psohonba psohonba-xprobe
  GAME="$ROOT/build/psohonba"
fi
XPROBE=${XPROBE:-$(dirname "$GAME")/tests/psohonba-xprobe}
[[ -x "$XPROBE" ]] || XPROBE="$ROOT/build/tests/psohonba-xprobe"
for f in "$GAME" "$XPROBE"; do
  [[ -x "$f" ]] || { echo "no program at $f" >&2; exit 1; }
done
mkdir -p "$OUT"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/psohonba-shots.XXXXXX")
GAME_PID=""
WM_PID=""
XVFB_PID=""
cleanup() {
  local pid
  for pid in "$GAME_PID" "$WM_PID" "$XVFB_PID"; do
    if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; fi
  done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

T0=$SECONDS
step() { echo "[$((SECONDS - T0)) s] $*"; }
fail() {
  echo "FAIL: $*" >&2
  if [[ -s "$WORK/game.log" ]]; then sed 's/^/  game: /' "$WORK/game.log" >&2; fi
  exit 1
}

# --- A private display with a window manager --------------------------------
# Xvfb picks a free display number itself; openbox is ready once it has
# announced itself on the root window.
exec {fd}>"$WORK/display"
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec {fd}>&-
for _ in $(seq 200); do
  [[ -s "$WORK/display" ]] && break
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended: $(cat "$WORK/xvfb.log")"
  sleep 0.05
done
[[ -s "$WORK/display" ]] || fail "Xvfb gave no display number"
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done
openbox >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep "window id" >/dev/null && break
  kill -0 "$WM_PID" 2>/dev/null || fail "openbox ended: $(cat "$WORK/openbox.log")"
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep "window id" >/dev/null || fail "openbox did not start"
step "display $DISPLAY with openbox"

# --- Helpers ------------------------------------------------------------------
WELCOME="Vítejte ve frontě"
INSTRUCTIONS="Form6"
BOARD="Obtížnost 1"
ORANGE=255,128,64   # lane 1's runner; the end picture's face
LIGHT=192,192,192   # lane 2's runner
MAGENTA=255,0,255   # lane 3's runner
PINK=255,0,128      # lane 4's runner (its collar)
BLUE=0,0,255        # lane 4's catch marker
CYAN=128,255,255    # ground of the tally icons
SPRING=0,255,128    # the field
RED=255,0,0         # the message label
LAVENDER=128,128,255 # the pot's lid, lifted
WHITE=255,255,255

window() { "$XPROBE" window "$1" 10000 || fail "no window \"$1\""; }

# Client area of a window on the screen: "X Y W H".
client() { "$XPROBE" client "$1"; }

# Clicks client pixel (x, y) of a window.
click() {
  local x y w h
  read -r x y w h < <(client "$1")
  xdotool mousemove "$((x + $2))" "$((y + $3))" click 1
}

# The window with the window manager's frame: "X Y W H" on the screen.
outer() {
  local x y w h l r t b
  read -r x y w h < <(client "$1")
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS |
    sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
  echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

# shot NAME: the whole screen into $WORK/NAME.ppm.
shot() { "$XPROBE" shot "$WORK/$1.ppm"; }

# count NAME WINDOW R,G,B X Y W H: pixels of that colour in a region of the
# window's client area on screenshot NAME.
count() {
  local x y w h
  read -r x y w h < <(client "$2")
  convert "$WORK/$1.ppm" -crop "${6}x${7}+$((x + $4))+$((y + $5))" +repage \
    -fill black +opaque "rgb($3)" -fill white -opaque "rgb($3)" -format '%[fx:round(mean*w*h)]' info:
}

# at_least NAME WINDOW R,G,B X Y W H MIN: whether there are that many.
at_least() { (($(count "$1" "$2" "$3" "$4" "$5" "$6" "$7") >= $8)); }

# keep NAME WINDOW FILE: screenshot NAME cropped to the window and its frame,
# as a PNG without dates, so that an unchanged look gives the same file.
keep() {
  local x y w h
  read -r x y w h < <(outer "$2")
  convert "$WORK/$1.ppm" -crop "${w}x${h}+${x}+${y}" +repage -strip \
    -define png:exclude-chunks=date,time -define png:compression-level=9 "$WORK/out/$3"
  step "$3: ${w}x${h}, $(stat -c %s "$WORK/out/$3") bytes"
}
mkdir -p "$WORK/out"

# --- The welcome window, the pot's lid lifted ---------------------------------
"$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
w=$(window "$WELCOME")
for _ in 1 2 3; do
  "$XPROBE" --win "$w" wait-count "$LAVENDER" 0 40 145 105 1200 3000 >/dev/null || fail "the pot's lid did not lift"
  shot welcome
  at_least welcome "$w" "$LAVENDER" 0 40 145 105 1200 && break
done
at_least welcome "$w" "$LAVENDER" 0 40 145 105 1200 || fail "no screenshot with the pot's lid lifted"
keep welcome "$w" screenshot-welcome.png

# --- The instructions ---------------------------------------------------------
click "$w" 110 155
f=$(window "$INSTRUCTIONS")
"$XPROBE" --win "$f" wait-count "$WHITE" 0 0 345 249 60000 3000 >/dev/null || fail "the instructions were not drawn"
shot instructions
at_least instructions "$f" "$WHITE" 0 0 345 249 60000 || fail "the instructions are not on the screenshot"
keep instructions "$f" screenshot-instructions.png
"$XPROBE" delete "$f"
"$XPROBE" gone "$INSTRUCTIONS" 5000 || fail "the instructions window did not close"

# --- The board during a hunt ----------------------------------------------------
# First a catch on lane 1, whose tally icon shows a second later. Then lane
# 4's runner is caught inside its zone: its catch marker shows at once in its
# place, until the lane's next mover tick. The screenshot is taken at once
# after the click, and kept when it holds the marker, the tally icon and the runners of
# two more lanes (each is off the scene for a second after it escapes, and
# lane 1's for a second after its catch). The hunt started with the program
# and has lost chances by now: "Znovu" starts a new one, as it does before
# each new try, so that the screenshot shows a hunt not long under way.
click "$w" 264 148
b=$(window "$BOARD")
"$XPROBE" --win "$b" wait-count "$SPRING" 0 0 480 297 60000 3000 >/dev/null || fail "the board's scene was not drawn"
click "$b" 60 316
# Whether the hunt's screenshot holds all it should; sets lacking.
hunt_shot() {
  local runners=0
  lacking=""
  at_least hunt "$b" "$BLUE" 0 248 480 49 200 || lacking+=" marker"
  at_least hunt "$b" "$CYAN" 81 305 24 24 150 || lacking+=" tally"
  if at_least hunt "$b" "$ORANGE" 0 12 480 56 500; then runners=$((runners + 1)); fi
  if at_least hunt "$b" "$LIGHT" 0 82 480 70 800; then runners=$((runners + 1)); fi
  if at_least hunt "$b" "$MAGENTA" 0 160 480 73 40; then runners=$((runners + 1)); fi
  ((runners >= 2)) || lacking+=" runners (only $runners)"
  [[ -z "$lacking" ]]
}
deadline=$((SECONDS + 90))
tries=0
while :; do
  ((SECONDS < deadline)) || fail "no screenshot of the hunt with a catch marker after $tries tries"
  if (($("$XPROBE" --win "$b" count "$ORANGE" 0 0 480 297) >= 30000)); then
    step "the hunt was lost: Znovu"
    click "$b" 60 316
    "$XPROBE" --win "$b" wait-count "$SPRING" 0 0 480 297 60000 3000 >/dev/null || fail "the scene did not show after Znovu"
  fi
  if (($("$XPROBE" --win "$b" count "$CYAN" 81 305 24 24) < 150)); then
    # Lane 1's runner, its orange 5 columns into its box, inside its zone
    # (left 35 to 199).
    "$XPROBE" --win "$b" click-when "$ORANGE" 0 12 480 56 45 155 30 5000 >/dev/null || continue
    "$XPROBE" --win "$b" wait-count "$CYAN" 81 305 24 24 150 2500 >/dev/null || continue
  fi
  # Lane 4's runner, by its collar 79 columns into its box, inside its zone
  # (left 36 to 200).
  "$XPROBE" --win "$b" click-when "$PINK" 0 265 480 9 124 269 0 4000 >/dev/null || continue
  tries=$((tries + 1))
  shot hunt
  hunt_shot && break
  step "try $tries: the screenshot lacks:$lacking; again, with a new hunt"
  click "$b" 60 316
done
keep hunt "$b" screenshot-hunt.png

# --- The board after a lost hunt ------------------------------------------------
# Left alone, the hunt is lost within seconds: the end picture covers the
# lanes and the loss text shows on red.
"$XPROBE" --win "$b" wait-count "$ORANGE" 0 0 480 297 30000 40000 >/dev/null || fail "the hunt was not lost"
"$XPROBE" --win "$b" wait-count "$RED" 8 336 472 24 3000 2000 >/dev/null || fail "no loss text"
shot lost
if ! at_least lost "$b" "$ORANGE" 0 0 480 297 30000 || ! at_least lost "$b" "$RED" 8 336 472 24 3000; then
  fail "the lost board is not on the screenshot"
fi
keep lost "$b" screenshot-lost.png

kill -0 "$GAME_PID" 2>/dev/null || fail "the game has ended"
mv "$WORK"/out/*.png "$OUT"/
step "written to $OUT"
