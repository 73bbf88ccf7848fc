#!/usr/bin/env bash
# The Debian package: built with cpack from the build folder of the program
# given, checked by lintian, unpacked into a scratch root with dpkg -x, its
# control fields and files checked (the desktop entry and the AppStream
# metadata through their validators), and the unpacked program started on
# Xvfb until it shows the welcome window with the window class that the
# desktop entry names.
#   bash tests/e2e/test_package.sh BUILD/psohonba [BUILD/tests/psohonba-xprobe]
source "$(dirname "$0")/lib.sh"

BUILD=$(cd "$(dirname "$GAME")" && pwd)
[[ -f "$BUILD/CPackConfig.cmake" ]] ||
  fail "$BUILD has no CPackConfig.cmake: is packaging/Packaging.cmake included?"
for tool in cpack dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# --- Build the package --------------------------------------------------------
cmake --build "$BUILD" --target psohonba psohonba-desktop-files >"$WORK/build.log" 2>&1 ||
  { cat "$WORK/build.log" >&2; fail "building the program and its desktop files"; }
(cd "$WORK" && cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg") >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log" >&2; fail "cpack"; }
debs=("$WORK"/pkg/psohonba_1.1_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no psohonba_1.1_*.deb"
DEB=${debs[0]}
rm -rf "$WORK/pkg/_CPack_Packages"
echo "package: $(basename "$DEB"), $(stat -c %s "$DEB") bytes"

# Debian's checks: no errors or warnings (an override names its reason).
lintian --fail-on error,warning "$DEB" >"$WORK/lintian.log" 2>&1 ||
  { cat "$WORK/lintian.log" >&2; fail "lintian"; }

# --- Control fields -------------------------------------------------------------
field() { dpkg-deb -f "$DEB" "$1"; }
expect_eq "$(field Package)" "psohonba" "Package"
expect_eq "$(field Version)" "1.1" "Version"
expect_eq "$(field Section)" "games" "Section"
expect_eq "$(field Architecture)" "$(dpkg --print-architecture)" "Architecture"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: '$(field Maintainer)'"
depends=$(field Depends)
echo "Depends: $depends"
depends_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for lib in libc6 libsdl2-2.0-0 libstdc++6; do
  grep -qxF "$lib" <<<"$depends_names" || fail "Depends lacks $lib: $depends"
done
[[ -n "$(field Description)" ]] || fail "no Description"

# --- Files ----------------------------------------------------------------------
ROOT="$WORK/root"
dpkg -x "$DEB" "$ROOT"
expect_file() { [[ -f "$ROOT/$1" ]] || fail "the package has no /$1"; }
for f in usr/bin/psohonba \
         usr/share/applications/psohonba.desktop \
         usr/share/metainfo/io.github.psohonba.Psohonba.metainfo.xml \
         usr/share/icons/hicolor/32x32/apps/psohonba.png \
         usr/share/icons/hicolor/64x64/apps/psohonba.png \
         usr/share/icons/hicolor/128x128/apps/psohonba.png \
         usr/share/man/man6/psohonba.6.gz \
         usr/share/doc/psohonba/copyright \
         usr/share/doc/psohonba/changelog.gz; do
  expect_file "$f"
done
[[ -x "$ROOT/usr/bin/psohonba" ]] || fail "/usr/bin/psohonba is not executable"
if ldd "$ROOT/usr/bin/psohonba" | grep -q "not found"; then
  fail "unresolved libraries: $(ldd "$ROOT/usr/bin/psohonba" | grep "not found")"
fi
# Every file in the package belongs to root and is readable by all.
bad=$(dpkg-deb -c "$DEB" | awk '$2 != "root/root" || substr($1, 2, 1) != "r" || substr($1, 8, 1) != "r"')
[[ -z "$bad" ]] || fail "files with wrong owner or mode: $bad"

# The icons: PNG files whose header gives the size their folder names.
for size in 32 64 128; do
  png="$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/psohonba.png"
  expect_eq "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" "89504e470d0a1a0a" "PNG signature of the ${size}px icon"
  expect_eq "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')" "${size}x${size}" \
    "size of the ${size}px icon"
done
# The 32x32 icon is the game's picture: its corner is transparent (the white
# around the head) and its middle is not.
convert "$ROOT/usr/share/icons/hicolor/32x32/apps/psohonba.png" -depth 8 txt:- >"$WORK/icon.txt"
grep -q '^0,0: (.*,0)' "$WORK/icon.txt" || fail "icon corner not transparent: $(grep '^0,0:' "$WORK/icon.txt")"
grep -q '^16,16: (.*,255)' "$WORK/icon.txt" || fail "icon middle not opaque: $(grep '^16,16:' "$WORK/icon.txt")"

# The compressed documents: gzip without a name or a time, as Debian wants.
for gz in usr/share/man/man6/psohonba.6.gz usr/share/doc/psohonba/changelog.gz; do
  gzip -t "$ROOT/$gz" || fail "/$gz is not a valid gzip file"
  expect_eq "$(od -An -tu1 -j3 -N5 "$ROOT/$gz" | tr -s ' ')" " 0 0 0 0 0" "gzip name flag and time of /$gz"
done
zcat "$ROOT/usr/share/man/man6/psohonba.6.gz" | grep -q '^\.TH PSOHONBA 6 ' || fail "manual page has no .TH line"
zcat "$ROOT/usr/share/doc/psohonba/changelog.gz" | head -n1 | grep -q '^psohonba (1\.1) ' ||
  fail "changelog does not start with version 1.1"

# The desktop entry and the AppStream metadata.
desktop="$ROOT/usr/share/applications/psohonba.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
key() { sed -n "s/^$1=//p" "$desktop"; }
expect_eq "$(key Name)" "Psohonba" "Name"
expect_eq "$(key Exec)" "psohonba" "Exec"
expect_eq "$(key Icon)" "psohonba" "Icon"
expect_eq "$(key StartupWMClass)" "psohonba" "StartupWMClass"
[[ "$(key Categories)" == *"Game;"* ]] || fail "Categories: $(key Categories)"
[[ -n "$(key Comment)" ]] || fail "no Comment"
appstreamcli validate --no-net "$ROOT/usr/share/metainfo/io.github.psohonba.Psohonba.metainfo.xml" \
  >"$WORK/appstream.log" 2>&1 || { cat "$WORK/appstream.log" >&2; fail "appstreamcli validate"; }
grep -q '<launchable type="desktop-id">psohonba.desktop</launchable>' \
  "$ROOT/usr/share/metainfo/io.github.psohonba.Psohonba.metainfo.xml" || fail "metadata names no psohonba.desktop"

# --- The unpacked program runs ------------------------------------------------
GAME="$ROOT/usr/bin/psohonba"
start_display
start_game
id=$(wait_window "Vítejte ve frontě")
wm_class=$(xprop -id "$id" WM_CLASS)
echo "$wm_class"
[[ "$wm_class" == *'"psohonba"'* ]] || fail "window class is not psohonba: $wm_class"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program has ended"
echo "PASS"
