#!/usr/bin/env bash
# Checks scripts/figures.py, which the benches write their last figures into
# docs/performance.md with: a run replaces the rows of its edition (in the
# run's order, where they stood), keeps the other editions' rows and the text
# around the table, reads a bench's printed table with --table, and refuses
# a page without the markers. Then the real table: it stands in one page of
# the README and docs/, and every bench that runs figures.py writes into that
# page (a bench that wrote elsewhere would leave the table out of date).
#   check_figures.sh SOURCE-DIR
set -euo pipefail
src=${1:?usage: check_figures.sh SOURCE-DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
figures() { python3 "$src/scripts/figures.py" "$work/page.md" "$@"; }
day=$(date +%F)
cat >"$work/page.md" <<'TEXT'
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
got=$(sed -n '/^| [dw]/p' "$work/page.md")
[[ "$got" == "$want" ]] || fail "desktop rows not replaced in place:"$'\n'"$got"
[[ $(head -n1 "$work/page.md") == "# Before" && $(tail -n1 "$work/page.md") == "After" ]] ||
  fail "the text around the table changed"

printf 'noise\nwhat      measured     budget\nsite, gzip   108.6 KB (252 KB)   <= 250 KB\nfirst frame   1.13x (140 / 124 ms)   <= 1.2x\n' |
  figures web --table >/dev/null
got=$(grep -c '^| web |' "$work/page.md")
[[ $got == 2 ]] || fail "--table gave $got web rows, not 2"
grep -qF "| web | first frame | 1.13x (140 / 124 ms) | <= 1.2x | $day |" "$work/page.md" || fail "--table row"
grep -q '^| desktop | memory |' "$work/page.md" || fail "the desktop rows went with the web run"

echo "# no table" >"$work/page.md"
if printf 'a\tb\tc\n' | figures web 2>/dev/null; then fail "a page without the markers was taken"; fi

cd "$src"
mapfile -t holders < <(grep -l -F -x '<!-- figures: begin -->' README.md docs/*.md)
((${#holders[@]} == 1)) || fail "the table of the last figures must stand in one page, not in ${#holders[@]}: ${holders[*]}"
page=${holders[0]}
rows=$(sed -n '/^<!-- figures: begin -->$/,/^<!-- figures: end -->$/p' "$page" | grep '^|' | tail -n +3)
[[ -n "$rows" ]] || fail "$page: its table of the last figures has no row"
bad=$(grep -v -E '^\| (desktop|web|windows) \|([^|]|\\\|)*\|([^|]|\\\|)*\|([^|]|\\\|)*\|([^|]|\\\|)*\|$' <<<"$rows" || true)
[[ -z "$bad" ]] || fail "$page: rows of the last figures that are not EDITION | WHAT | MEASURED | BUDGET | RUN:"$'\n'"$bad"
# Every run of figures.py in the scripts and benches, with the page it writes.
calls=$(grep -r -h -o -E 'figures\.py +[^ ]+ +(desktop|web|windows)' scripts bench || true)
[[ -n "$calls" ]] || fail "no script runs scripts/figures.py"
while read -r _ target edition; do
  [[ "$target" == "$page" ]] || fail "the $edition bench writes its figures into $target; the table stands in $page"
done <<<"$calls"
echo "PASS: figures.py, and the table in $page that $(wc -l <<<"$calls") benches write"
