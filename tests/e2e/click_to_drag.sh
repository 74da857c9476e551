#!/usr/bin/env bash
# Click to drag in the real window under Xvfb: with --click-to-drag a click on the canvas
# holds the left button (the title says so) while the mouse moves with no button down, and the
# next click lets go: a line drawn with real clicks, shown as quortel-replay shows it. A right
# click still leaves the tool.
#
#   click_to_drag.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario click-to-drag
replay_settings=(--click-to-drag)

from=(40 40) to=(150 100)

expect_title() {
  [ $play_mode = replay ] && return 0
  local title
  for _ in $(seq 50); do
    title=$(xdotool getwindowname "$window")
    [ "$title" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window's title is \"$title\", not \"$1\""
}

scenario() {
  leave_intro
  moment main --arrow
  click "${LINE[@]}"
  moment canvas
  expect_title "Quortel Paint"
  click "${from[@]}" 200
  expect_title "Quortel Paint (button held)"
  # No button down in the window: the band follows the mouse alone.
  local i
  for i in 1 2 3 4; do
    move $((from[0] + (to[0] - from[0]) * i / 4)) $((from[1] + (to[1] - from[1]) * i / 4))
  done
  moment band
  click "${to[@]}" 300
  expect_title "Quortel Paint"
  moment drawn
  right_click
  moment back --arrow
}

replay_scenario scenario
start_real_run --click-to-drag
scenario
echo "PASSED: a line drawn with two clicks and nothing held between"
