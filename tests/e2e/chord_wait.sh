#!/usr/bin/env bash
# The chord wait in the real window under Xvfb: with --chord-wait 80, the left button pressed
# 30 ms before the right (and the other way round) undoes the line just drawn, as both at once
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

line_button=(190 27)
first=(40 40 150 100)
second=(60 150 280 60)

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
  leave_intro
  moment main --arrow
  click "${line_button[@]}"
  moment canvas
  drag "${first[@]}"
  moment first
  drag "${second[@]}"
  chord left
  # With the crosshair back where the first line ended, the screen is as it was then.
  move "${first[2]}" "${first[3]}"
  moment_again first
  drag "${second[@]}"
  chord right
  move "${first[2]}" "${first[3]}"
  moment_again first
  right_click
  moment back --arrow
}

replay_scenario scenario
start_real_run --chord-wait 80
scenario
echo "PASSED: buttons 30 ms apart undid the line, either first"
