#!/usr/bin/env bash
# LOAD with the picture chooser in the real window under Xvfb, against quortel-replay doing
# the same: the grid of the folder's pictures newest first, a click on the newest, and that
# picture loaded with its name in the name field.
#
#   picture_chooser.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario picture-chooser

choose() {
  leave_intro
  moment main --arrow
  click "${LOAD[@]}"
  move 316 196
  moment chooser --arrow
  click 40 30 1500
  move 316 196
  moment loaded --arrow
}

# Three pictures a minute apart, DOG the newest; both runs get the same files and times.
for picture in CAT:12 DOG:9 EMU:10; do
  name=${picture%:*} colour=${picture#*:}
  cat >"$work/$name.txt" <<DRAWING
ChooseScreenPages 0 0
DrawLine 0 0 320 200 15 filled
DrawLine 30 20 250 150 $colour filled
DrawEllipse 200 100 50 1 1.0
DRAWING
  "$draw" --planes "$replayed/$name" "$work/$name.txt" || fail "cannot draw the picture $name"
done
touch -d '2026-12-01 10:00' "$replayed"/CAT?.GRA
touch -d '2026-12-01 10:02' "$replayed"/DOG?.GRA
touch -d '2026-12-01 10:01' "$replayed"/EMU?.GRA
cp -p "$replayed"/*.GRA "$real/"

replay_settings=(--picture-chooser)
replay_scenario choose
start_real_run --picture-chooser
choose
echo "PASSED: the chooser shows the pictures, and a click on the newest loads it by its name"
