#!/usr/bin/env bash
# Plays the real game under valgrind's memcheck in real windows (Xvfb with
# openbox) as a person would, with xdotool: random clicks on the board and
# the welcome window, "DO TOHO!", "Znovu" and "Konec" of the board, "Návod";
# then a close request to the welcome window ends it. Fails on any invalid
# access, use of uninitialised memory or leak that the library suppressions
# (tests/valgrind.supp) do not cover, and tells which findings lie in our
# own code.
#   scripts/valgrind.sh [SECONDS [PATH-TO-psohonba [PATH-TO-xprobe]]]
# SECONDS of play (default 60). Without a path it builds build/psohonba and
# the end-to-end tests' X probe first. PSOHONBA_SEED fixes the random clicks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
duration=${1:-60}
game=${2:-}
probe=${3:-}

install_missing() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

if [[ -z "$game" ]]; then
  bash "$root/scripts/deps.sh" --test
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" -j"${PSOHONBA_JOBS:-2}" --target psohonba psohonba-xprobe
  game=$root/build/psohonba
fi
install_missing valgrind xdotool
game=$(realpath "$game")
set -- "$game" ${probe:+"$probe"}
# shellcheck source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"

WELCOME="Vítejte ve frontě"
BOARD="Obtížnost 1"
INSTRUCTIONS="Form6"
seed=${PSOHONBA_SEED:-$$}
RANDOM=$seed
step "random clicks of seed $seed (PSOHONBA_SEED)"

start_display
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes --num-callers=40 \
  --child-silent-after-fork=yes --suppressions="$root/tests/valgrind.supp" --gen-suppressions=all \
  --log-file="$WORK/valgrind.log" "$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
GAME_START=$(date +%s%N)
w=$("$XPROBE" window "$WELCOME" 120000) || fail "no welcome window under valgrind"
step "welcome window shown under valgrind"

# The welcome window's own "Konec" would end the game: no random click may
# land on its screen area, whichever window lies on top there.
read -r wx wy _ _ < <(client_geometry "$w")
kx0=$wx ky0=$((wy + 140)) kx1=$((wx + 76)) ky1=$((wy + 170))
# click_safe WINDOW CX CY: clicks there unless that is on the welcome
# window's "Konec".
click_safe() {
  local x y _w _h
  read -r x y _w _h < <(client_geometry "$1")
  x=$((x + $2)) y=$((y + $3))
  ((x >= kx0 && x < kx1 && y >= ky0 && y < ky1)) && return 0
  xdotool mousemove "$x" "$y"
  sleep 0.03
  xdotool click 1
}

declare -A done_counts=()
b=""
end=$(($(date +%s) + duration))
while (($(date +%s) < end)); do
  game_running || fail "the game ended during play"
  r=$((RANDOM % 100))
  board_shown=0
  if [[ -n "$b" ]] && window_shown "$BOARD"; then board_shown=1; fi
  if ((r < 12)); then
    what="DO TOHO!"
    click_safe "$w" 264 148
    [[ -n "$b" ]] || b=$("$XPROBE" window "$BOARD" 30000) || fail "no board after DO TOHO!"
  elif ((r < 18)); then
    what="Návod"
    click_safe "$w" 110 156
  elif ((r < 22)); then
    what="close the instructions"
    if i=$("$XPROBE" window "$INSTRUCTIONS" 0 2>/dev/null); then "$XPROBE" delete "$i"; fi
  elif ((r < 30)) && ((board_shown)); then
    what="Znovu"
    click_safe "$b" 60 316
  elif ((r < 34)) && ((board_shown)); then
    what="Konec (board)"
    click_safe "$b" 20 316
  elif ((r < 80)) && ((board_shown)); then
    what="click on the board"
    click_safe "$b" $((RANDOM % 480)) $((RANDOM % 364))
  else
    what="click on the welcome window"
    click_safe "$w" $((RANDOM % 358)) $((RANDOM % 140))
  fi
  done_counts[$what]=$((${done_counts[$what]:-0} + 1))
  sleep "0.$((RANDOM % 4))$((RANDOM % 10))"
done
for what in "${!done_counts[@]}"; do step "played: $what x${done_counts[$what]}"; done

step "close request to the welcome window"
"$XPROBE" delete "$w"
for _ in $(seq 240); do
  game_running || break
  sleep 0.5
done
game_running && fail "the game did not end within 2 minutes of the close request"
rc=0
wait "$GAME_PID" || rc=$?
GAME_PID=""
step "the game ended with exit code $rc"

log=$WORK/valgrind.log
grep -E "in use at exit|definitely lost:|indirectly lost:|possibly lost:|still reachable:|ERROR SUMMARY" "$log" |
  sed 's/^==[0-9]*== */  /'
errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$log" | tail -n 1)
[[ -n "$errors" ]] || fail "no valgrind summary in $log"
if ((errors > 0)); then
  # Each finding is a block of lines from its first line to the blank one.
  # It is ours when its innermost frame outside the allocator and the C and
  # C++ runtimes lies in the game itself.
  ours=$(awk -v exe="$GAME" '
    /^==[0-9]+== [^ ]/ && !/SUMMARY|Memcheck,|Copyright|Using Valgrind|Command:|Parent PID:|For lists|For counts|To see|Rerun with/ {
      inblock = 1; block = ""; mine = -1
    }
    inblock {
      block = block $0 "\n"
      if (mine < 0 && $0 ~ /^==[0-9]+== +(at|by) 0x/ && $0 !~ /vgpreload|libstdc\+\+|libc\.so|libc-/)
        mine = (index($0, exe) || $0 ~ /(ui|host|fuzz)::|TForm[0-9]/) ? 1 : 0
    }
    inblock && /^==[0-9]+== *$/ { if (mine == 1) { printf "%s", block; n++ } inblock = 0 }
    END { exit n > 0 ? 0 : 1 }' "$log") && {
    echo "Findings in our code:" >&2
    echo "$ours" | sed 's/^==[0-9]*== /  /' >&2
  }
  fail "valgrind reports $errors errors (log: $log; suppressions for library-only ones are printed in it)"
fi
((rc == 0)) || fail "the game ended with exit code $rc"
echo "PASS: ${duration} s of play under memcheck, no error, no leak"
