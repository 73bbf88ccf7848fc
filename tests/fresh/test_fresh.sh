#!/usr/bin/env bash
# The project as a newcomer meets it: on a minimal Debian 12 (bookworm) and a
# minimal Debian 13 (trixie), made with mmdebstrap (variant minbase, git
# added: the smallest system Debian installs, and what it takes to clone),
# the committed files of this checkout cloned in, and there, as root, the
# README's commands as typed:
#   Debian 12   scripts/play.sh: the welcome window shows on this test's Xvfb,
#               pixel for pixel a pot frame of the game built here, then the
#               other frame
#   Debian 13   the same, then scripts/test.sh --quick passes
#   Debian 13   the Debian package built here (on 12) installs with apt on
#               another fresh system and starts: the same welcome window
# Everything those systems lack, scripts/deps.sh must install: a package
# missing from its lists fails here, as does a play.sh that asks for the
# test framework.
#   bash tests/fresh/test_fresh.sh BUILD/psohonba BUILD/tests/psohonba-xprobe
# Runs as root (mounts, chroot; through sudo for a developer who has it
# without a password) with the network to Debian's archive, from the
# mirror this machine uses. The systems get this machine's certificate
# authorities (its system store, and NODE_EXTRA_CA_CERTS) and nothing more
# of it. Each command runs in a mount and process namespace of its own
# (unshare): its mounts (proc, dev, sys, the X socket folder) and its
# processes end with it, and it is ended by process id on every exit path.
# Environment:
#   PSOHONBA_FRESH_CACHE  folder that keeps this week's minimal systems as
#                         tarballs and the downloaded packages between runs
#                         (default ~/.cache/psohonba/fresh; "none": nothing
#                         kept, every run bootstraps and downloads anew)
#   PSOHONBA_FRESH_PARTS  which parts run (default "bookworm trixie package")
#   PSOHONBA_JOBS         the builds' jobs inside (default: the cores)
set -euo pipefail
if ((EUID != 0)); then
  exec sudo -n --preserve-env=PSOHONBA_FRESH_CACHE,PSOHONBA_FRESH_PARTS,PSOHONBA_JOBS,NODE_EXTRA_CA_CERTS \
    bash "$0" "$@"
fi
source "$(dirname "$0")/../e2e/lib.sh"

SRC=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$(dirname "$GAME")" && pwd)
WELCOME="Vítejte ve frontě"
CLIENT=(0 0 358 167)
# The welcome window below its title "Psohonba" (rows 8 to 43): Debian 13's
# FreeType (2.13) and its build of the DejaVu faces rasterize some glyphs of
# the built-in fonts a pixel otherwise than Debian 12's, and 13 of the
# title's pixels show it. A game built on 13 is compared with the one built
# here below the title; the package built here is compared whole.
BELOW_TITLE=(0 44 358 123)
CACHE=${PSOHONBA_FRESH_CACHE:-$HOME/.cache/psohonba/fresh}
[[ "$CACHE" == none ]] && CACHE=""
PARTS=${PSOHONBA_FRESH_PARTS:-bookworm trixie package}
export JOBS=${PSOHONBA_JOBS:-$(nproc)}
ROOTS=()
CHROOT_PID=""

for tool in mmdebstrap unshare chroot git setpriv; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh --test)"
done

# Ends the command running in a system: unshare, which waits for it, ignores
# SIGTERM; its SIGKILL takes the namespace's first process with it (and so
# every process and mount in the namespaces).
stop_system() {
  [[ -n "$CHROOT_PID" ]] || return 0
  kill -KILL "$CHROOT_PID" 2>/dev/null || true
  if [[ -e /proc/$CHROOT_PID ]]; then wait "$CHROOT_PID" 2>/dev/null || true; fi
  CHROOT_PID=""
}

# On every exit: the command running in a system, then the systems.
fresh_cleanup() {
  local rc=$?
  trap '' INT TERM HUP
  stop_system
  local r
  for r in "${ROOTS[@]}"; do rm -rf --one-file-system "$r"; done
  (exit "$rc")
  cleanup
}
trap fresh_cleanup EXIT

