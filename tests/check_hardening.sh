#!/usr/bin/env bash
# Checks that a built executable carries Debian's hardening (cmake/Hardening.cmake):
# position-independent, stack-protected, fortified libc calls, read-only
# relocations and immediate binding.
#   check_hardening.sh PATH-TO-EXECUTABLE
# The checks read the executable with readelf (binutils, always there with
# the compiler), as hardening-check does. Where hardening-check (package
# devscripts) is installed it is run as well; its control-flow-protection
# check is left out, since Debian 12's hardening flags do not include
# -fcf-protection.
set -euo pipefail
exe=${1:?usage: check_hardening.sh PATH-TO-EXECUTABLE}
[[ -f "$exe" ]] || { echo "FAIL: no file $exe" >&2; exit 1; }
export LC_ALL=C

failed=0
# check NAME COMMAND...: reports whether COMMAND succeeds.
check() {
  local name=$1
  shift
  if "$@"; then
    printf ' %-34s yes\n' "$name:"
  else
    printf ' %-34s NO\n' "$name:"
    failed=1
  fi
}

headers=$(readelf -lW "$exe")
dynamic=$(readelf -dW "$exe")
# Functions the executable takes from shared libraries.
imports=$(readelf -sW --dyn-syms "$exe" | awk '$7 == "UND" && ($4 == "FUNC" || $4 == "NOTYPE") {sub(/@.*/, "", $8); print $8}' | sort -u)

pie() { grep -q "^Elf file type is DYN" <<<"$headers" && grep -qE "^ *PHDR\b" <<<"$headers"; }
stack_protected() { grep -qx "__stack_chk_fail" <<<"$imports"; }
# Fortified: some __*_chk function of libc in use; or else no fortifiable
# call in use at all (the compiler may have proved every call safe, which
# hardening-check accepts too).
fortified() {
  grep -E "^__[a-z0-9_]+_chk$" <<<"$imports" | grep -qv "^__stack_chk" && return 0
  ! grep -qxE "(v?s?n?printf|v?fprintf|str(n)?(cpy|cat)|stpn?cpy|gets|fgets|read|recv|realpath|getcwd|wc[a-z]*|mbs[a-z]*)" <<<"$imports"
}
relro() { grep -qE "^ *GNU_RELRO\b" <<<"$headers"; }
bind_now() { grep -qE "\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b" <<<"$dynamic"; }

echo "$exe:"
check "Position Independent Executable" pie
check "Stack protected" stack_protected
check "Fortify Source functions" fortified
check "Read-only relocations" relro
check "Immediate binding" bind_now

if command -v hardening-check >/dev/null; then
  echo "hardening-check:"
  hardening-check --nocfprotection "$exe" || failed=1
fi

if ((failed)); then
  echo "FAIL: $exe lacks some of the hardening" >&2
  exit 1
fi
echo "PASS: $exe is hardened"
