#!/usr/bin/env bash
# The chord wait in the real window under Xvfb: with --chord-wait 80, the left button pressed
# 30 ms before the right (and the other way round) undoes the box just drawn, as both at once
# do, and the tool stays: the window shows what quortel-replay shows.
#
#   chord_wait.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario chord-wait
replay_settings=(--chord-wait 80)

box=(50 40 200 150)

# FIRST (left or right) pressed 30 ms before the other, both held a moment, let go together.
chord() {
  local first=$1 other=left down=1 later=3
  [ "$first" = left ] && other=right
  [ "$first" = right ] && down=3 later=1
  if [ $play_mode = replay ]; then
    emit "press $first" "wait 30" "press $other" "wait 300" "release both" "wait 1000"
  else
    alive
    xdotool mousedown $down sleep 0.03 mousedown $later sleep 0.3 mouseup $down mouseup $later
    sleep 0.1
  fi
}

scenario() {
  local first
  leave_intro
  moment main --arrow
  click "${RECTANGLE[@]}"
  # The crosshair where the button was: the canvas as the tool found it.
  moment canvas
  for first in left right; do
    drag "${box[@]}"
    moment boxed
    chord "$first"
    move "${RECTANGLE[@]}"
    moment_again canvas
  done
  right_click
  moment back --arrow
}

replay_scenario scenario
start_real_run --chord-wait 80
scenario
echo "PASSED: buttons 30 ms apart undid the box, either first"
