#!/usr/bin/env bash
# The five command buttons in the real window under Xvfb, each known by what it does: SAVE with
# no name asks for one and writes the four files the replay writes; CLEAR whitens the picture
# and an undo brings it back; NEW whitens it for good and forgets the name, so LOAD asks for
# one; LOAD brings back the saved picture, pixel for pixel on the screen, and saved again
# under another name it gives the same four files; QUIT ends the program with status 0. Each
# SAVE leaves the previews GNOME's thumbnail factory looks up; the replay leaves none.
#
#   commands.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario commands

box=(60 50 200 140)
name_row=(--skip 8 24 144 8)  # where the name is typed, under a blinking block

scenario() {
  leave_intro
  moment main --arrow
  click "${PALETTE_4[@]}" 500
  click "${FILLED_RECTANGLE[@]}"
  moment box_canvas
  drag "${box[@]}"
  moment drawn
  right_click
  moment drawn_back --arrow

  # SAVE with no name: the name is typed first.
  click "${SAVE[@]}"
  moment naming "${name_row[@]}"
  type_text ART
  press_key Enter
  pause 1500
  moment saved --arrow

  # CLEAR: the screen stays as it is while its beeps play; a tool shows the white picture, and
  # an undo the one from before.
  click "${CLEAR[@]}"
  pause 2000
  moment_again saved --arrow
  click "${LINE[@]}"
  moment blank
  both_click
  move "${box[2]}" "${box[3]}"
  moment_again drawn
  right_click
  moment restored_back --arrow

  # NEW: the name row empties; the picture is white and an undo leaves it white.
  click "${NEW[@]}"
  pause 2500
  moment new_main --arrow
  click "${LINE[@]}"
  moment_again blank
  both_click
  moment_again blank
  right_click
  moment new_back --arrow

  # LOAD with the name gone: typed again, and the saved picture comes back.
  click "${LOAD[@]}"
  moment loading "${name_row[@]}"
  type_text ART
  press_key Enter
  pause 1500
  moment loaded_main --arrow
  click "${LINE[@]}"
  move "${box[2]}" "${box[3]}"
  moment_again drawn
  right_click
  moment loaded_back --arrow

  # The loaded picture saved under another name.
  click "${NAME_FIELD[@]}"
  press_key Backspace
  press_key Backspace
  press_key Backspace
  type_text COPY
  press_key Enter
  moment renamed --arrow
  click "${SAVE[@]}"
  pause 1500
  moment copy_saved --arrow

  click "${QUIT[@]}" 3000
}

# The previews go to a cache of the test's own.
export XDG_CACHE_HOME=$work/cache
replay_scenario scenario
[ "$(cat "$replayed/replay.out")" = quit ] || fail "the replay did not end with QUIT"
for k in 0 1 2 3; do
  [ -f "$replayed/ART$k.GRA" ] || fail "the replay saved no ART$k.GRA"
done
# The blank shot is the white page with the line tool's crosshair: next to nothing else.
white=$(convert "$replayed/blank.png" -fill black +opaque white -format '%[fx:mean*64000]' info:)
[ "${white%.*}" -ge 63700 ] || fail "the replay's picture after CLEAR is not white ($white white pixels)"

start_real_run
scenario
await_exit
echo "QUIT ended the program with status 0"

cd "$real" || exit 1
for k in 0 1 2 3; do
  [ -f "ART$k.GRA" ] || fail "SAVE wrote no ART$k.GRA"
  [ -f "COPY$k.GRA" ] || fail "SAVE wrote no COPY$k.GRA"
  cmp "ART$k.GRA" "$replayed/ART$k.GRA" || fail "ART$k.GRA differs from the replay's"
  cmp "COPY$k.GRA" "ART$k.GRA" || fail "the loaded picture saved again differs in plane $k"
done
# A picture with nothing on it would match as well: the box must be in it.
[ "$(for k in 0 1 2 3; do tail -c +8 "ART$k.GRA"; done | tr -d '\377' | wc -c)" -gt 0 ] ||
  fail "the saved picture is blank"
lookup=$(dirname "$0")/../install/thumbnail_lookup.py
"$lookup" large "$replayed/ART0.GRA" >/dev/null
case $? in 1 | 77) ;; *) fail "the replay's SAVE left a preview" ;; esac
for file in ART0.GRA ART3.GRA COPY1.GRA; do
  "$lookup" large "$real/$file" >"$work/lookup.out"
  case $? in
    0) "$(dirname "$paint")/quortel-thumbnail" -s 256 "$real/$file" "$work/expected.png" &&
         [ "$(compare -metric AE "$(cat "$work/lookup.out")" "$work/expected.png" null: 2>&1)" = 0 ] ||
         fail "the preview of $file is not the thumbnailer's" ;;
    77) echo "previews not checked: $(cat "$work/lookup.out")"; break ;;
    *) fail "$(cat "$work/lookup.out")" ;;
  esac
done
echo "PASSED: SAVE, CLEAR, NEW, LOAD and QUIT"
