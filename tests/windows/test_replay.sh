#!/usr/bin/env bash
# The replay table played by the Windows replay tool under Wine: every
# tests/replay/*.script gives exactly its .expected lines (the tool ends its
# lines with CR LF, as Windows text does: the CR is taken off each line, and
# nothing else may differ).
# Usage: test_replay.sh PATH-TO-psohonba-replay.exe
set -euo pipefail
tool=${1:?usage: test_replay.sh PATH-TO-psohonba-replay.exe}
here=$(cd "$(dirname "$0")" && pwd)
table=$here/../replay
work=$(mktemp -d "${TMPDIR:-/tmp}/psohonba-winreplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
for script in "$table"/*.script; do
  name=$(basename "$script" .script)
  rc=0
  bash "$here/wine.sh" run "$tool" <"$script" >"$work/$name.raw" 2>"$work/$name.err" || rc=$?
  # Every line ends with CR LF, the last one included.
  if grep -qv $'\r$' "$work/$name.raw"; then
    echo "FAIL $name: a line without CR LF" >&2
    failed=1
  fi
  tr -d '\r' <"$work/$name.raw" >"$work/$name.out"
  if ((rc != 0)); then
    echo "FAIL $name: exit code $rc" >&2
    sed 's/^/  /' "$work/$name.err" >&2
    failed=1
  elif ! diff -u "${script%.script}.expected" "$work/$name.out" >"$work/$name.diff"; then
    echo "FAIL $name: the first difference:" >&2
    grep -m2 '^[-+][^-+]' "$work/$name.diff" | sed 's/^/  /' >&2
    failed=1
  else
    echo "ok   $name ($(wc -l <"$work/$name.out") lines)"
  fi
done
((failed == 0)) || exit 1
echo PASS
