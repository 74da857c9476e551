#!/usr/bin/env bash
# Pictures kept by the web app's previous version, which kept each folder whole: a saved
# picture OLD (the intro's MORVIX, as plane files) and an unsaved CAT (as quortel-replay keeps
# it) put where that version had them. The app reloaded has both: CAT back after the intro,
# OLD stored on its own and LOADed.
#
#   upgrade.sh REPLAY DRAW COMPARE PICTURES SITE
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario upgrade

draw_and_leave() {
  leave_intro
  moment main --arrow
  draw_plain_box_named CAT
  click "${FILLED_RECTANGLE[@]}"
  right_click
  pause 1500
}
replay_settings=(--state-dir "$work/state")
replay_scenario draw_and_leave
mkdir -p "$work/old"
cp "$work/state/unsaved-picture" "$work/old/" || fail "the replay kept no unsaved picture"
for k in 0 1 2 3; do cp "$pictures/MORVIX$k.ART" "$work/old/OLD$k.GRA"; done

# Waits up to 20 s for the picture shown to be named NAME; its file is $work/NAME.png.
await_named() {
  local start=$SECONDS
  while :; do
    web download "$work/$1.png"
    [ "$web_reply" = "$1.png" ] && return 0
    [ $((SECONDS - start)) -ge 20 ] && fail "the web app shows $web_reply, not $1"
    sleep 0.5
  done
}

start_web_run
web old-files "$work/old"
web reload
leave_intro
await_named CAT
click "${NAME_FIELD[@]}"
for i in 1 2 3; do press_key Backspace; done
type_text OLD
press_key Enter
click "${LOAD[@]}"
pause 1500
web download "$work/OLD.png"
[ "$web_reply" = OLD.png ] || fail "the name field shows $web_reply after LOAD OLD"
cmp -s "$work/OLD.png" "$work/CAT.png" && fail "LOAD OLD left CAT on screen"
mkdir -p "$work/stored"
stored_files "$work/stored"
for k in 0 1 2 3; do
  cmp "$work/stored/OLD$k.GRA" "$pictures/MORVIX$k.ART" || fail "OLD$k.GRA was not moved whole"
done
echo "PASSED: the previous version's picture and unsaved picture both kept"
