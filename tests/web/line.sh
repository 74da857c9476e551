#!/usr/bin/env bash
# A line drawn with the mouse in the web app, against quortel-replay drawing it: the line tool
# chosen by a click, a line dragged in colour 4, then taken back by the middle button. The
# engine that runs it with touch or without: chromium or firefox, as QUORTEL_WEB_BROWSER says.
#
#   line.sh REPLAY DRAW COMPARE PICTURES SITE [DRIVER_OPTION]...
#
# Exits 77 (skipped) when the browser, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario line

line=(40 40 250 150)

scenario() {
  leave_intro
  moment main --arrow
  click "${PALETTE_4[@]}" 500
  click "${LINE[@]}"
  moment canvas
  drag "${line[@]}"
  moment drawn
  # The crosshair back where the line tool was chosen, as it was then.
  middle_click
  move "${LINE[@]}"
  moment_again canvas
}
replay_scenario scenario
cmp -s "$replayed/canvas.png" "$replayed/drawn.png" && fail "the replay drew no line"

start_web_run "${@:6}"
scenario
web errors
[ "$web_reply" = "[]" ] || fail "the web app raised errors: $web_reply"
echo "PASSED: a mouse line and its undo by the middle button"
