#!/usr/bin/env bash
# Checks that a built executable carries Debian's hardening (cmake/Hardening.cmake):
# position-independent, stack-protected, fortified libc calls, read-only
# relocations, immediate binding, stack-clash protection and (on x86-64)
# control-flow protection, (on arm64) branch protection.
#   check_hardening.sh PATH-TO-EXECUTABLE
# Debian's hardening-check (package devscripts, installed by
# scripts/deps.sh --test) checks the program, and no line of its report may
# say "no", with one exception explained below. Our own checks read the
# program with readelf and objdump (binutils, always there with the
# compiler) and look closer where hardening-check cannot tell:
#
# - Stack clash: hardening-check looks for the probing loop that the compiler
#   emits for variable or very large stack frames, and says "unknown" when
#   there is none. A frame of a page or two gets unrolled probes instead (sub
#   $0x1000,%rsp; or $0x0,(%rsp)), which it does not recognise. Our check:
#   no stack allocation of more than a page at once, and each page allocated
#   is probed.
# - Control flow: hardening-check reads the program's GNU property note,
#   which the linker marks with IBT and SHSTK only when every object linked in
#   carries them. Debian 12's C library start files (Scrt1.o, crti.o, crtn.o
#   of libc6-dev) do not, so no program linked on Debian 12 gets the mark,
#   whatever its own code. Its "no" is accepted only when those start files
#   lack the property, and every global function of the program other than
#   theirs (_start, _init, _fini) begins with endbr64, which shows that all of
#   our code was compiled with -fcf-protection.
set -euo pipefail
exe=${1:?usage: check_hardening.sh PATH-TO-EXECUTABLE}
[[ -f "$exe" ]] || { echo "FAIL: no file $exe" >&2; exit 1; }
command -v hardening-check >/dev/null ||
  { echo "FAIL: hardening-check is not installed (package devscripts: scripts/deps.sh --test)" >&2; exit 1; }
export LC_ALL=C

failed=0
# check NAME COMMAND...: reports whether COMMAND succeeds, with what it
# found (COMMAND may set detail).
check() {
  local name=$1
  shift
  detail=""
  if "$@"; then
    printf ' %-34s yes%s\n' "$name:" "${detail:+ ($detail)}"
  else
    printf ' %-34s NO%s\n' "$name:" "${detail:+ ($detail)}"
    failed=1
  fi
}

headers=$(readelf -lW "$exe")
dynamic=$(readelf -dW "$exe")
machine=$(readelf -hW "$exe" | sed -n 's/^ *Machine: *//p')
x86_64=0 aarch64=0
[[ "$machine" == *X86-64* ]] && x86_64=1
[[ "$machine" == *AArch64* ]] && aarch64=1
# Functions the executable takes from shared libraries.
imports=$(readelf -sW --dyn-syms "$exe" | awk '$7 == "UND" && ($4 == "FUNC" || $4 == "NOTYPE") {sub(/@.*/, "", $8); print $8}' | sort -u)
disassembly=""
((x86_64)) && disassembly=$(objdump -d --no-show-raw-insn "$exe")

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

# Every constant stack allocation is at most a page, and each one of a whole
# page is followed at once by a probe of the new stack top.
stack_clash_probed() {
  detail=$(awk '
    function value(hex,   n, i) {
      n = 0
      for (i = 3; i <= length(hex); i++) n = n * 16 + index("0123456789abcdef", substr(hex, i, 1)) - 1
      return n
    }
    probe_due && !/(or|mov)q? +\$0x0,\(%rsp\)/ { print "unprobed page at " where; bad = 1; exit }
    { probe_due = 0 }
    match($0, /sub +\$0x[0-9a-f]+,%rsp/) {
      split(substr($0, RSTART, RLENGTH), part, /[$,]/)
      size = value(part[2])
      where = $1
      sub(/:$/, "", where)
      if (size > 4096) { print "allocation of " size " bytes at " where; bad = 1; exit }
      if (size == 4096) { probe_due = 1; probes++ }
    }
    END { if (!bad) print "page-sized allocations: " probes + 0 ", each probed; none larger"; exit bad }
  ' <<<"$disassembly")
}

# The C library start files linked into every program, when none of them
# carries the IBT and SHSTK properties.
start_files_unmarked() {
  local f path
  for f in Scrt1.o crti.o crtn.o; do
    path=$("${CXX:-c++}" -print-file-name="$f")
    [[ -f "$path" ]] || return 1
    readelf -nW "$path" | grep -q "x86 feature: IBT, SHSTK" && return 1
  done
  return 0
}

# Every global function, but the start files' own, begins with endbr64.
functions_marked() {
  local globals firsts unmarked
  globals=$(nm --defined-only "$exe" | awk '$2 ~ /^[TW]$/ {print $3}' | sort -u)
  [[ -n "$globals" ]] || { detail="no symbols to check"; return 1; }
  firsts=$(awk '/^[0-9a-f]+ <[^>]+>:$/ {name = substr($2, 2, length($2) - 3); getline; split($0, f, "\t"); print name, f[2]}' \
    <<<"$disassembly" | sort -k1,1)
  unmarked=$(join <(echo "$globals") <(echo "$firsts") | awk '$2 != "endbr64" {print $1}' |
    grep -vxE "_start|_init|_fini" || true)
  if [[ -n "$unmarked" ]]; then
    detail="$(wc -l <<<"$unmarked") functions without endbr64, e.g. $(head -n1 <<<"$unmarked")"
    return 1
  fi
  detail="$(wc -l <<<"$globals") global functions begin with endbr64, all but _start, _init, _fini"
}

echo "$exe:"
check "Position Independent Executable" pie
check "Stack protected" stack_protected
check "Fortify Source functions" fortified
check "Read-only relocations" relro
check "Immediate binding" bind_now
if ((x86_64)); then
  check "Stack clash protection" stack_clash_probed
  check "Control flow protection" functions_marked
fi

echo "hardening-check:"
options=()
((x86_64)) || options+=(--nocfprotection) # -fcf-protection is x86-64's only
# Debian 13's hardening-check also asks every program for arm64's branch
# protection (BTI and PAC marks, -mbranch-protection), which only arm64 has;
# Debian 12's knows neither the check nor the option.
if ((!aarch64)) && grep -q -- nobranchprotection "$(command -v hardening-check)"; then
  options+=(--nobranchprotection)
fi
report=$(hardening-check "${options[@]}" "$exe" 2>&1) || true
echo "$report"
while IFS= read -r line; do
  case $line in
    *"(ignored)") ;; # a check that the options above turned off
    *"Control flow integrity: no"*)
      if start_files_unmarked; then
        echo "  (accepted: the C library start files that every program is linked with carry no IBT/SHSTK mark)"
      else
        failed=1
      fi
      ;;
    *": no"*) failed=1 ;;
  esac
done < <(tail -n +2 <<<"$report")
# hardening-check says "unknown" for stack clash when it finds no probing
# loop; a variable-sized stack allocation would need one.
if grep -q "Stack clash protection: unknown" <<<"$report" && grep -qE "sub +%r[a-z0-9]+,%rsp" <<<"$disassembly"; then
  echo " a variable stack allocation without a probing loop" >&2
  failed=1
fi

if ((failed)); then
  echo "FAIL: $exe lacks some of the hardening" >&2
  exit 1
fi
echo "PASS: $exe is hardened"
