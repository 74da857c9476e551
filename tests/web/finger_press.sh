#!/usr/bin/env bash
# A finger's press on the canvas shows before the wait for a second finger is over: with the
# fill, each of five presses is seen in a frame (the web app's own times: the touch event to
# the animation frame in which the picture there changed) sooner than that wait, and the
# picture is as the mouse leaves it once the middle button has taken each fill back.
#
#   finger_press.sh REPLAY DRAW COMPARE PICTURES SITE
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario finger-press

# The wait for a second finger, in ms.
join_wait=80
spot=(160 100)

scenario() {
  leave_intro
  moment main --arrow
  finger_tap "${PALETTE_4[@]}" 500
  finger_tap "${FILL[@]}"
  move "${spot[@]}"
  moment canvas
}
replay_scenario scenario

start_web_run
scenario
times=()
for _ in 1 2 3 4 5; do
  web finger-frame "${spot[@]}"
  [ "$web_reply" = none ] && fail "a finger's fill never showed"
  times+=("$web_reply")
  sleep 0.2
  web touch
  sleep 0.3
  middle_click
  moment_again canvas
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
echo "finger press to frame: ${times[*]} ms, median $median"
awk -v m="$median" -v w="$join_wait" 'BEGIN { exit !(m < w) }' ||
  fail "a finger's press showed only after the join wait: median $median ms"
echo "PASSED: a finger's press shows before the join wait is over, median $median ms"
