#!/usr/bin/env bash
# SAVE's own names in the web app, set by its address (?auto-name&save-over=ask): a picture
# saved without a name is kept as REDCAT, shown in the name field as the replay shows it. After
# a reload that picture is no longer this run's, so a SAVE under its name asks, and the right
# button beside the picture keeps both: the new one goes to REDCATB. The files kept in
# IndexedDB are byte for byte the replay's.
#
#   naming.sh REPLAY DRAW COMPARE PICTURES SITE
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario naming

save_unnamed() {
  leave_intro
  moment main --arrow
  click "${FILLED_RECTANGLE[@]}"
  moment box_canvas
  drag "${box[@]}"
  moment drawn
  right_click
  click "${SAVE[@]}" 3000
  pause 1500
  moment auto_named --arrow
}

# A red box under the same name, typed on the tablet's keyboard; the question in the label
# row, answered by the finger's right button.
save_over_asked() {
  leave_intro
  moment main_again --arrow
  click "${PALETTE_4[@]}" 500
  click "${FILLED_RECTANGLE[@]}"
  moment red_canvas
  drag "${box[@]}"
  moment red_drawn
  right_click
  click "${NAME_FIELD[@]}"
  moment naming --skip 8 24 144 8  # the name typed under a blinking block
  tablet_type REDCAT
  press_key Enter
  click "${SAVE[@]}" 2000
  moment asked
  right_button_tap
  pause 1500
  moment kept_both --arrow
}

replay_settings=(--auto-name --save-over ask)
replay_scenario save_unnamed
# The second start is played by the same replay in the same folder, where REDCAT is.
replay_scenario save_over_asked
for name in REDCAT REDCATB; do
  [ -f "$replayed/${name}0.GRA" ] || fail "the replay saved no $name"
done
cmp -s <(cat "$replayed"/REDCAT?.GRA) <(cat "$replayed"/REDCATB?.GRA) &&
  fail "REDCATB is the same picture as REDCAT"

start_web_run --query '?auto-name&save-over=ask'
save_unnamed
web reload
save_over_asked
mkdir -p "$work/stored"
stored_files "$work/stored"
for name in REDCAT REDCATB; do
  for k in 0 1 2 3; do
    cmp "$work/stored/$name$k.GRA" "$replayed/$name$k.GRA" || fail "$name$k.GRA differs from the replay's"
  done
done
echo "PASSED: a name of its own and a question before saving over, set by the address"
