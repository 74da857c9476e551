#!/usr/bin/env bash
# Undo by the mouse's two buttons in the web app, against quortel-replay doing the same:
# the right button pressed during a brush stroke takes the stroke back, whichever button is let
# go first; and with the app opened as ?chord-wait=80, the two buttons pressed 40 ms apart
# (either first) take a stroke back as both at once do, and the tool stays.
#
#   undo.sh REPLAY DRAW COMPARE PICTURES SITE chord|stroke
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5 kind=$6

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario "undo-$kind"

stroke=(60 40 200 120)

# A brush stroke along the first half of the way, shown as MOMENT while the left button is
# still down; then the right pressed too, both held a moment and let go, FIRST first.
stroke_undone() {
  local first=$1 moment=$2 other=right half_x=$(((stroke[0] + stroke[2]) / 2)) half_y=$(((stroke[1] + stroke[3]) / 2))
  [ "$first" = right ] && other=left
  pointer_x=$half_x pointer_y=$half_y
  if [ $play_mode = replay ]; then
    emit "move ${stroke[0]} ${stroke[1]}" "press left" "wait 100"
    for i in $(seq 1 $drag_steps); do
      emit "move $((stroke[0] + (half_x - stroke[0]) * i / drag_steps)) $((stroke[1] + (half_y - stroke[1]) * i / drag_steps))" "wait 80"
    done
    "$moment" stroking
    emit "press right" "wait 300" "release $first" "release $other" "wait 1000"
    return
  fi
  web move "${stroke[0]}" "${stroke[1]}"
  sleep 0.1
  web down left
  sleep 0.1
  web_steps move "${stroke[0]}" "${stroke[1]}" "$half_x" "$half_y"
  # The stroke so far is on the canvas before the right button comes.
  "$moment" stroking
  web down right
  sleep 0.3
  web up "$first"
  web up "$other"
  sleep 0.3
}

# FIRST (left or right) pressed 40 ms before the other, both held a moment, let go together.
chord() {
  local first=$1 other=left
  [ "$first" = left ] && other=right
  if [ $play_mode = replay ]; then
    emit "press $first" "wait 40" "press $other" "wait 300" "release both" "wait 1000"
  else
    web down "$first"
    sleep 0.04
    web down "$other"
    sleep 0.3
    web up "$first"
    web up "$other"
    sleep 0.3
  fi
}

scenario() {
  local first
  leave_intro
  moment main --arrow
  click "${BRUSH[@]}"
  # The brush where the button was: the canvas as the tool found it.
  moment canvas
  local shown=moment
  for first in left right; do
    if [ "$kind" = stroke ]; then
      stroke_undone "$first" "$shown"
      shown=moment_again
    else
      drag "${stroke[@]}"
      moment stroked
      chord "$first"
    fi
    move "${BRUSH[@]}"
    moment_again canvas
  done
  right_click
  moment back --arrow
}

if [ "$kind" = chord ]; then
  replay_settings=(--chord-wait 80)
  replay_scenario scenario
  start_web_run --query '?chord-wait=80'
else
  replay_scenario scenario
  start_web_run
fi
scenario
echo "PASSED: both buttons took the stroke back in the web app (${kind})"
