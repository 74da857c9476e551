#!/usr/bin/env bash
# The notice in the web app's margin.
#   full: the browser's storage full (a 16 KB quota): the unsaved picture and then SAVE are
#         told not kept, and the notice's Download button gives the picture on screen.
#   address: settings in the address that the app does not take are told, each of them, and a
#         tap puts the notice away.
#
#   notice.sh REPLAY DRAW COMPARE PICTURES SITE full|address
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5 mode=$6

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario "notice-$mode"

# Waits up to 10 s for the notice to say TEXT (a glob).
await_notice() {
  local start=$SECONDS
  while :; do
    web text notice
    [[ $web_reply = $1 ]] && return 0
    [ $((SECONDS - start)) -ge 10 ] && fail "the notice says $web_reply, not $1"
    sleep 0.5
  done
}

if [ "$mode" = address ]; then
  start_web_run --query '?nosound&bogus=1&chord-wait=soon&fullscreen'
  for said in "*'bogus'*" "*chord-wait*soon*" "*'fullscreen'*"; do await_notice "$said"; done
  web press notice
  await_notice '""'
  echo "PASSED: the address's unknown, bad and window-only settings told, then put away"
  exit 0
fi

to_main() {
  leave_intro
  moment main --arrow
}
replay_scenario to_main

start_web_run --storage full
to_main
web download "$work/white.png"
draw_plain_box_named ART
click "${FILLED_RECTANGLE[@]}"
right_click
await_notice '"Not kept for next time: no room in this browser."'
click "${SAVE[@]}" 3000
await_notice '"Not saved: no room in this browser."'
web notice-download "$work/kept.png"
[ "$web_reply" = ART.png ] || fail "the notice's Download gave $web_reply, not ART.png"
web download "$work/shown.png"
cmp -s "$work/kept.png" "$work/shown.png" || fail "the notice's Download is not the picture shown"
cmp -s "$work/kept.png" "$work/white.png" && fail "the notice's Download gave a white picture"
echo "PASSED: full storage told, the picture still there to download"
