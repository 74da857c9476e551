#!/usr/bin/env bash
# No mouse in the real window under Xvfb: with --keyboard, real key presses choose the brush
# (Space over its button), paint with Space held while the arrows step the pointer a pixel a
# tap, and leave with Backspace; then SAVE's name is typed, Backspace taking a letter back. The
# window shows what quortel-replay shows for the same keys, and both save the same name.
#
#   keyboard.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario keyboard
replay_settings=(--keyboard)


# A key down or up: NAME as the replay's keydown knows it, XNAME as xdotool's.
key() {
  local updown=$1 name=$2 xname=$3
  if [ $play_mode = replay ]; then
    emit "key$updown $name" "wait 60"
  else
    alive
    xdotool "key$updown" "$xname"
    sleep 0.06
  fi
}
# Tapped, a pixel's step for an arrow: let go long before a held key would glide.
tap_key() { key down "$1" "$2"; key up "$1" "$2"; }

scenario() {
  leave_intro
  moment main --arrow
  # The mouse only brings the pointer there; the click is Space's.
  move "${BRUSH[@]}"
  tap_key Space space
  pause 900
  moment canvas
  move 60 100
  key down Space space
  local i
  for i in $(seq 12); do tap_key Right Right; done
  for i in $(seq 8); do tap_key KP3 KP_Next; done
  key up Space space
  pointer_x=80 pointer_y=108
  moment painted
  tap_key Backspace BackSpace
  pause 500
  moment back --arrow
  # SAVE clicked with Space asks for a name, and there every key types: Backspace too.
  move "${SAVE[@]}"
  tap_key Space space
  pause 1000
  type_text CAT
  press_key Backspace
  press_key Enter
  pause 1500
  moment saved --arrow
}

replay_scenario scenario
start_real_run --keyboard
scenario
for folder in "$replayed" "$real"; do
  [ -f "$folder/CA0.GRA" ] && [ ! -e "$folder/CAT0.GRA" ] ||
    fail "the picture was not saved as CA in ${folder##*/}"
done
echo "PASSED: a brush stroke, the way back and a name, all with real key presses"
