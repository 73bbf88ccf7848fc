#!/usr/bin/env bash
# Instructions per device pixel of the pixel code on arm64, counted under
# qemu-aarch64 by the plugin insn_count.c (a timing under the emulator says
# little of a real processor): the board enlarged by 1, 2 and 3 into a 32-bit
# image and by 2 into a 16-bit one, built as the Release build builds it
# (-O3, where gcc vectorises the plain loop) and at -O2 (the plain loop as
# it is). The count of one enlargement is the difference between runs of 21
# and 1 enlargements, divided by 20: the program's start and end cancel out.
#   bash bench/arches/ipp.sh    (after scripts/arches.sh arm64)
set -euo pipefail
cd "$(dirname "$0")/../.."
arm=build-arches/arm64
out=$arm/ipp
sys=build-arches/sysroot-arm64
mkdir -p "$out"
gcc -O2 -Wall -Wextra -shared -fPIC -o "$out/insn_count.so" bench/arches/insn_count.c
for opt in -O3 -O2; do
  aarch64-linux-gnu-g++ -std=c++20 "$opt" -DNDEBUG -Wall -Wextra -I. -o "$out/enlarge$opt" \
    bench/arches/enlarge_count.cpp hosts/common/pixels.cpp "$arm/libpsohonba_ui.a" "$arm/libpsohonba_fonts.a"
done
count() {
  qemu-aarch64 -L "$sys" -plugin "$out/insn_count.so" "$@" 2>&1 >/dev/null | sed -n 's/^instructions: //p'
}
printf '%-10s %-22s %s\n' build enlargement "instructions per device pixel"
for opt in -O3 -O2; do
  for c in "1 32" "2 32" "3 32" "2 16"; do
    read -r scale bits <<<"$c"
    one=$(count "$out/enlarge$opt" "$scale" 1 "$bits")
    many=$(count "$out/enlarge$opt" "$scale" 21 "$bits")
    awk -v a="$one" -v b="$many" -v s="$scale" -v opt="$opt" -v bits="$bits" 'BEGIN {
      printf "%-10s scale %d, %2d-bit      %.3f\n", opt, s, bits, (b - a) / 20 / (480 * 364 * s * s) }'
  done
done