# The mirror this machine's apt uses (its deb822 or one-line sources).
mirror=$(sed -n 's/^URIs: *\(http[^ ]*debian\/\?\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
[[ -n "$mirror" ]] || mirror=$(sed -n 's/^deb \(http[^ ]*debian\/\?\) .*/\1/p' /etc/apt/sources.list 2>/dev/null | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}
mirror=${mirror%/}
security=${mirror%/debian}/debian-security

# bootstrap RELEASE TARGET: a minimal system of RELEASE as mmdebstrap makes
# it (a folder, or a tarball when TARGET ends in .tar).
bootstrap() {
  local rel=$1 target=$2 t0=$SECONDS
  step "$rel: mmdebstrap --variant=minbase --include=git from $mirror"
  mmdebstrap --quiet --variant=minbase --include=git "$rel" "$target" \
    "deb $mirror $rel main" "deb $mirror $rel-updates main" "deb $security $rel-security main" \
    >"$WORK/mmdebstrap-$rel.log" 2>&1 || {
    sed 's/^/  /' "$WORK/mmdebstrap-$rel.log" >&2
    fail "mmdebstrap could not make a minimal $rel"
  }
  step "$rel: made in $((SECONDS - t0)) s"
}

# fresh_system RELEASE NAME: a fresh minimal system in $WORK/NAME (the
# cache's tarball of this week when there is one: made anew each week, and
# brought up to date by the installs in it), with this machine's
# certificate authorities; sets ROOT, and APT_CACHE to the folder kept for
# its downloaded packages (none without a cache).
fresh_system() {
  local rel=$1 tarball
  ROOT=$WORK/$2
  ROOTS+=("$ROOT")
  APT_CACHE=""
  if [[ -n "$CACHE" ]]; then
    APT_CACHE=$CACHE/apt-$rel
    mkdir -p "$APT_CACHE/partial"
    tarball=$CACHE/$rel-minbase-$(date +%G-week%V).tar
    if [[ ! -s "$tarball" ]]; then
      rm -f "$CACHE/$rel"-minbase-*.tar
      bootstrap "$rel" "$tarball.part.tar"
      mv "$tarball.part.tar" "$tarball"
    fi
    mkdir -p "$ROOT"
    tar -xf "$tarball" -C "$ROOT"
    # Packages not used for a month leave the download cache.
    find "$APT_CACHE" -name '*.deb' -mtime +30 -delete
  else
    bootstrap "$rel" "$ROOT"
  fi
  # The same trust as this machine's: its own authorities, the bundle that
  # holds them (until ca-certificates, installed there, makes its own from
  # them), and the file NODE_EXTRA_CA_CERTS names.
  if [[ -d /usr/local/share/ca-certificates ]]; then
    mkdir -p "$ROOT/usr/local/share/ca-certificates"
    cp -r /usr/local/share/ca-certificates/. "$ROOT/usr/local/share/ca-certificates/"
  fi
  local f
  for f in /etc/ssl/certs/ca-certificates.crt ${NODE_EXTRA_CA_CERTS:-}; do
    [[ -f "$f" && ! -e "$ROOT$f" ]] || continue
    mkdir -p "$(dirname "$ROOT$f")"
    cp -L "$f" "$ROOT$f"
  done
}

# in_system ROOT LOG COMMAND-LINE: starts COMMAND-LINE with bash in ROOT (the
# system of the last fresh_system), as root with a plain environment, in
# namespaces of its own, ended with this script (even by SIGKILL); sets
# CHROOT_PID.
in_system() {
  local root=$1 log=$2 line=$3
  setpriv --pdeathsig KILL unshare --mount --pid --fork --kill-child --propagation private bash -c '
    set -e
    r=$1 apt_cache=$2 line=$3
    mount -t proc proc "$r/proc"
    mount --rbind /dev "$r/dev"
    mount --rbind /sys "$r/sys"
    mkdir -p "$r/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$r/tmp/.X11-unix"
    if [ -n "$apt_cache" ] && [ -d "$apt_cache" ]; then mount --bind "$apt_cache" "$r/var/cache/apt/archives"; fi
    exec chroot "$r" /usr/bin/env -i HOME=/root TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      DISPLAY="$DISPLAY" PSOHONBA_JOBS="$JOBS" ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS} \
      bash -c "$line"' _ "$root" "$APT_CACHE" "$line" >"$log" 2>&1 &
  CHROOT_PID=$!
}

