#!/usr/bin/env bash
# A failure in a handler, brought about by a smaller timer limit
# (PSOHONBA_TIMERS, hosts/common/timer_limit.h): the error box shows, in
# front of the welcome window, while the game goes on (the pot keeps
# turning); a click on the welcome window's "Konec" while it is open does
# nothing, neither then nor once the box is closed; and the program goes on
# after the box.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

WELCOME="Vítejte ve frontě"
BOX="psohonba" # the program's name, its box's title
POT=(0 40 145 105)
KONEC=(30 156)

# Whether this window (by id) is still viewable.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }
box_closed() { ! viewable "$1"; }

start_display
# From 1.5 s on the program may run five timers: the pot and the four lanes
# go on, and a lane whose runner reaches the edge cannot start its return,
# which fails on every tick of its mover from then on (the first at about
# 2.4 s, when lane 4's runner reaches the right edge).
start_game PSOHONBA_TIMERS=5@1500
w=$(wait_window "$WELCOME")
box=$(wait_window "$BOX")
step "error box shown after $(game_ms) ms"
grep -q "Not enough timers available" "$WORK/game.log" || fail "the failure's message is not in the program's output"

# The ticks go on and the windows are painted while the box is open: the
# pot changes its frame every second.
for n in 1 2; do
  "$XPROBE" --win "$w" wait-change "${POT[@]}" 5000 >/dev/null || fail "the pot stood still while the box was open"
  viewable "$box" || fail "the box went by itself"
  step "pot changed while the box was open ($n)"
done

# A click on "Konec" (which ends the program) while the box is open does
# nothing, and the program goes on painting meanwhile. The box stands
# beside the button, not over it.
read -r wx wy _ _ < <(client_geometry "$w")
read -r bx by bw bh < <(client_geometry "$box")
kx=$((wx + KONEC[0])) ky=$((wy + KONEC[1]))
((kx < bx || kx >= bx + bw || ky < by || ky >= by + bh)) || fail "the box covers \"Konec\" ($bx $by $bw $bh)"
click_client "$w" "${KONEC[@]}"
"$XPROBE" --win "$w" wait-change "${POT[@]}" 5000 >/dev/null || fail "the pot stood still after the click"
viewable "$box" || fail "the box went by itself"
game_running || fail "a click on \"Konec\" while the box was open ended the program"
step "click on Konec during the box refused"

# Closing the box: the click made while it was open is not delivered now
# either. The lane still fails on every tick: a box opens again, and the
# pot goes on.
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
wait_focus "$box" "the error box"
press_keys Return
wait_for 10 box_closed "$box" || fail "Return did not close the box"
step "box closed after $(game_ms) ms"
# (The X server may give the new box the id of the old one.)
box_again_or_ended() { game_ended || window_shown "$BOX"; }
wait_for 20 box_again_or_ended || fail "no box again after the first was closed"
game_running || fail "the click on \"Konec\" made while the box was open was delivered after it closed"
step "the next failure opened a box again after $(game_ms) ms"
"$XPROBE" --win "$w" wait-change "${POT[@]}" 5000 >/dev/null || {
  game_running || fail "the click on \"Konec\" made while the box was open was delivered after it closed"
  fail "the pot stood still after the box"
}
game_running || fail "the click on \"Konec\" made while the box was open was delivered after it closed"
step "done"
