#!/usr/bin/env bash
# Soak test, by hand: the real game in real windows (Xvfb with openbox) for
# SECONDS (default 3600) of random clicks sent as a person's with xdotool
# (the board and the welcome window, "DO TOHO!", "Znovu", "Konec" of the
# board, "Návod"), its resident memory (VmRSS) sampled every 10 s into a
# CSV. After the first minute the memory must stay flat: fails when the
# samples from then on spread over more than 256 KB.
#   scripts/soak.sh [SECONDS [PATH-TO-psohonba [PATH-TO-xprobe]]]
# Without a path it builds build/psohonba and the end-to-end tests' X probe
# first. The CSV goes to $PSOHONBA_SOAK_CSV (default build/soak-rss.csv);
# PSOHONBA_SEED fixes the random clicks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
duration=${1:-3600}
game=${2:-}
probe=${3:-}
csv=${PSOHONBA_SOAK_CSV:-$root/build/soak-rss.csv}
limit_kb=256
warmup=60
interval=10

bash "$root/scripts/deps.sh" --test

mkdir -p "$(dirname "$csv")"
csv=$(realpath "$csv")
# shellcheck source=../tests/e2e/random_play.sh
source "$root/tests/e2e/random_play.sh"
step "random clicks of seed $SEED (PSOHONBA_SEED), $duration s"

start_display
start_game
w=$(wait_window "$WELCOME")

random_play_start "$w"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$GAME_PID/status"; }

echo "seconds,vmrss_kb" >"$csv"
start=$(date +%s)
next_sample=$start
clicks=0
while :; do
  now=$(date +%s)
  if ((now >= next_sample)); then
    game_running || fail "the game ended during the soak"
    echo "$((now - start)),$(rss_kb)" >>"$csv"
    next_sample=$((next_sample + interval))
  fi
  ((now - start < duration)) || break
  random_action
  clicks=$((clicks + 1))
done
game_running || fail "the game ended during the soak"
step "$clicks random actions; samples in $csv"

# First, last and largest resident size after the warm-up minute, and the
# spread of all samples taken from then on.
read -r first last max min n < <(awk -F, -v w="$warmup" 'NR > 1 && $1 >= w {
    if (!n++) { first = $2; max = $2; min = $2 }
    last = $2; if ($2 > max) max = $2; if ($2 < min) min = $2
  } END { print first + 0, last + 0, max + 0, min + 0, n + 0 }' "$csv")
((n >= 2)) || fail "too few samples after the first minute ($n): run for longer than $((warmup + interval)) s"
echo "VmRSS after the first minute ($n samples): first $first KB, last $last KB, max $max KB, min $min KB"
((max - min <= limit_kb)) || fail "resident memory not flat: it spread over $((max - min)) KB (limit $limit_kb KB)"

"$XPROBE" delete "$w"
wait_game_exit 10
((GAME_RC == 0)) || fail "the game ended with exit code $GAME_RC after the close request"
echo "PASS: memory flat within $limit_kb KB over $duration s"
