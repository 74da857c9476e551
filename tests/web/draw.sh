#!/usr/bin/env bash
# Drawing in the web app with the mouse and with fingers, against quortel-replay doing
# the same with the mouse: a finger's tap chooses the line tool; a line drawn with a finger is
# the line the mouse draws, even when the finger moves as soon as it lands; two fingers
# together (or the second 40 ms after the first) take it back, so does the middle button, and
# so does Ctrl+Z held down; the finger's right button beside the picture leaves the tool.
#
#   draw.sh REPLAY DRAW COMPARE PICTURES SITE [DRIVER_OPTION]...
#
# DRIVER_OPTIONs give the web app another screen, as --viewport 768x1024 --scale 2 a tablet held
# upright.
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario draw

first=(40 40 150 100)
second=(60 150 280 60)

# After an undo the crosshair is brought back where the first line ended: the screen is then
# as it was when that line was drawn.
back_to_first() {
  move "${first[2]}" "${first[3]}"
  moment_again first
}

scenario() {
  leave_intro
  moment main --arrow
  finger_tap "${PALETTE_4[@]}" 500
  finger_tap "${LINE[@]}"
  moment canvas
  drag "${first[@]}"
  moment first
  finger_drag "${second[@]}"
  moment second

  two_finger_tap "${second[2]}" "${second[3]}" 200 100
  back_to_first
  # The mouse draws the second line as the finger did.
  drag "${second[@]}"
  moment_again second
  middle_click
  back_to_first
  finger_drag "${second[@]}"
  moment_again second
  ctrl_z_undo
  back_to_first
  # A finger that moves as soon as it lands still starts its line where it landed.
  finger_drag "${second[@]}" 0
  moment_again second
  # The second finger a little after the first, as hands put them down.
  two_finger_tap "${second[2]}" "${second[3]}" 200 100 40
  back_to_first

  right_button_tap
  moment back --arrow
}
replay_scenario scenario

start_web_run "${@:6}"
scenario
echo "PASSED: mouse and finger lines, undo by two fingers, the middle button and Ctrl+Z"
