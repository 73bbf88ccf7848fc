#!/usr/bin/env bash
# The Windows edition's budgets under Wine (in Xvfb with openbox), each
# figure printed beside its baseline or budget:
#   - start-up to a viewable welcome window, with a warm wineserver, against
#     a minimal Win32 program that opens one window of the same size
#     (psohonba-baseline-win32.exe): at most 1.2 times its median;
#   - CPU of the game's process with the board shown and a hunt running,
#     over CPU_SECONDS (default 30): at most 1 % of a core; the wineserver's
#     share is printed beside it (it stands for the Windows kernel and window
#     system, as the X server does for the X11 edition, whose benchmark does
#     not count it either);
#   - the zip: at most 1.5 MB.
# Usage: bench.sh BUILD-WINDOWS NATIVE-BUILD (scripts/windows.sh bench).
# RUNS (default 9) start-ups of each, alternating.
set -euo pipefail
WIN=$(cd "${1:?usage: bench.sh BUILD-WINDOWS NATIVE-BUILD}" && pwd)
NATIVE=$(cd "${2:?usage: bench.sh BUILD-WINDOWS NATIVE-BUILD}" && pwd)
RUNS=${RUNS:-9}
CPU_SECONDS=${CPU_SECONDS:-30}
PROBE=$NATIVE/tests/psohonba-xprobe
WELCOME="Vítejte ve frontě"
export WINEPREFIX=$WIN/bench-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/../../tests/e2e/lib.sh" "$WIN/psohonba.exe" "$PROBE"

WINESERVER_PID=""
stop_wine() {
  [[ -n "$WINESERVER_PID" ]] || return 0
  timeout 20 wineserver -k 2>/dev/null || true
  stop_pid "$WINESERVER_PID"
}
trap 'rc=$?; stop_wine; (exit $rc); cleanup' EXIT

start_display
step "Wine prefix and a persistent wineserver"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# Made headless with a wineserver of its own, waited for; then the
# persistent one (see tests/windows/wine.sh).
env -u DISPLAY WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$WORK/wineboot.log" 2>&1
timeout 60 wineserver -w || true
setsid wineserver -f -p600 </dev/null >"$WORK/wineserver.log" 2>&1 &
WINESERVER_PID=$!

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
launch() { "$PROBE" launch "$1" 30000 wine "$2"; }

# One of each first: the wineserver and the page cache warm.
launch "$WELCOME" "$WIN/psohonba.exe" >/dev/null
launch "Psohonba baseline" "$WIN/exe/tests/psohonba-baseline-win32.exe" >/dev/null
game=() base=()
for _ in $(seq "$RUNS"); do
  game+=("$(launch "$WELCOME" "$WIN/psohonba.exe")")
  base+=("$(launch "Psohonba baseline" "$WIN/exe/tests/psohonba-baseline-win32.exe")")
done
g=$(printf '%s\n' "${game[@]}" | median)
b=$(printf '%s\n' "${base[@]}" | median)
echo "== Start-up to a viewable window under Wine, warm wineserver (ms, median of $RUNS)"
echo "  psohonba.exe (welcome window)   $g   [${game[*]}]"
echo "  baseline (one Win32 window)     $b   [${base[*]}]"
awk -v g="$g" -v b="$b" 'BEGIN {printf "  ratio %.2f (budget 1.20): %s\n", g / b, g / b <= 1.2 ? "within" : "OVER"}'

echo "== CPU with the board shown and a hunt running, over $CPU_SECONDS s"
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
spawn wine "$WIN/psohonba.exe" >"$WORK/game.log" 2>&1
GAME_PID=$!
"$PROBE" window "$WELCOME" 30000 >/dev/null
"$PROBE" --title "$WELCOME" click 264 148 >/dev/null
"$PROBE" window "Obtížnost 1" 30000 >/dev/null
sleep 2
hz=$(getconf CLK_TCK)
g0=$(cpu_ticks "$GAME_PID")
s0=$(cpu_ticks "$WINESERVER_PID")
sleep "$CPU_SECONDS"
g1=$(cpu_ticks "$GAME_PID")
s1=$(cpu_ticks "$WINESERVER_PID")
awk -v g=$((g1 - g0)) -v s=$((s1 - s0)) -v hz="$hz" -v t="$CPU_SECONDS" 'BEGIN {
  gp = 100 * g / hz / t; sp = 100 * s / hz / t
  printf "  psohonba.exe %.2f %% of a core (budget 1 %%): %s\n", gp, gp <= 1 ? "within" : "OVER"
  printf "  wineserver   %.2f %% beside it (Wine'"'"'s window system, as the X server is the X11 edition'"'"'s: not counted)\n", sp
}'
stop_pid "$GAME_PID"
GAME_PID=""

echo "== The zip"
size=$(stat -c %s "$WIN/psohonba-windows.zip")
awk -v s="$size" 'BEGIN {printf "  psohonba-windows.zip %d bytes = %.2f MB (budget 1.5 MB): %s\n", s, s / 1e6, s <= 1.5e6 ? "within" : "OVER"}'
unzip -l "$WIN/psohonba-windows.zip" 2>/dev/null | sed 's/^/  /' || true
