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

bash "$root/scripts/deps.sh" --valgrind
# shellcheck source=../tests/e2e/random_play.sh
source "$root/tests/e2e/random_play.sh"
step "random clicks of seed $SEED (PSOHONBA_SEED)"

start_display
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes --num-callers=40 \
  --child-silent-after-fork=yes --suppressions="$root/tests/valgrind.supp" --gen-suppressions=all \
  --log-file="$WORK/valgrind.log" "$GAME" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
GAME_START=$(date +%s%N)
w=$("$XPROBE" window "$WELCOME" 120000) || fail "no welcome window under valgrind"
step "welcome window shown under valgrind"

random_play_start "$w"
declare -A done_counts=()
end=$(($(date +%s) + duration))
while (($(date +%s) < end)); do
  game_running || fail "the game ended during play"
  random_action
  done_counts[$PLAYED]=$((${done_counts[$PLAYED]:-0} + 1))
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
