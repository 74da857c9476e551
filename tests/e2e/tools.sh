#!/usr/bin/env bash
# The drawing tools in the real window under Xvfb, driven by real mouse drags and key presses:
# a colour, a line, a filled ellipse taken back with both buttons, another line, a rectangle,
# a fill inside it in another colour, a brush stroke, a message typed with the text tool and
# placed with a click, a name and SAVE. Every step must show on the window as quortel-replay
# shows it after the same actions at the same picture pixels, and the four saved files must
# match the replay's byte for byte.
#
#   tools.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario tools

line1=(30 40 140 90)
ellipse=(100 140 130 160)
line2=(40 170 150 120)
rectangle=(200 100 300 180)
inside=(250 140)
brush=(60 20 150 60)
message=HELLO
text_at=(170 60)
name=TOYS
# The box round a message placed at (x, y) changes colour at random on the screen only, never
# in the picture: left out of the comparison. The message is 9 pixels a letter, 9 rows high.
box_around() {
  local w=$((9 * ${#message}))
  echo "--skip $1 $2 $((w + 1)) 1 --skip $1 $(($2 + 8)) $((w + 1)) 1" \
       "--skip $1 $2 1 9 --skip $(($1 + w)) $2 1 9"
}

scenario() {
  leave_intro
  moment main --arrow
  pause 1500  # the window at rest, as it mostly is when a child taps
  tap "${PALETTE_9[@]}" 500

  click "${LINE[@]}"
  moment line_canvas
  drag "${line1[@]}"
  moment line1
  right_click
  moment line1_back --arrow

  click "${FILLED_ELLIPSE[@]}"
  moment ellipse_canvas
  drag "${ellipse[@]}"
  moment ellipse
  both_click
  moment undone
  right_click
  moment undone_back --arrow

  click "${LINE[@]}"
  moment line2_canvas
  drag "${line2[@]}"
  moment line2
  right_click
  moment line2_back --arrow

  click "${RECTANGLE[@]}"
  moment rectangle_canvas
  drag "${rectangle[@]}"
  moment rectangle
  right_click
  moment rectangle_back --arrow

  click "${PALETTE_12[@]}" 500
  click "${FILL[@]}"
  moment fill_canvas
  click "${inside[@]}"
  moment filled
  right_click
  moment filled_back --arrow

  click "${BRUSH[@]}"
  moment brush_canvas
  drag "${brush[@]}"
  moment brushed
  right_click
  moment brushed_back --arrow

  # The message: typed on its own page under a blinking block, then placed with a click; until
  # then the pointer is held where the message fits.
  click "${TEXT[@]}"
  moment message_page --skip 16 104 296 8
  type_text "$message"
  press_key Enter
  moment placing $(box_around $((319 - 9 * ${#message})) "$TEXT_Y")
  click "${text_at[@]}" 500
  moment placed $(box_around "${text_at[@]}")
  right_click
  moment placed_back --arrow

  click "${NAME_FIELD[@]}"
  moment naming --skip 8 24 144 8
  type_text "$name"
  press_key Enter
  moment named --arrow
  click "${SAVE[@]}" 3000
  pause 1500
  moment saved --arrow
}

replay_scenario scenario
for k in 0 1 2 3; do
  [ -f "$replayed/$name$k.GRA" ] || fail "the replay saved no $name$k.GRA"
done

start_real_run
scenario

for k in 0 1 2 3; do
  [ -f "$name$k.GRA" ] || fail "the window's run saved no $name$k.GRA"
done
# A picture with nothing on it would match as well: the strokes must be in it.
[ "$(for k in 0 1 2 3; do tail -c +8 "$name$k.GRA"; done | tr -d '\377' | wc -c)" -gt 0 ] ||
  fail "the saved picture is blank"
for k in 0 1 2 3; do
  cmp "$name$k.GRA" "$replayed/$name$k.GRA" || fail "$name$k.GRA differs from the replay's"
done
echo "PASSED: ${name}0.GRA .. ${name}3.GRA as the replay saves them"
