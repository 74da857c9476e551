#!/usr/bin/env bash
# The unsaved picture kept by the web app, as quortel-replay keeps it in a state folder: a box
# drawn and named CAT, never saved; the app reloaded puts it back with its name, and so does a
# closed and restarted browser; the copy the app keeps in IndexedDB is byte for byte the
# replay's. QUIT lets it go: the app reloaded after it starts white. Opened as ?start-blank,
# the app starts white although a picture was left unsaved.
#
#   keep.sh REPLAY DRAW COMPARE PICTURES SITE
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario keep

# Every replay run below starts where the last one left its copy.
replay_settings=(--state-dir "$work/state")

# The web app keeps the copy where a change settles and has no end of its own to write a name
# typed after the last one: a tool taken up and put down settles it with the name.
draw_and_leave() {
  draw_box_named CAT
  pause 500
  click "${FILLED_RECTANGLE[@]}"
  # The tool in hand first: a right click before it starts would be lost.
  moment tool
  right_click
  pause 1500
  moment named --arrow
}

# After the intro, the name in the field, and the picture under a tool taken up and put down.
look_at_start() {
  leave_intro
  moment "$1" --arrow
  click "${FILLED_RECTANGLE[@]}"
  move "${box[2]}" "${box[3]}"
  moment "$1_canvas"
  right_click
}

come_back() { look_at_start restored; }

quit() {
  come_back
  click "${QUIT[@]}" 3000
}

start_white() { look_at_start white; }

replay_scenario draw_and_leave
replay_scenario come_back
[ -f "$work/state/unsaved-picture" ] || fail "the replay kept no copy"
replay_scenario quit
[ -f "$work/state/unsaved-picture" ] && fail "the replay's QUIT left its copy"
replay_scenario start_white
cmp -s "$replayed/drawn.png" "$replayed/restored_canvas.png" || fail "the replay did not put CAT back"
cmp -s "$replayed/drawn.png" "$replayed/white_canvas.png" && fail "the replay's white start shows CAT"
cmp -s "$replayed/restored.png" "$replayed/white.png" && fail "the replay's white start names CAT"
# The copy as the replay wrote it, for the web app's to be compared with.
mkdir -p "$work/kept"
replay_settings=(--state-dir "$work/kept")
replay_scenario draw_and_leave

start_web_run --profile "$work/profile"
draw_and_leave
mkdir -p "$work/stored"
stored_files "$work/stored"
[ -f "$work/stored/unsaved-picture" ] || fail "the web app keeps no unsaved-picture"
cmp "$work/stored/unsaved-picture" "$work/kept/unsaved-picture" ||
  fail "the web app's copy differs from the replay's"
web reload
come_back
web restart
come_back
click "${QUIT[@]}" 3000
# The web app ends a moment after the click; its copy is gone by then.
for attempt in $(seq 20); do
  rm -rf "$work/stored" && mkdir -p "$work/stored"
  stored_files "$work/stored"
  [ -f "$work/stored/unsaved-picture" ] || break
  [ "$attempt" -lt 20 ] || fail "the web app's QUIT left its copy"
  sleep 0.5
done
web reload
start_white
# The address's start-blank, as the command line's: CAT left unsaved again, then not shown.
draw_and_leave
web open '?start-blank'
start_white
echo "PASSED: the unsaved picture back after a reload and a browser restart, gone after QUIT," \
  "not shown with ?start-blank"
