#!/usr/bin/env bash
# Wine for the Windows edition's tests: one prefix and one wineserver for a
# whole test run, made by the first test and ended by the last (ctest
# fixtures, tests/CMakeLists.txt).
#   wine.sh start         makes the prefix afresh, headless (about 12 s), with
#                         a persistent wineserver whose process id it keeps
#   wine.sh stop          ends that wineserver by its process id
#   wine.sh run EXE ARGS  runs a Windows program in it (no display needed)
# The prefix is WINEPREFIX (set by ctest); WINEDEBUG=-all and
# WINEDLLOVERRIDES="mscoree,mshtml=" (no .NET or Gecko installers) come with
# it.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix of the test run}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pidfile=$WINEPREFIX.wineserver.pid

# Whether a process still runs (not ended, not a zombie).
alive() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || true)
  [[ -n "$state" && "$state" != Z ]]
}

stop() {
  [[ -s "$pidfile" ]] || return 0
  local pid
  pid=$(cat "$pidfile")
  rm -f "$pidfile"
  alive "$pid" || return 0
  # The prefix's own programs (services.exe, explorer.exe) outlive a
  # wineserver that is only killed: they are ended through it first.
  timeout 20 wineserver -k 2>/dev/null || true
  for _ in $(seq 100); do
    alive "$pid" || return 0
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    alive "$pid" || return 0
    sleep 0.05
  done
  echo "wineserver $pid did not end on SIGTERM: killed" >&2
  kill -KILL "$pid" 2>/dev/null || true
}

case "${1:-}" in
  start)
    stop
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # Made headless with a wineserver of its own, which is waited for: the
    # desktop process it started has no display and must not outlive it
    # (the game's windows would have no desktop to go on).
    env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i >"$WINEPREFIX.wineboot.log" 2>&1 ||
      {
        cat "$WINEPREFIX.wineboot.log" >&2
        exit 1
      }
    timeout 60 wineserver -w || true
    # Persistent, in a session of its own so that it outlives this script;
    # should the run be cut off before "stop", it ends itself 10 minutes
    # after its last client.
    setsid wineserver -f -p600 </dev/null >"$WINEPREFIX.wineserver.log" 2>&1 &
    echo $! >"$pidfile"
    echo "Wine prefix $WINEPREFIX made; wineserver $(cat "$pidfile")"
    ;;
  stop)
    stop
    ;;
  run)
    shift
    exec env -u DISPLAY -u WAYLAND_DISPLAY wine "$@"
    ;;
  *)
    echo "usage: wine.sh start | stop | run EXE [ARGS...]" >&2
    exit 2
    ;;
esac
