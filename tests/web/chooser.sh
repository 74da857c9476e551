#!/usr/bin/env bash
# The picture chooser in the web app by touch (?picture-chooser), against quortel-replay doing
# the same with the mouse: a box saved as ART, NEW, then LOAD tapped shows ART's small copy in
# the first cell, and a tap on it loads the box with ART in the name field.
#
#   chooser.sh REPLAY DRAW COMPARE PICTURES SITE
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario chooser

scenario() {
  draw_box_named ART
  click "${SAVE[@]}" 3000
  pause 1500
  moment saved --arrow
  finger_tap "${NEW[@]}" 2500
  moment blank --arrow
  finger_tap "${LOAD[@]}"
  moment chooser --arrow
  finger_tap 40 30 1500
  moment loaded --arrow
  finger_tap "${FILLED_RECTANGLE[@]}"
  moment loaded_canvas
}

replay_settings=(--picture-chooser)
replay_scenario scenario
cmp -s "$replayed/blank.png" "$replayed/loaded.png" && fail "the replay's chooser loaded nothing"
start_web_run --query '?picture-chooser'
scenario
echo "PASSED: the chooser by touch in the web app, its first cell the picture saved last"
