#!/usr/bin/env bash
# The intro and the main screen in the web app: the splash picture as quortel-replay
# shows it while the jingle plays, then the title, which stays until a key is pressed; Enter
# brings the main screen with the pointer's arrow where the mouse is. The app raises no
# script error on the way.
#
#   intro.sh REPLAY DRAW COMPARE PICTURES SITE
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario intro

# The jingle plays about 8 s from the start and ends in a rest of about 2 s under the title.
scenario() {
  move 316 196
  pause 3800
  moment splash
  pause 6000
  moment title
  press_key Enter
  pause 2500
  moment main --arrow
}
replay_scenario scenario
cmp -s "$replayed/splash.png" "$replayed/title.png" && fail "the splash and the title look the same"

start_web_run
scenario
web errors
[ "$web_reply" = "[]" ] || fail "the web app raised errors: $web_reply"
echo "PASSED: splash, title, main screen in the web app"
