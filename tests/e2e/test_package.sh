#!/usr/bin/env bash
# The Debian package: built with cpack from the build folder of the program
# given, checked by lintian, unpacked into a scratch root with dpkg -x, its
# control fields and files checked (the program in /usr/games, the icons
# pixel for pixel against the game's picture, the desktop entry and the
# AppStream metadata through their validators, the licence, the hardening of
# the stripped program), the unpacked program started on Xvfb until it shows
# the welcome window with the window class that the desktop entry names, and
# scripts/screenshots.sh run once on it.
#   bash tests/e2e/test_package.sh BUILD/psohonba [BUILD/tests/psohonba-xprobe]
source "$(dirname "$0")/lib.sh"

BUILD=$(cd "$(dirname "$GAME")" && pwd)
[[ -f "$BUILD/CPackConfig.cmake" ]] ||
  fail "$BUILD has no CPackConfig.cmake: is packaging/Packaging.cmake included?"
for tool in cpack dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate appstreamcli hardening-check; do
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

# Debian's checks: no errors or warnings, and none overridden.
lintian --fail-on error,warning --show-overrides "$DEB" >"$WORK/lintian.log" 2>&1 ||
  { cat "$WORK/lintian.log" >&2; fail "lintian"; }
if grep -E "^[EWO]: " "$WORK/lintian.log"; then fail "lintian reports (or overrides) the above"; fi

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
for f in usr/games/psohonba \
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
[[ -x "$ROOT/usr/games/psohonba" ]] || fail "/usr/games/psohonba is not executable"
if ldd "$ROOT/usr/games/psohonba" | grep "not found" >/dev/null; then
  fail "unresolved libraries: $(ldd "$ROOT/usr/games/psohonba" | grep "not found")"
