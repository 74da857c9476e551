#!/usr/bin/env bash
# Pictures kept by the web app: a box drawn and saved as ART; the four files the app keeps in
# IndexedDB are byte for byte the ones quortel-replay's SAVE writes. The web app
# reloaded starts afresh and LOAD, its name typed on the on-screen keyboard, brings the
# picture back, and so it does after the browser is closed and started again; reloaded with no
# network (the server gone, the browser offline) the app still opens from its service worker
# and LOAD still works.
#
#   pictures.sh REPLAY DRAW COMPARE PICTURES SITE
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario pictures


draw_and_save() {
  draw_box_named ART
  click "${SAVE[@]}" 3000
  pause 1500
  moment saved --arrow
}

# A fresh start: the name field empty, the picture white until LOAD brings ART back.
load_again() {
  leave_intro
  moment restarted --arrow
  click "${LOAD[@]}"
  moment loading --skip 8 24 144 8
  tablet_type ART
  press_key Enter
  pause 1500
  moment loaded --arrow
  click "${FILLED_RECTANGLE[@]}"
  move "${box[2]}" "${box[3]}"
  moment loaded_canvas
  right_click
}

replay_scenario draw_and_save
# The second start is played by the same replay in the same folder, where ART is.
replay_scenario load_again
cmp -s "$replayed/drawn.png" "$replayed/loaded_canvas.png" || fail "the replay's LOAD did not bring ART back"

start_web_run --profile "$work/profile"
draw_and_save
mkdir -p "$work/stored"
stored_files "$work/stored"
for k in 0 1 2 3; do
  [ -f "$work/stored/ART$k.GRA" ] || fail "the web app keeps no ART$k.GRA"
  cmp "$work/stored/ART$k.GRA" "$replayed/ART$k.GRA" || fail "ART$k.GRA differs from the replay's"
done
# A picture with nothing on it would match as well: the box must be in it.
[ "$(for k in 0 1 2 3; do tail -c +8 "$replayed/ART$k.GRA"; done | tr -d '\377' | wc -c)" -gt 0 ] ||
  fail "the saved picture is blank"

web reload
load_again
web restart
load_again
web offline
web reload
web worker
[ "$web_reply" = yes ] || fail "no service worker serves the web app offline"
load_again
echo "PASSED: SAVE into IndexedDB, LOAD after a reload, a browser restart and offline"
