#!/usr/bin/env bash
# Undo without pressing two buttons at once, in the real window under Xvfb: two lines drawn with
# real drags, the middle button takes the second back, and so does Ctrl+Z held down after it is
# drawn again. Each undo must leave the window as quortel-replay shows it after the middle
# button, and as it was before the line was drawn.
#
#   undo.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario undo

first=(40 40 150 100)
second=(60 150 280 60)

scenario() {
  leave_intro
  moment main --arrow
  click "${LINE[@]}"
  moment canvas
  drag "${first[@]}"
  moment first
  drag "${second[@]}"
  moment second

  middle_click
  moment middle_undone
  # With the crosshair back where the first line ended, the screen is as it was then.
  move "${first[2]}" "${first[3]}"
  moment_again first

  drag "${second[@]}"
  moment_again second
  ctrl_z_undo
  moment_again middle_undone
  move "${first[2]}" "${first[3]}"
  moment_again first

  right_click
  moment back --arrow
}

replay_scenario scenario
start_real_run
scenario
echo "PASSED: the middle button and Ctrl+Z each took the line back"
