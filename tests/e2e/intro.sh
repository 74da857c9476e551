#!/usr/bin/env bash
# The intro in the real window under Xvfb: the splash picture shows as quortel-replay shows it
# while the jingle plays, then the title picture, which stays long after the jingle's end until
# a key is pressed; the key brings the main screen with the pointer shown.
#
#   intro.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario intro

# The jingle plays about 8 s from the start and ends in a rest of about 2 s under the title.
replay_script=$replayed/script.txt
emit "move 316 196" "wait 4000" "shot splash.png" "wait 6000" "shot title.png" \
     "key <Enter>" "wait 3000" "shot main.png"
(cd "$replayed" && "$replay" script.txt >replay.out 2>&1) ||
  { cat "$replayed/replay.out"; fail "quortel-replay could not run the intro"; }
cmp -s "$replayed/splash.png" "$replayed/title.png" && fail "the splash and the title look the same"

start_real_run
xdotool mousemove $(window_point 316 196)
screen_timeout=20
await_screen "$replayed/splash.png"
echo "the splash is up at $SECONDS s"
await_screen "$replayed/title.png"
title_at=$SECONDS
echo "the title is up at $title_at s"

# Well past the jingle's last rest the title is still up, and the program waits.
while [ $((SECONDS - title_at)) -lt 8 ]; do
  sleep 0.5
  screen_timeout=0
  await_screen "$replayed/title.png"
done
echo "the title is still up at $SECONDS s"

xdotool key Return
screen_timeout=10
await_screen "$replayed/main.png" --arrow 316 196
echo "PASSED: splash, title until a key, main screen"
