#!/usr/bin/env bash
# The desktop edition on other processors, as a porter would build it with
# Debian's cross compilers, run under qemu-user:
#   arm64   (64-bit ARM)           the game, its headless suite, the game
#                                  on Xvfb beside the native one, and the
#                                  Debian package psohonba_1.1_arm64.deb
#   s390x   (IBM Z, big-endian)    the game, its headless suite, the game
#                                  on Xvfb beside the native one
#   i386    (32-bit x86, no SSE2)  the headless suite
#   scripts/arches.sh [arm64|s390x|i386]...   (all three when none is named)
# The headless suite is the layer's, the game's, the model's, the replay
# table's and the host's pixel tests (the random-game test plays fewer games
# under the emulator). The build tools and the native game come from the
# native build folder (PSOHONBA_NATIVE_BUILD, default build/); each target
# is built in build-arches/ARCH. Its libraries (SDL2, X11 and what they
# need, the C and C++ runtimes) are Debian's packages of that architecture,
# downloaded by apt with a state of its own (the machine's dpkg is never
# told of another architecture) and unpacked into build-arches/sysroot-ARCH,
# which later runs reuse.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-arches
native=${PSOHONBA_NATIVE_BUILD:-$root/build}
jobs=${PSOHONBA_JOBS:-$(nproc)}

arches=("$@")
((${#arches[@]})) || arches=(arm64 s390x i386)

bash scripts/deps.sh --arches

# The GNU triplet of a Debian architecture, as the cross compilers and
# cmake/TRIPLET.cmake name it.
triplet() {
  case $1 in
    arm64) echo aarch64-linux-gnu ;;
    s390x) echo s390x-linux-gnu ;;
    i386) echo i686-linux-gnu ;;
    *)
      echo "arches.sh: unknown architecture $1 (arm64, s390x or i386)" >&2
      exit 2
      ;;
  esac
}

# The target's libraries for the desktop game: the runtime libraries with
# everything they depend on, and the headers and pkg-config files of those
# the game links, without their dependencies.
runtime_packages=(libc6 libstdc++6 libgcc-s1 libsdl2-2.0-0 libx11-6 libxext6)
dev_packages=(libsdl2-dev libx11-dev libxext-dev libxcb1-dev libxau-dev libxdmcp-dev x11proto-dev)

# merged_usr SYSROOT: the top-level bin, sbin and lib as links into usr/
# where the packages left them out. Debian 13's packages hold their files
# under /usr alone (the links come from base-files, which a sysroot does not
# unpack), yet the programs name their loader /lib/ld-linux-*.so.*, which qemu
# looks for under its -L folder. Debian 12's packages still fill /lib
# themselves, and their folders are left as they are.
merged_usr() {
  local sys=$1 dir
  for dir in bin sbin lib; do
    [[ -e $sys/$dir || -L $sys/$dir || ! -d $sys/usr/$dir ]] || ln -s "usr/$dir" "$sys/$dir"
  done
}

