#!/bin/sh
# Rebuilds docs/main-screen.png and docs/drawing.png from the replay scripts beside this file,
# with the quortel-replay of a build (default build/release) and ImageMagick's convert. The
# 320x200 shots are scaled to 640x480, the 4:3 shape the program's window gives them.
#
#   docs/pictures/make.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/release}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quortel-pictures-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The replay runs the program in a folder holding the intro pictures.
cp "$build"/pictures/MORVIX?.ART "$build"/pictures/QUORTEL?.ART "$work"/
for name in main-screen drawing; do
  (cd "$work" && "$build/quortel-replay" "$here/$name.replay")
  convert "$work/$name.png" -filter point -resize '640x480!' -strip "$here/../$name.png"
  echo "docs/$name.png"
done

# docs/timelapse.png: the drawing saved as SUNNY at the end of its script, its time-lapse from
# quortel-export, and six of the GIF's frames (the last the finished picture) side by side.
{
  cat "$here/drawing.replay"
  printf '%s\n' 'press right' 'wait 100' 'release right' 'wait 1000' 'move 75 51' 'press left' \
    'wait 100' 'release left' 'wait 800' 'key SUNNY<Enter>' 'wait 3000'
} >"$work/timelapse.replay"
(cd "$work" && "$build/quortel-replay" timelapse.replay >/dev/null &&
  "$build/quortel-export" --timelapse --scale 1 SUNNY sunny.gif)
convert "$work/sunny.gif" -coalesce "$work/frame-%04d.png"
set -- "$work"/frame-*.png
count=$#
picked=""
for i in 0 1 2 3 4 5; do
  eval "picked=\"\$picked \${$(( 1 + i * (count - 1) / 5 ))}\""
done
# shellcheck disable=SC2086
convert $picked -bordercolor black -border 4 +append -strip "$here/../timelapse.png"
echo "docs/timelapse.png ($count frames)"
