#!/usr/bin/env bash
# Every artefact is reproducible bit for bit: the sources of one commit,
# cloned twice into folders of different names and built twice at different
# times with a different umask, time zone and locale, give the same bytes:
#   deb    the Debian package (the native preset, cpack)
#   zip    the Windows edition's zip (the windows preset, hosts/win32/pack.py)
#   web    the web edition's site and single file (scripts/web.sh)
#   arm64  the arm64 Debian package (as scripts/arches.sh makes it, with the
#          arm64 sysroot that scripts/arches.sh has made in SOURCE): only when
#          named
# Only the artefacts are built, not the tests; each clone builds its own
# native build tools in its own native build folder, which the cross builds
# take. On a difference it says which member of the package, which entry of
# the zip, which file of the site differs, and how.
#   check_reproducible.sh SOURCE WORK [deb|zip|web|arm64]...   (deb zip web when none is named)
# SOURCE's tracked files as they are (committed or not) are what is built;
# WORK is emptied and holds the two clones.
set -euo pipefail
src=$(cd "${1:?usage: check_reproducible.sh SOURCE WORK [deb|zip|web|arm64]...}" && pwd)
work=${2:?usage: check_reproducible.sh SOURCE WORK [deb|zip|web|arm64]...}
shift 2
parts=("$@")
((${#parts[@]})) || parts=(deb zip web)
has() { [[ " ${parts[*]} " == *" $1 "* ]]; }
jobs=${PSOHONBA_JOBS:-$(nproc)}
sysroot64=$src/build-arches/sysroot-arm64
if has arm64 && [[ ! -f $sysroot64/.made ]]; then
  echo "check_reproducible: no arm64 sysroot in $sysroot64 (scripts/arches.sh arm64 makes it)" >&2
  exit 1
fi

# The commit to build: HEAD with the tracked files' changes, if any.
commit=$(git -C "$src" stash create)
[[ -n $commit ]] || commit=$(git -C "$src" rev-parse HEAD)
# The web build's node modules (terser), as the lock file pins them.
if has web; then bash "$src/scripts/deps.sh" --web >/dev/null; fi

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
one=$work/one/psohonba
two=$work/the-second-place/psohonba-again

# build DIR UMASK TZ LOCALE: clones the commit into DIR and builds the
# artefacts there, in a shell of that umask, time zone and locale.
build() {
  local dir=$1 t0=$SECONDS
  git clone -q --shared --no-checkout "$src" "$dir"
  git -C "$dir" checkout -q --detach "$commit"
  if has web; then cp -a "$src/hosts/web/node_modules" "$dir/hosts/web/"; fi
  (
    cd "$dir"
    umask "$2"
    export TZ=$3 LC_ALL=$4
    # The recipes take their dates from the commit themselves.
    unset SOURCE_DATE_EPOCH
    cmake --preset native -DBUILD_TESTING=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    cmake --build --preset native -j"$jobs" --target psohonba-fontgen psohonba-embed psohonba-bmp2png >/dev/null
    if has deb; then
      cmake --build --preset native -j"$jobs" --target psohonba psohonba-desktop-files >/dev/null
      (cd build && cpack >/dev/null)
    fi
    if has zip; then
      cmake --preset windows -DPSOHONBA_NATIVE_TOOLS="$dir/build" -DBUILD_TESTING=OFF >/dev/null
      cmake --build --preset windows -j"$jobs" --target psohonba >/dev/null
      python3 hosts/win32/pack.py build-windows/psohonba-windows.zip build-windows/exe/hosts/win32/psohonba.exe \
        LICENSE hosts/win32/README.txt
    fi
    if has web; then PSOHONBA_NATIVE_TOOLS=$dir/build PSOHONBA_JOBS=$jobs bash scripts/web.sh >/dev/null; fi
    if has arm64; then
      cmake -S . -B build-arches/arm64 -DCMAKE_TOOLCHAIN_FILE="$dir/cmake/aarch64-linux-gnu.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DPSOHONBA_NATIVE_TOOLS="$dir/build" -DPSOHONBA_SYSROOT="$sysroot64" \
        -DBUILD_TESTING=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
      cmake --build build-arches/arm64 -j"$jobs" --target psohonba psohonba-desktop-files >/dev/null
      (cd build-arches/arm64 && cpack >/dev/null)
    fi
  ) >"$dir.log" 2>&1 || {
    echo "check_reproducible: the build in $dir failed:" >&2
    tail -n 40 "$dir.log" >&2
    exit 1
  }
  echo "built in $dir (umask $2, TZ=$3, LC_ALL=$4) in $((SECONDS - t0)) s"
}

t0=$SECONDS
build "$one" 022 UTC C.UTF-8
# Another minute on the clock for the second build's files and dates.
build "$two" 077 Pacific/Kiritimati POSIX

failed=0
# --- How two files differ ------------------------------------------------------
# A program: its build ID and the first bytes that differ.
explain_program() {
  if [[ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' ')" == 7f454c46 ]]; then
    diff <(readelf -n "$1" | grep -i 'build id') <(readelf -n "$2" | grep -i 'build id') | sed 's/^/      /' || true
  elif objdump -p "$1" 2>/dev/null | grep '^Time/Date' >/dev/null; then
    diff <(objdump -p "$1" | grep '^Time/Date') <(objdump -p "$2" | grep '^Time/Date') | sed 's/^/      /' || true
  fi
  cmp -l "$1" "$2" 2>/dev/null | head -n 5 | awk '{printf "      byte %d: %s / %s (octal)\n", $1, $2, $3}' || true
}

# Two folders' files: which are missing on one side, which differ in
# permissions, which in content.
explain_tree() {
  local a=$1 b=$2 f
  diff <(cd "$a" && find . -printf '%p %M %u %g\n' | sort) <(cd "$b" && find . -printf '%p %M %u %g\n' | sort) |
    sed 's/^/    listing: /' || true
  while read -r f; do
    [[ -f $b/$f ]] || continue
    if ! cmp -s "$a/$f" "$b/$f"; then
      echo "    differs: ${f#./}"
      explain_program "$a/$f" "$b/$f"
    fi
  done < <(cd "$a" && find . -type f | sort)
}

# A Debian package: its ar members, then the tar archives' entries (names,
# owners, modes, dates) and the files in them.
explain_deb() {
  local a=$1 b=$2 x=$work/explain m
  rm -rf "$x"
  mkdir -p "$x/a" "$x/b"
  (cd "$x/a" && ar x "$a") && (cd "$x/b" && ar x "$b")
  diff <(ar tv "$a") <(ar tv "$b") | sed 's/^/    ar: /' || true
  for m in $(ar t "$a"); do
    cmp -s "$x/a/$m" "$x/b/$m" && continue
    echo "    member $m differs"
    case $m in
      *.tar*)
        diff <(tar -tvf "$x/a/$m" --full-time) <(tar -tvf "$x/b/$m" --full-time) | sed 's/^/      tar: /' || true
        mkdir -p "$x/a/${m%%.*}" "$x/b/${m%%.*}"
        tar -xf "$x/a/$m" -C "$x/a/${m%%.*}" && tar -xf "$x/b/$m" -C "$x/b/${m%%.*}"
        explain_tree "$x/a/${m%%.*}" "$x/b/${m%%.*}" | grep -v listing: || true
        # The compressed stream's own header (gzip's name and date).
        if [[ $m == *.gz ]]; then
          diff <(gzip -lv <"$x/a/$m") <(gzip -lv <"$x/b/$m") | sed 's/^/      gzip: /' || true
        fi
        ;;
    esac
  done
}

# A zip: its entries' names, dates, modes, sizes and checksums, then the
# entries that differ.
explain_zip() {
  local listing='import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(i.filename, i.date_time, oct(i.external_attr >> 16), i.create_system, i.file_size, "%08x" % i.CRC)'
  diff <(python3 -c "$listing" "$1") <(python3 -c "$listing" "$2") | sed 's/^/    entry: /' || true
  local x=$work/explain
  rm -rf "$x"
  mkdir -p "$x/a" "$x/b"
  (cd "$x/a" && unzip -q "$1") && (cd "$x/b" && unzip -q "$2")
  explain_tree "$x/a" "$x/b" | grep -v listing: || true
}

# same LABEL A B EXPLAIN: compares two artefacts, explaining a difference.
same() {
  local label=$1 a=$2 b=$3 explain=$4
  if [[ ! -e $a || ! -e $b ]]; then
    echo "MISSING $label: $a or $b was not made"
    failed=1
  elif [[ -d $a ]] && diff -r -q "$a" "$b" >/dev/null &&
    [[ "$(cd "$a" && find . -printf '%p %M\n' | sort)" == "$(cd "$b" && find . -printf '%p %M\n' | sort)" ]]; then
    echo "same    $label ($(find "$a" -type f | wc -l) files, $(du -sb "$a" | cut -f1) bytes)"
  elif [[ -f $a ]] && cmp -s "$a" "$b"; then
    echo "same    $label ($(stat -c %s "$a") bytes, sha256 $(sha256sum "$a" | cut -c1-16))"
  else
    echo "DIFFERS $label"
    if [[ -f $a ]]; then cmp "$a" "$b" | sed 's/^/    /' || true; fi
    "$explain" "$a" "$b"
    failed=1
  fi
}

if has deb; then
  same "Debian package amd64" "$one/build/psohonba_"*"_amd64.deb" "$two/build/psohonba_"*"_amd64.deb" explain_deb
fi
if has arm64; then
  same "Debian package arm64" "$one/build-arches/arm64/psohonba_"*"_arm64.deb" \
    "$two/build-arches/arm64/psohonba_"*"_arm64.deb" explain_deb
fi
if has zip; then
  same "Windows zip" "$one/build-windows/psohonba-windows.zip" "$two/build-windows/psohonba-windows.zip" explain_zip
fi
if has web; then
  same "web site" "$one/build-web/site" "$two/build-web/site" explain_tree
  same "web single file" "$one/build-web/psohonba.html" "$two/build-web/psohonba.html" explain_program
fi
echo "check_reproducible: $((SECONDS - t0)) s"
if ((failed)); then
  echo "check_reproducible: the two builds differ" >&2
  exit 1
fi
rm -rf "$work"
