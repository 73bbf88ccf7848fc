#!/usr/bin/env bash
# Checks scripts/figures.py, which the benches write their last figures into
# the README with: a run replaces the rows of its edition (in the run's
# order, where they stood), keeps the other editions' rows and the text
# around the table, reads a bench's printed table with --table, and refuses
# a README without the markers.
#   check_figures.sh SOURCE-DIR
set -euo pipefail
src=${1:?usage: check_figures.sh SOURCE-DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
figures() { python3 "$src/scripts/figures.py" "$work/README.md" "$@"; }
day=$(date +%F)
cat >"$work/README.md" <<'TEXT'
# Before
<!-- figures: begin -->
| edition | what | measured | budget | run |
| --- | --- | --- | --- | --- |
| desktop | old a | 1 | <= 2 | then |
| web | old w | 3 | <= 4 | then |
| desktop | old b | 5 | <= 6 | then |
<!-- figures: end -->
After
TEXT
printf 'start|up\t1.1x\t<= 1.2x\nmemory\t13 MB\t<= 15 MB\n' | figures desktop >/dev/null
want="| desktop | start\\|up | 1.1x | <= 1.2x | $day |
| desktop | memory | 13 MB | <= 15 MB | $day |
| web | old w | 3 | <= 4 | then |"
got=$(sed -n '/^| [dw]/p' "$work/README.md")
[[ "$got" == "$want" ]] || fail "desktop rows not replaced in place:"$'\n'"$got"
[[ $(head -n1 "$work/README.md") == "# Before" && $(tail -n1 "$work/README.md") == "After" ]] ||
  fail "the text around the table changed"

printf 'noise\nwhat      measured     budget\nsite, gzip   108.6 KB (252 KB)   <= 250 KB\nfirst frame   1.13x (140 / 124 ms)   <= 1.2x\n' |
  figures web --table >/dev/null
got=$(grep -c '^| web |' "$work/README.md")
[[ $got == 2 ]] || fail "--table gave $got web rows, not 2"
grep -qF "| web | first frame | 1.13x (140 / 124 ms) | <= 1.2x | $day |" "$work/README.md" || fail "--table row"
grep -q '^| desktop | memory |' "$work/README.md" || fail "the desktop rows went with the web run"

echo "# no table" >"$work/README.md"
if printf 'a\tb\tc\n' | figures web 2>/dev/null; then fail "a README without the markers was taken"; fi
echo "PASS"
