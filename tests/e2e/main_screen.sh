#!/usr/bin/env bash
# The real program in a real window under Xvfb: a key typed at once, while the splash is up,
# waits for the title and leaves it; the window then shows the main screen exactly as
# quortel-replay's shot of the same moment has it, with the pointer's arrow where the pointer
# is, and a click on QUIT ends the process with status 0.
#
#   main_screen.sh PAINT REPLAY DRAW COMPARE PICTURES [--no-quit]
#
# PICTURES is the folder of the intro pictures; where it has none, one-colour stand-ins are
# drawn. Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5
quit=yes
[ "${6:-}" = --no-quit ] && quit=no

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario main-screen

scenario() {
  leave_intro
  moment main --arrow
}
replay_scenario scenario

start_real_run
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 960 ] || fail "the window is $WIDTH x $HEIGHT, not 1280 x 960"
scenario
cat "$work/compare.out"

[ $quit = yes ] || { echo "PASSED (QUIT not tried)"; exit 0; }

# QUIT: the closing tune plays, then the program ends.
click "${QUIT[@]}"
await_exit
echo "PASSED"