# run_in_system ROOT LOG COMMAND-LINE WHAT: runs it to its end; fails with
# the log's end unless it succeeds.
run_in_system() {
  local rc=0
  in_system "$1" "$2" "$3"
  wait "$CHROOT_PID" || rc=$?
  CHROOT_PID=""
  ((rc == 0)) || {
    tail -n 40 "$2" | sed 's/^/  /' >&2
    fail "$4 failed (exit code $rc; log: $2)"
  }
}

# The game built here: its welcome window's pot frames as hashes of the
# client area (and of the part below the title), after each of five changes
# (the pot alternates between two frames every second). Sets FRAMES and
# FRAMES_BELOW_TITLE to "A|B".
native_frames() {
  local w look=(hash "${CLIENT[@]}" --then hash "${BELOW_TITLE[@]}") lines
  start_game
  w=$(wait_window "$WELCOME")
  for _ in 1 2 3 4 5; do
    look+=(--then wait-change "${CLIENT[@]}" 5000 --then hash "${CLIENT[@]}" --then hash "${BELOW_TITLE[@]}")
  done
  lines=$("$XPROBE" --win "$w" "${look[@]}") || fail "the welcome window built here did not change five times: $lines"
  lines=$(grep -E '^[0-9a-f]{16}$' <<<"$lines")
  FRAMES=$(pot_frames "$(sed -n 'p;n' <<<"$lines")") || fail "the welcome window built here showed no two pot frames in turn: $lines"
  FRAMES_BELOW_TITLE=$(pot_frames "$(sed -n 'n;p' <<<"$lines")") ||
    fail "the welcome window built here showed no two pot frames below its title: $lines"
  "$XPROBE" delete "$w" >/dev/null
  wait_game_exit 10
  expect_eq "$GAME_RC" 0 "the exit code of the game built here"
  step "the pot frames of the game built here: $FRAMES (below the title: $FRAMES_BELOW_TITLE)"
}

# pot_frames HASHES: the two hashes that come back among HASHES, one a line,
# as "A|B"; fails unless there are exactly two.
pot_frames() {
  local frames
  frames=$(sort <<<"$1" | uniq -d)
  (($(wc -l <<<"$frames") == 2)) || return 1
  paste -sd '|' <<<"$frames"
}

