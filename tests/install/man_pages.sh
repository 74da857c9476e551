#!/usr/bin/env bash
# The manual pages as man shows them: each renders without a single warning, and quortel(1)
# tells of every option the program's --help lists, so neither falls behind the other.
#
#   man_pages.sh MAN_DIR PAINT
set -uo pipefail

man_dir=$1 paint=$2
fail() { echo "FAILED: $*"; exit 1; }
command -v man >/dev/null || { echo "SKIPPED: man is not installed (Debian: man-db)"; exit 77; }

for page in "$man_dir"/*.1; do
  # The width fixed, so a line too long for it warns wherever the test runs.
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "${page##*/}: $warnings"
  echo "${page##*/}: no warnings"
done
[ -f "$man_dir/quortel.1" ] || fail "no quortel.1 in $man_dir"
shown=$(MANWIDTH=200 LC_ALL=C.UTF-8 man -E UTF-8 -l "$man_dir/quortel.1" 2>/dev/null)
options=$("$paint" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
[ -n "$options" ] || fail "quortel-paint --help lists no options"
for option in $options; do
  grep -q -- "^ *$option\b" <<<"$shown" || fail "quortel(1) does not tell of $option"
done
echo "PASSED: quortel(1) tells of all $(wc -w <<<"$options") options"
