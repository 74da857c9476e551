#!/usr/bin/env bash
# The art book of a class's folder: quortel-export --book over 100 pictures, against the
# target of 5 s, beside its yardstick, the same pictures exported as PNGs (--all). Two
# folders, both held to the target: drawings (the program's two intro pictures, fifty times
# each, standing in for children's) and random pixels, the worst case for the PDF's
# compression. Each run is timed three times and the best kept.
#
#   bench/book.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
build=$(realpath "${1:-build/release}")
export=$build/quortel-export
[ -x "$export" ] || { echo "no $export: scripts/build release first" >&2; exit 2; }
[ -f "$build/pictures/MORVIX0.ART" ] || { echo "no intro pictures in $build/pictures" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quortel-book-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/drawings" "$work/random"

for n in $(seq 100); do
  name=P$(printf '%03d' "$n" | tr 0-9 A-J)  # picture names have no digits
  intro=$([ $((n % 2)) = 0 ] && echo MORVIX || echo QUORTEL)
  for k in 0 1 2 3; do
    cp "$build/pictures/$intro$k.ART" "$work/drawings/$name$k.GRA"
    # The 7-byte header (FD, segment A000, offset 0, length 8000) and 8000 random bytes.
    { printf '\xfd\x00\xa0\x00\x00\x40\x1f'; head -c 8000 /dev/urandom; } >"$work/random/$name$k.GRA"
  done
done

best() {
  local best_ms= start end ms
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ] && best_ms=$ms
  done
  echo "$best_ms"
}

slow=
for set in drawings random; do
  cd "$work/$set"
  book_ms=$(best "$export" --book book.pdf --force)
  all_ms=$(best "$export" --all png --force)
  pages=$(pdfinfo book.pdf 2>/dev/null | sed -n 's/^Pages: *//p')
  size=$(du -k book.pdf | cut -f1)
  echo "$set: book of 100 pictures (${pages:-?} pages, ${size} KiB) ${book_ms} ms," \
    "the same as PNGs (--all) ${all_ms} ms"
  [ "$book_ms" -lt 5000 ] || slow="$slow $set"
done
echo "target: each book within 5000 ms"
[ -z "$slow" ] || { echo "the book took longer than 5 s:$slow" >&2; exit 1; }
