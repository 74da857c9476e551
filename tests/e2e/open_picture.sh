#!/usr/bin/env bash
# A picture's file given to the program, as a double-click in a file manager gives it, in the
# real window under Xvfb: the intro comes from the folder the program starts in, then the
# window shows what quortel-replay shows after a LOAD of that picture by its button (the name
# in the name field, the picture on the canvas) and the program works in the picture's folder.
# A picture with a plane file missing gets what a failed LOAD leaves: the main screen with the
# name, a white canvas.
#
#   open_picture.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario open-picture


# The program opens NAME itself; the replay loads it by LOAD's button, typing the name.
scenario() {
  local name=$1
  leave_intro
  if [ $play_mode = replay ]; then
    click "${LOAD[@]}"
    type_text "$name"
    press_key Enter
    pause 1500
  fi
  move 316 196
  moment "${name}_main" --arrow
  click "${LINE[@]}"
  move 316 196
  moment "${name}_canvas"
  right_click
  moment "${name}_back" --arrow
}
open_cat() { scenario CAT; }
open_dog() { scenario DOG; }

# The pictures lie in a folder of their own, away from the intro pictures; the replay has
# the same files beside its intro pictures.
elsewhere="$work/kid's pictures"
mkdir -p "$elsewhere"
for name in CAT DOG; do
  "$draw" --planes "$elsewhere/$name" "$(dirname "$0")/sample_picture.draw" || fail "cannot draw the picture $name"
done
rm "$elsewhere/DOG3.GRA"
cp "$elsewhere"/*.GRA "$replayed/"

replay_scenario open_cat
mv "$replayed/script.txt" "$replayed/cat_script.txt"
replay_scenario open_dog

start_real_run "$elsewhere/CAT0.GRA"
open_cat
[ "$(readlink "/proc/$app_pid/cwd")" = "$elsewhere" ] ||
  fail "the program works in $(readlink "/proc/$app_pid/cwd"), not in the picture's folder"
kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=
echo "CAT0.GRA opened as LOAD opens it, in its own folder"

cd "$real" || exit 1
start_program "$real" "$elsewhere/DOG2.GRA"
open_dog
echo "PASSED: a picture's file opens as LOAD would, an incomplete one as a failed LOAD"
