#!/usr/bin/env bash
# The unsaved picture survives every end but QUIT, in the real window under Xvfb: a box drawn
# and a name typed, the window closed politely (WM_DELETE_WINDOW, as a close button sends it),
# and the next start has both back; a second box, the program killed with SIGKILL on the main
# screen, and the next start has that too; QUIT, and the start after it is white and nameless;
# a SIGHUP then ends it with status 0.
# Each screen is checked against quortel-replay doing the same with a state folder of its own.
#
#   recovery.sh PAINT REPLAY DRAW COMPARE PICTURES CLOSE_WINDOW
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5 close_window=$(realpath "$6")

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario recovery

box=(60 50 200 140)
second_box=(100 150 160 190)

drawn_and_named() {
  leave_intro
  moment fresh_main --arrow
  click "${PALETTE_4[@]}" 500
  click "${FILLED_RECTANGLE[@]}"
  moment box_canvas
  drag "${box[@]}"
  moment drawn
  right_click
  click "${NAME_FIELD[@]}"
  type_text CAT
  press_key Enter
  moment named --arrow
}

# The picture seen back through a tool's canvas, then a second box on it.
back_and_more() {
  leave_intro
  moment back_main --arrow
  click "${LINE[@]}"
  moment back_canvas
  right_click
  click "${FILLED_RECTANGLE[@]}"
  moment second_box_canvas
  drag "${second_box[@]}"
  right_click
  moment more_main --arrow
}

more_back_then_quit() {
  leave_intro
  moment more_back_main --arrow
  click "${LINE[@]}"
  moment more_canvas
  right_click
  click "${QUIT[@]}" 3000
}

white_and_nameless() {
  leave_intro
  moment_again fresh_main --arrow
  click "${LINE[@]}"
  moment white_canvas
}

# The four runs through the replay, one after the other on one state folder: each script's
# end is a closed window.
replay_script=$replayed/script.txt
for run in drawn_and_named back_and_more more_back_then_quit white_and_nameless; do
  : >"$replay_script"
  play_mode=replay
  "$run"
  (cd "$replayed" && "$replay" --state-dir "$replayed/state" script.txt >"$run.out" 2>&1) ||
    { cat "$replayed/$run.out"; fail "quortel-replay could not run $run"; }
done
play_mode=real
cmp -s "$replayed/back_main.png" "$replayed/fresh_main.png" &&
  fail "the replay's recovered main screen shows no name"
cmp -s "$replayed/back_canvas.png" "$replayed/white_canvas.png" &&
  fail "the replay's recovered picture is white"
[ -e "$replayed/state/unsaved-picture" ] && fail "the replay kept a picture after QUIT"

copy=$work/state/quortel-paint/unsaved-picture
start_real_run
drawn_and_named
"$close_window" "$window" || fail "cannot send the window WM_DELETE_WINDOW"
await_exit
[ -f "$copy" ] || fail "closing the window kept no copy of the picture"
echo "closed politely with status 0, the picture kept"

start_program "$real"
back_and_more
sleep 0.5
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=
echo "killed on the main screen"

start_program "$real"
more_back_then_quit
await_exit
[ -e "$copy" ] && fail "QUIT left a picture to recover"
echo "QUIT left nothing to recover"

start_program "$real"
white_and_nameless
# A hangup (a logout) ends the program as politely as a closed window.
await_end_by_signal HUP
echo "PASSED: the picture and its name came back after a closed window and a kill, not after QUIT"
