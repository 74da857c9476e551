#!/usr/bin/env bash
# Quick clicks on the title in the real window under Xvfb: a press and its release sent in one
# go (`xdotool click 1`, as a touchpad tap gives them), after the window has rested, must leave
# the title every time. Each try needs a fresh program (the click ends the title), so the tries
# run in lanes side by side, each lane with its own display.
#
#   quick_clicks.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# QUORTEL_QUICK_CLICK_LANES (4), _TRIES (3 per lane) and _REST (seconds of rest before each
# click, 3) change the run. Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is
# missing. Set QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5
lanes=${QUORTEL_QUICK_CLICK_LANES:-4}
tries=${QUORTEL_QUICK_CLICK_TRIES:-3}
rest=${QUORTEL_QUICK_CLICK_REST:-3}

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario quick_clicks

# The title, and the main screen a click on it brings, with the pointer in the bottom right
# corner.
title_and_main() {
  emit "move 316 196" "wait 10000" "shot title.png" \
       "press left" "wait 100" "release left" "wait 3000" "shot main.png"
}
replay_scenario title_and_main

# One lane: TRIES programs one after the other, each clicked once on its title after REST
# seconds without input. Writes one line per try to $results/lane$1.tries: "seen" or "lost".
lane() {
  local try
  real=$results/lane$1
  mkdir -p "$real"
  cp "$replayed"/*.ART "$real/"
  cd "$real" || exit 1
  xvfb_pid= app_pid=
  trap 'kill $app_pid $xvfb_pid 2>/dev/null; wait 2>/dev/null' EXIT
  start_display
  for try in $(seq "$tries"); do
    start_program "$real" >/dev/null
    xdotool mousemove $(window_point 316 196)
    screen_timeout=30
    await_screen "$replayed/title.png"
    sleep "$rest"
    xdotool click 1
    screen_timeout=5
    if ( await_screen "$replayed/main.png" --arrow 316 196 >/dev/null ); then
      echo seen >>"$results/lane$1.tries"
    else
      echo lost >>"$results/lane$1.tries"
      cp "$work/screen.png" "$real/lost$try.png" 2>/dev/null
    fi
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
  done
}

results=$work
lane_pids=()
for i in $(seq "$lanes"); do
  ( work=$results/lane$i.work; mkdir -p "$work"; lane "$i" ) &
  lane_pids+=($!)
done
for pid in "${lane_pids[@]}"; do wait "$pid"; done

seen=$(cat "$results"/lane*.tries 2>/dev/null | grep -c seen)
lost=$(cat "$results"/lane*.tries 2>/dev/null | grep -c lost)
echo "quick clicks after ${rest} s of rest: $seen seen, $lost lost"
[ $((seen + lost)) -eq $((lanes * tries)) ] || fail "only $((seen + lost)) of $((lanes * tries)) tries ran"
[ "$lost" -eq 0 ] || fail "$lost of $((lanes * tries)) quick clicks left the title up"
echo "PASSED: every quick click left the title"
