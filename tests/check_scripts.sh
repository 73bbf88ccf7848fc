#!/usr/bin/env bash
# Checks that what a newcomer runs first does run, and what they read is
# there: every script under scripts/ is stored in git with its run bit (a
# fresh clone takes the mode from git, not from the working tree), every
# command line that the README and the pages of docs/ give in a code block
# names a file of the repository that is stored executable, every file that
# they link to is a file of the repository, and the README links to every
# page of docs/.
#   check_scripts.sh SOURCE-DIR
# A command line is a line of an indented code block whose first word (after
# an opening "(", "cd DIR &&", variable settings and sudo) names a path: it
# holds a "/" and is not a folder of the layout list. Commands of the system
# (cmake, apt-get) are Debian's, not ours, and are not checked.
set -euo pipefail
src=${1:?usage: check_scripts.sh SOURCE-DIR}
cd "$src"
failed=0
bad() {
  echo "FAIL: $*" >&2
  failed=1
}

# The mode git stores for a path, or nothing when it stores none.
stored_mode() { git ls-files -s -- "$1" | awk 'NR == 1 {print $1}'; }

listing=$(git ls-files -s -- scripts/) || {
  echo "FAIL: git cannot list scripts/ (not a git checkout?)" >&2
  exit 1
}
[[ -n "$listing" ]] || bad "git stores no file under scripts/"
while read -r mode _ _ path; do
  [[ "$mode" == 100755 ]] || bad "$path is stored with mode $mode, not executable (100755)"
done <<<"$listing"

# The command lines of a page's code blocks.
check_commands() {
  local page=$1 in_block=0 prev_blank=1 n=0 line words w i cmd mode in_fence=0
  while IFS= read -r line; do
    n=$((n + 1))
    # A fenced block shows a file of another kind (a server's configuration),
    # not commands to type.
    if [[ "$line" == '```'* ]]; then
      in_fence=$((!in_fence))
      prev_blank=0 in_block=0
      continue
    fi
    ((in_fence)) && continue
    if [[ -z "${line// /}" ]]; then
      prev_blank=1
      continue
    fi
    if [[ "$line" == "    "* ]]; then
      ((prev_blank || in_block)) && in_block=1
    else
      in_block=0
    fi
    prev_blank=0
    ((in_block)) || continue
    words=${line%%#*}
    read -r -a w <<<"$words"
    ((${#w[@]})) || continue # a comment carried on from the line above
    i=0
    [[ "${w[0]}" == "("* ]] && w[0]=${w[0]#(}
    [[ -z "${w[0]}" ]] && i=1
    if [[ "${w[$i]:-}" == cd && "${w[$((i + 2))]:-}" == "&&" ]]; then i=$((i + 3)); fi
    while [[ "${w[$i]:-}" == *=* || "${w[$i]:-}" == sudo ]]; do i=$((i + 1)); done
    cmd=${w[$i]:-}
    [[ "$cmd" == */* && "$cmd" != */ ]] || continue
    [[ "$cmd" == ./* && "${w[0]}" != *"/"* ]] && continue
    [[ "$cmd" == ./*.deb ]] && continue
    checked=$((checked + 1))
    mode=$(stored_mode "$cmd")
    if [[ -z "$mode" ]]; then
      bad "$page:$n names $cmd, which is not a file of the repository"
    elif [[ "$mode" != 100755 ]]; then
      bad "$page:$n names $cmd, stored with mode $mode, not executable"
    elif [[ ! -x "$cmd" ]]; then
      bad "$page:$n names $cmd, which is not executable in this checkout"
    fi
  done <"$page"
}

pages=(README.md docs/*.md)
checked=0
for page in "${pages[@]}"; do
  check_commands "$page"
done
((checked > 0)) || bad "no command line found in the code blocks of ${pages[*]}"

# Links: [text](target) to a file of the repository, from the page's folder
# (a web address or a place in the same page is not checked), and the
# README's link to each page of docs/.
links=0
for page in "${pages[@]}"; do
  dir=$(dirname "$page")
  while IFS=: read -r n target; do
    target=${target%%#*}
    [[ -z "$target" || "$target" == *://* || "$target" == mailto:* ]] && continue
    links=$((links + 1))
    path=$(realpath -m --relative-to=. "$dir/$target")
    [[ -n "$(git ls-files -- "$path")" ]] || bad "$page:$n links to $target, which is not a file of the repository"
  done < <(grep -n -o -E '\]\([^) ]+\)' "$page" | sed -E 's/^([0-9]+):\]\((.*)\)$/\1:\2/')
done
for doc in docs/*.md; do
  grep -q -F "]($doc)" README.md || bad "README.md does not link to $doc"
done
((failed)) && exit 1
echo "PASS: $(wc -l <<<"$listing") scripts stored executable, $checked command lines of ${#pages[@]} pages name executables, $links links lead to files"
