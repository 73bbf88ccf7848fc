# The random play of scripts/soak.sh and scripts/valgrind.sh: clicks sent as
# a person's with xdotool on the welcome window and the board, "DO TOHO!",
# "Návod", "Znovu" and "Konec" of the board, and a close request to the
# instructions window, each with its chance, at the places below (client
# pixels of the game's windows). Sourced with `root` (the source tree),
# `game` and `probe` set (empty: build/psohonba and the end-to-end tests' X
# probe, built here first); it sources tests/e2e/lib.sh for them.
#   random_play_start WELCOME-WINDOW   before the first action
#   random_action                       one action; sets PLAYED to its name
# RANDOM is seeded from PSOHONBA_SEED (else the shell's process id): SEED.
if [[ -z "$game" ]]; then
  (cd "$root" && cmake --preset native -DBUILD_TESTING=ON >/dev/null &&
    cmake --build --preset native -j"${PSOHONBA_JOBS:-$(nproc)}" \
    --target psohonba psohonba-xprobe)
  game=$root/build/psohonba
fi
game=$(realpath "$game")
set -- "$game" ${probe:+"$probe"}
# shellcheck source=lib.sh
source "$root/tests/e2e/lib.sh"
SEED=${PSOHONBA_SEED:-$$}
RANDOM=$SEED

WELCOME="Vítejte ve frontě"
BOARD="Obtížnost 1"
INSTRUCTIONS="Form6"
PLAYED=""
RANDOM_WELCOME=""
RANDOM_BOARD=""

random_play_start() {
  RANDOM_WELCOME=$1
  RANDOM_BOARD=""
  # The welcome window's own "Konec" would end the game: no random click
  # may land on its screen area, whichever window lies on top there.
  local wx wy
  read -r wx wy _ _ < <(client_geometry "$RANDOM_WELCOME")
  RANDOM_KONEC=("$wx" $((wy + 140)) $((wx + 76)) $((wy + 170)))
}

# click_safe WINDOW CX CY: clicks there unless that is on the welcome
# window's "Konec".
click_safe() {
  local x y _w _h
  read -r x y _w _h < <(client_geometry "$1")
  x=$((x + $2)) y=$((y + $3))
  ((x >= RANDOM_KONEC[0] && x < RANDOM_KONEC[2] && y >= RANDOM_KONEC[1] && y < RANDOM_KONEC[3])) && return 0
  xdotool mousemove "$x" "$y"
  sleep 0.03
  xdotool click 1
}

random_action() {
  local r=$((RANDOM % 100)) board_shown=0 w=$RANDOM_WELCOME b=$RANDOM_BOARD i
  if [[ -n "$b" ]] && window_shown "$BOARD"; then board_shown=1; fi
  if ((r < 12)); then
    PLAYED="DO TOHO!"
    click_safe "$w" 264 148
    [[ -n "$b" ]] || RANDOM_BOARD=$("$XPROBE" window "$BOARD" 30000) || fail "no board after DO TOHO!"
  elif ((r < 18)); then
    PLAYED="Návod"
    click_safe "$w" 110 156
  elif ((r < 22)); then
    PLAYED="close the instructions"
    if i=$("$XPROBE" window "$INSTRUCTIONS" 0 2>/dev/null); then "$XPROBE" delete "$i"; fi
  elif ((r < 30)) && ((board_shown)); then
    PLAYED="Znovu"
    click_safe "$b" 60 316
  elif ((r < 34)) && ((board_shown)); then
    PLAYED="Konec (board)"
    click_safe "$b" 20 316
  elif ((r < 80)) && ((board_shown)); then
    PLAYED="click on the board"
    click_safe "$b" $((RANDOM % 480)) $((RANDOM % 364))
  else
    PLAYED="click on the welcome window"
    click_safe "$w" $((RANDOM % 358)) $((RANDOM % 140))
  fi
  # A pause of 0 to 0.39 s, as a person's.
  sleep "0.$((RANDOM % 4))$((RANDOM % 10))"
}