# sysroot ARCH: makes build-arches/sysroot-ARCH once; a later run finds it
# made for the same packages and goes on.
sysroot() {
  local arch=$1 tri apt sys stamp deb
  tri=$(triplet "$arch")
  apt=$out/apt-$arch
  sys=$out/sysroot-$arch
  stamp="$arch ${runtime_packages[*]} ${dev_packages[*]}"
  if [[ -f $sys/.made && "$(cat "$sys/.made")" == "$stamp" ]]; then
    merged_usr "$sys"
    return 0
  fi
  echo "Making the $arch sysroot"
  rm -rf "$apt" "$sys"
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/debs" "$sys/DEBIAN"
  : >"$apt/status"
  # apt of its own: the machine's sources, but lists, cache and an empty
  # package status of its own (so that it downloads every package the
  # libraries need), this one architecture only.
  local opts=(-q -o APT::Architecture="$arch" -o APT::Architectures::="$arch"
    -o Dir::State::Lists="$apt/lists" -o Dir::State::status="$apt/status"
    -o Dir::Cache="$apt" -o Dir::Cache::archives="$apt/archives"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o Debug::NoLocking=1
    -o APT::Install-Recommends=false -o APT::Sandbox::User="$(id -un)")
  apt-get "${opts[@]}" update >/dev/null
  apt-get "${opts[@]}" -y --download-only install "${runtime_packages[@]}" >/dev/null
  (cd "$apt/debs" && apt-get "${opts[@]}" download "${dev_packages[@]}" >/dev/null)
  for deb in "$apt"/archives/*.deb "$apt"/debs/*.deb; do
    dpkg-deb -x "$deb" "$sys"
    # Each library package's symbols and shlibs files, gathered where
    # dpkg-shlibdeps looks for those of libraries no installed package owns.
    mkdir -p "$apt/control"
    rm -rf "$apt/control"/*
    dpkg-deb -e "$deb" "$apt/control"
    [[ -f $apt/control/symbols ]] && cat "$apt/control/symbols" >>"$sys/DEBIAN/symbols"
    [[ -f $apt/control/shlibs ]] && cat "$apt/control/shlibs" >>"$sys/DEBIAN/shlibs"
  done
  rm -rf "$apt/control"
  merged_usr "$sys"
  echo "$(find "$apt/archives" "$apt/debs" -name '*.deb' | wc -l) packages, $(du -sm "$sys" | cut -f1) MB unpacked" \
    >"$apt/summary"
  echo "$stamp" >"$sys/.made"
}

# The native build: the build tools, and the game and its X probe, which
# the emulated game is compared with.
native_build() {
  cmake --preset native -B "$native" -DBUILD_TESTING=ON >/dev/null
  cmake --build "$native" -j"$jobs" --target psohonba-fontgen psohonba-embed psohonba-bmp2png psohonba psohonba-xprobe
}

# target ARCH: builds it and runs its tests (and for arm64 makes the package).
target() {
  local arch=$1 tri dir desktop=ON sysargs=() t0=$SECONDS
  tri=$(triplet "$arch")
  dir=$out/$arch
  if [[ $arch == i386 ]]; then
    # The headless suite only: the compiler's own runtimes serve.
    desktop=OFF
  else
    sysroot "$arch"
    sysargs=(-DPSOHONBA_SYSROOT="$out/sysroot-$arch")
  fi
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$tri.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DPSOHONBA_NATIVE_TOOLS="$native" -DPSOHONBA_DESKTOP=$desktop "${sysargs[@]}" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j"$jobs")
  if [[ $arch == arm64 ]]; then
    (cd "$dir" && cpack >/dev/null)
    check_package "$dir/psohonba_${PSOHONBA_VERSION}_$arch.deb" "$arch"
  fi
  echo "arches.sh: $arch done in $((SECONDS - t0)) s"
}

# The package is of the target's architecture and depends on its libraries.
check_package() {
  local deb=$1 arch=$2 field
  [[ -f $deb ]] || {
    echo "arches.sh: no package $deb" >&2
    exit 1
  }
  field=$(dpkg-deb -f "$deb" Architecture)
  [[ $field == "$arch" ]] || {
    echo "arches.sh: $deb says Architecture: $field" >&2
    exit 1
  }
  field=$(dpkg-deb -f "$deb" Depends)
  [[ $field == *libc6* && $field == *libsdl2-2.0-0* && $field == *libx11-6* ]] || {
    echo "arches.sh: $deb depends on '$field', not on the $arch libraries" >&2
    exit 1
  }
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/games/psohonba | file - | grep -q aarch64 || {
    echo "arches.sh: the program in $deb is not an arm64 program" >&2
    exit 1
  }
  echo "Package: $deb (Architecture: $arch; Depends: $field)"
}

PSOHONBA_VERSION=$(sed -n 's/^project(psohonba VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for arch in "${arches[@]}"; do triplet "$arch" >/dev/null; done
t0=$SECONDS
native_build
echo "arches.sh: native tools and game in $((SECONDS - t0)) s"
for arch in "${arches[@]}"; do target "$arch"; done
echo "arches.sh: ${arches[*]} passed in $((SECONDS - t0)) s"
