#!/usr/bin/env bash
# Fails on any C++ file of the tree that clang-format (with the tree's .clang-format) would
# change, naming each. Usage: format.sh CLANG_FORMAT SOURCE_DIR
set -uo pipefail
clang_format=$1
cd "$2" || exit 1
if ! command -v "$clang_format" >/dev/null; then
  echo "format: $clang_format not found (scripts/setup test installs it)" >&2
  exit 1
fi
mapfile -d '' files < <(find app bench build_tools cli fuzz src tests tests_tsan \
  -type f \( -name '*.cpp' -o -name '*.h' \) -not -path 'fuzz/corpus/*' -print0 | sort -z)
bad=0
for f in "${files[@]}"; do
  if ! "$clang_format" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (clang-format -i $f)"
    bad=1
  fi
done
echo "${#files[@]} files checked"
exit $bad