# welcome_from_system WHAT LOG DEADLINE-S [below-title]: the command in
# CHROOT_PID shows the welcome window within DEADLINE-S seconds, both pot
# frames of the game built here in it (in its part below the title with
# below-title); a close request ends it with exit code 0. Sets SHOWN_S to
# the seconds it took.
welcome_from_system() {
  local what=$1 log=$2 deadline=$((SECONDS + $3)) t0=$SECONDS w="" h first other rc=0
  local rect=("${CLIENT[@]}") frames=$FRAMES
  if [[ ${4:-} == below-title ]]; then rect=("${BELOW_TITLE[@]}") frames=$FRAMES_BELOW_TITLE; fi
  while :; do
    w=$("$XPROBE" window "$WELCOME" 3000 2>/dev/null) && break
    w=""
    if ! alive "$CHROOT_PID"; then
      wait "$CHROOT_PID" || rc=$?
      CHROOT_PID=""
      tail -n 40 "$log" | sed 's/^/  /' >&2
      fail "$what ended with exit code $rc before the welcome window showed (log: $log)"
    fi
    ((SECONDS < deadline)) || {
      tail -n 20 "$log" | sed 's/^/  /' >&2
      fail "$what showed no welcome window within $3 s (log: $log)"
    }
  done
  SHOWN_S=$((SECONDS - t0))
  h=$("$XPROBE" --win "$w" until == "$frames" 30000 hash "${rect[@]}") || {
    shot "$WORK/$what.png" 2>/dev/null || true
    fail "$what: the welcome window never showed a pot frame of the game built here (last $h; screen: $WORK/$what.png)"
  }
  first=$h
  other=${frames/$first/}
  other=${other//|/}
  h=$("$XPROBE" --win "$w" until == "$other" 5000 hash "${rect[@]}") ||
    fail "$what: the welcome window showed frame $first, never the other frame of the game built here (last $h)"
  step "$what: the welcome window after $SHOWN_S s, both pot frames as the game built here shows them"
  "$XPROBE" delete "$w" >/dev/null
  for _ in $(seq 100); do
    alive "$CHROOT_PID" || break
    sleep 0.1
  done
  alive "$CHROOT_PID" && fail "$what: the game did not end on a close request to the welcome window"
  wait "$CHROOT_PID" || rc=$?
  CHROOT_PID=""
  expect_eq "$rc" 0 "$what: the exit code after a close request"
}

# clone_into ROOT: the committed files of this checkout, cloned into
# ROOT/root/psohonba as a newcomer's clone.
clone_into() {
  git clone -q --no-hardlinks "$SRC" "$1/root/psohonba"
  git -C "$1/root/psohonba" checkout -q --detach "$(git -C "$SRC" rev-parse HEAD)"
}

# newcomer RELEASE: scripts/play.sh on a fresh RELEASE, and on trixie then
# scripts/test.sh --quick.
newcomer() {
  local rel=$1 log
  fresh_system "$rel" "$rel"
  clone_into "$ROOT"
  log=$WORK/$rel-play.log
  step "$rel: cd psohonba && scripts/play.sh"
  in_system "$ROOT" "$log" "cd /root/psohonba && scripts/play.sh"
  if [[ $rel == trixie ]]; then
    welcome_from_system "$rel-play" "$log" 1800 below-title
  else
    welcome_from_system "$rel-play" "$log" 1800
  fi
  step "$rel: from the clone to the welcome window in $SHOWN_S s"
  if [[ $rel == trixie ]]; then
    log=$WORK/$rel-quick.log
    step "$rel: scripts/test.sh --quick"
    local t0=$SECONDS
    run_in_system "$ROOT" "$log" "cd /root/psohonba && scripts/test.sh --quick" "$rel: scripts/test.sh --quick"
    grep -E "tests passed|Total Test time" "$log" | sed 's/^/  /'
    grep -q "100% tests passed" "$log" || fail "$rel: scripts/test.sh --quick closed without ctest's summary (log: $log)"
    step "$rel: scripts/test.sh --quick passed in $((SECONDS - t0)) s"
  fi
  rm -rf --one-file-system "$ROOT"
}

# The package built here, installed with apt on a fresh trixie and started.
package_on_trixie() {
  local deb log
  step "the Debian package: cpack in $BUILD"
  cmake --build "$BUILD" --target psohonba psohonba-desktop-files >"$WORK/build.log" 2>&1 ||
    { cat "$WORK/build.log" >&2; fail "building the program and its desktop files"; }
  (cd "$WORK" && cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg") >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log" >&2; fail "cpack"; }
  deb=$(find "$WORK/pkg" -maxdepth 1 -name 'psohonba_*.deb' | head -n 1)
  [[ -n "$deb" ]] || fail "cpack made no psohonba_*.deb"
  fresh_system trixie trixie-package
  cp "$deb" "$ROOT/root/"
  log=$WORK/trixie-package.log
  step "trixie: apt install ./$(basename "$deb"), then psohonba"
  in_system "$ROOT" "$log" "cd /root && apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y ./$(basename "$deb") && exec /usr/games/psohonba"
  welcome_from_system "trixie-package" "$log" 900
  rm -rf --one-file-system "$ROOT"
}

start_display
native_frames
t_all=$SECONDS
for part in $PARTS; do
  t0=$SECONDS
  case $part in
    bookworm | trixie) newcomer "$part" ;;
    package) package_on_trixie ;;
    *) fail "unknown part $part (bookworm, trixie, package)" ;;
  esac
  step "$part: done in $((SECONDS - t0)) s"
done
step "passed in $((SECONDS - t_all)) s"
echo PASS