fi
# A game's program lives in /usr/games only, and needs no lintian override.
others=$(dpkg-deb -c "$DEB" | awk '{print $6}' | grep -E "^\./usr/(bin|sbin|local)/|/lintian/" || true)
[[ -z "$others" ]] || fail "files where a game's package has none: $others"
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
# Pixel for pixel, each icon is the game's picture as ImageMagick reads it,
# every pixel of its key colour (its bottom-left pixel) made transparent, as
# in every title bar, those inside the drawing too, and each pixel enlarged
# into a square block.
picture_dir=$(sed -n 's/^PICTURE_DIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[[ -f "$picture_dir/icon.bmp" ]] || fail "no icon.bmp in '$picture_dir'"
key=$(convert "$picture_dir/icon.bmp" -format '%[pixel:p{0,h-1}]' info:)
for scale in 1 2 4; do
  size=$((32 * scale))
  convert "$picture_dir/icon.bmp" -alpha set -channel RGBA -fill none -fuzz 0 -opaque "$key" +channel \
    -sample "$((100 * scale))%" -depth 8 "rgba:$WORK/expected.rgba"
  convert "$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/psohonba.png" -depth 8 "rgba:$WORK/icon.rgba"
  cmp -s "$WORK/expected.rgba" "$WORK/icon.rgba" || fail "the ${size}px icon differs from the game's picture"
done

# The compressed documents: gzip without a name or a time, as Debian wants.
for gz in usr/share/man/man6/psohonba.6.gz usr/share/doc/psohonba/changelog.gz; do
  gzip -t "$ROOT/$gz" || fail "/$gz is not a valid gzip file"
  expect_eq "$(od -An -tu1 -j3 -N5 "$ROOT/$gz" | tr -s ' ')" " 0 0 0 0 0" "gzip name flag and time of /$gz"
done
zcat "$ROOT/usr/share/man/man6/psohonba.6.gz" | grep '^\.TH PSOHONBA 6 ' >/dev/null || fail "manual page has no .TH line"
zcat "$ROOT/usr/share/doc/psohonba/changelog.gz" | head -n1 | grep '^psohonba (1\.1) ' >/dev/null ||
  fail "changelog does not start with version 1.1"

# The desktop entry and the AppStream metadata.
desktop="$ROOT/usr/share/applications/psohonba.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
key() { sed -n "s/^$1=//p" "$desktop"; }
expect_eq "$(key Name)" "Psohonba" "Name"
expect_eq "$(key Exec)" "/usr/games/psohonba" "Exec"
[[ -x "$ROOT$(key Exec)" ]] || fail "the desktop entry starts $(key Exec), which the package does not hold"
expect_eq "$(key Icon)" "psohonba" "Icon"
expect_eq "$(key StartupWMClass)" "psohonba" "StartupWMClass"
[[ "$(key Categories)" == *"Game;"* ]] || fail "Categories: $(key Categories)"
[[ -n "$(key Comment)" ]] || fail "no Comment"
appstreamcli validate --no-net "$ROOT/usr/share/metainfo/io.github.psohonba.Psohonba.metainfo.xml" \
  >"$WORK/appstream.log" 2>&1 || { cat "$WORK/appstream.log" >&2; fail "appstreamcli validate"; }
grep -q '<launchable type="desktop-id">psohonba.desktop</launchable>' \
  "$ROOT/usr/share/metainfo/io.github.psohonba.Psohonba.metainfo.xml" || fail "metadata names no psohonba.desktop"
grep -q '<project_license>MIT</project_license>' \
  "$ROOT/usr/share/metainfo/io.github.psohonba.Psohonba.metainfo.xml" || fail "metadata names no MIT licence"

# The licence: the copyright file gives every file under Expat (MIT), and
# its licence text is that of LICENSE.
copyright="$ROOT/usr/share/doc/psohonba/copyright"
awk '/^Files: \*$/ {p = 1} p && /^License:/ {print; exit}' "$copyright" | grep -x "License: Expat" >/dev/null ||
  fail "the copyright file does not give Files: * under Expat"
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
# The texts word by word (the copyright file's " ." lines part paragraphs).
words() { tr -s ' \n' '\n\n' | grep -vxE '\.?'; }
# The stand-alone paragraph "License: Expat" (the one after a blank line).
expat=$(awk 'p && !/^ / {exit} p {print} prev == "" && /^License: Expat$/ {p = 1} {prev = $0}' "$copyright")
[[ -n "$expat" ]] || fail "the copyright file has no Expat licence text"
cmp -s <(words <<<"$expat") \
  <(sed -n '/^Permission/,$p' "$source_dir/LICENSE" | words) ||
  fail "the Expat text of the copyright file differs from LICENSE"

# The stripped program keeps the hardening of the built one.
hardening-check "$GAME" 2>&1 | tail -n +2 >"$WORK/hardening-built.txt" || true
hardening-check "$ROOT/usr/games/psohonba" 2>&1 | tail -n +2 >"$WORK/hardening-packaged.txt" || true
printf '%s\n' "$(cat "$WORK/hardening-packaged.txt")"
diff "$WORK/hardening-built.txt" "$WORK/hardening-packaged.txt" >&2 ||
  fail "hardening-check tells the packaged program from the built one"

# --- The unpacked program runs ------------------------------------------------
GAME="$ROOT/usr/games/psohonba"
start_display
start_game
id=$(wait_window "Vítejte ve frontě")
wm_class=$(xprop -id "$id" WM_CLASS)
echo "$wm_class"
[[ "$wm_class" == *'"psohonba"'* ]] || fail "window class is not psohonba: $wm_class"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program has ended"
stop_pid "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""

# --- The README's screenshots can be made with it ---------------------------
# scripts/screenshots.sh checks what each one shows; here, that it made all
# four, small, each the size of a game window with its frame.
bash "$source_dir/scripts/screenshots.sh" --game "$GAME" --xprobe "$XPROBE" "$WORK/shots" >"$WORK/shots.log" 2>&1 ||
  { cat "$WORK/shots.log" >&2; fail "scripts/screenshots.sh"; }
sed 's/^/  /' "$WORK/shots.log"
for name in welcome:358x167 instructions:357x291 hunt:480x364 lost:480x364; do
  png="$WORK/shots/screenshot-${name%%:*}.png"
  [[ -f "$png" ]] || fail "no $(basename "$png")"
  read -r w h < <(identify -format '%w %h\n' "$png")
  client=${name#*:}
  expect_in "$w" "${client%x*}" $((${client%x*} + 20)) "width of $(basename "$png")"
  expect_in "$h" "${client#*x}" $((${client#*x} + 40)) "height of $(basename "$png")"
  expect_in "$(stat -c %s "$png")" 1000 100000 "bytes of $(basename "$png")"
done
echo "PASS"
