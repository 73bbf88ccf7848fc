#!/usr/bin/env bash
# The desktop game built for another processor and run under its emulator
# (scripts/arches.sh, qemu-user), against the native game on the same Xvfb
# with openbox: its welcome window shows exactly the native one's pixels,
# each pot frame, at depth 24 and at depth 16, with shared memory allowed
# and without. A big-endian program that hands the server its images in the
# wrong byte order, or shares them with a server of the other order, shows
# other colours (the money-green ground as yellow, red as green).
#   bash emulated_welcome.sh EMULATED-GAME XPROBE NATIVE-GAME
# EMULATED-GAME is a program that runs the emulator on the other game (the
# cross build's psohonba-emulated). With PSOHONBA_E2E_SHOTS set to a folder,
# the screens compared are kept there as PNG files.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

NATIVE=${3:?usage: emulated_welcome.sh EMULATED-GAME XPROBE NATIVE-GAME}
[[ -x "$NATIVE" ]] || fail "no native game at $NATIVE"
WELCOME="Vítejte ve frontě"
CLIENT=(0 0 358 167)
SHOTS=${PSOHONBA_E2E_SHOTS:-}
[[ -z "$SHOTS" ]] || mkdir -p "$SHOTS"

keep_shot() {
  [[ -z "$SHOTS" ]] || shot "$SHOTS/$1.png"
}

# The native game's pot frames as hashes of the welcome window's client
# area: the picture after each of five changes, looked at by one probe (the
# pot alternates between two frames every second); the two pictures that
# come back are the frames (one before the first paint never does). Sets
# FRAMES to "A|B".
native_frames() {
  local w look=(hash "${CLIENT[@]}") lines frames
  GAME=$NATIVE start_game
  w=$(wait_window "$WELCOME")
  for _ in 1 2 3 4 5; do look+=(--then wait-change "${CLIENT[@]}" 5000 --then hash "${CLIENT[@]}"); done
  lines=$("$XPROBE" --win "$w" "${look[@]}") || fail "the native welcome window did not change five times: $lines"
  frames=$(grep -E '^[0-9a-f]{16}$' <<<"$lines" | sort | uniq -d)
  (($(wc -l <<<"$frames") == 2)) || fail "the native welcome window showed no two pot frames in turn: $lines"
  FRAMES=$(paste -sd '|' <<<"$frames")
  keep_shot "depth$SCREEN_DEPTH-native"
  "$XPROBE" delete "$w" >/dev/null
  wait_game_exit 10
  expect_eq "$GAME_RC" 0 "the native game's exit code"
  step "depth $SCREEN_DEPTH: the native pot frames are $FRAMES"
}

# The emulated game with these settings shows both frames of the native one.
check_emulated() {
  local how=$1 w h first
  shift
  start_game "$@"
  w=$(wait_window "$WELCOME")
  h=$("$XPROBE" --win "$w" until == "$FRAMES" 30000 hash "${CLIENT[@]}") ||
    fail "depth $SCREEN_DEPTH, $how: the emulated welcome window never showed a native pot frame (last $h)"
  first=$h
  keep_shot "depth$SCREEN_DEPTH-emulated-$how"
  # And the other frame, a second later.
  local other=${FRAMES/$first/}
  other=${other//|/}
  h=$("$XPROBE" --win "$w" until == "$other" 5000 hash "${CLIENT[@]}") ||
    fail "depth $SCREEN_DEPTH, $how: the emulated welcome window showed frame $first, never the other native frame (last $h)"
  step "depth $SCREEN_DEPTH, $how: the emulated game showed both native pot frames ($(game_ms) ms after start)"
  "$XPROBE" delete "$w" >/dev/null
  wait_game_exit 30
  expect_eq "$GAME_RC" 0 "depth $SCREEN_DEPTH, $how: the emulated game's exit code"
}

for depth in 24 16; do
  SCREEN_DEPTH=$depth
  start_display
  native_frames
  check_emulated shared-memory-allowed
  check_emulated no-shared-memory PSOHONBA_NO_SHM=1
  stop_pid "$WM_PID"
  stop_pid "$XVFB_PID"
  WM_PID="" XVFB_PID=""
done
step "passed"
