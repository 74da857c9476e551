#!/usr/bin/env bash
# SAVE in the web app where the browser will not keep the files: IndexedDB refused
# (no database opens) or full (nothing can be written). SAVE answers with the tones a failed
# SAVE has in quortel-replay (there: a folder in the way of the first plane file), the two
# beeps among them, and the picture stays on the canvas.
#
#   storage.sh REPLAY DRAW COMPARE PICTURES SITE refused|full
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5 storage=$6

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario "storage-$storage"

scenario() {
  draw_box_named ART
  [ $play_mode = web ] && web tones  # what played so far, left out
  click "${SAVE[@]}" 3000
  pause 1500
  moment failed --arrow
  [ $play_mode = web ] && { web tones; heard=($web_reply); }
}

# The picture still there: checked in the web app only, against the shot the replay took.
picture_stays() {
  click "${FILLED_RECTANGLE[@]}"
  move "${box[2]}" "${box[3]}"
  moment_again drawn
  right_click
}

# The replay's SAVE fails too, and keeps a log of its tones.
mkdir "$replayed/ART0.GRA"
replay_script=$replayed/script.txt
: >"$replay_script"
play_mode=replay
scenario
(cd "$replayed" && "$replay" --sound-log sound.log script.txt >replay.out 2>&1) ||
  { cat "$replayed/replay.out"; fail "quortel-replay could not run the scenario"; }
for k in 1 2 3; do
  [ -e "$replayed/ART$k.GRA" ] && fail "the replay's failed SAVE left ART$k.GRA"
done
# The tones from the SAVE button's click on, as the PC's timer sounds them.
expected=($(awk '$4 == "sound" && $2 > 0 { hz[n++] = $2 } END {
  for (i = n - 1; i >= 0 && hz[i] != 400; --i) {}
  for (; i < n; ++i) printf "%d ", int(1193180 / int(1193180 / hz[i])) }' "$replayed/sound.log"))
[[ " ${expected[*]} " = *" 1500 1000 "* ]] || fail "the replay's SAVE did not beep twice: ${expected[*]}"

start_web_run --storage "$storage"
scenario
picture_stays
echo "tones after SAVE: the replay ${expected[*]}, the web app ${heard[*]:-none}"
[ ${#heard[@]} = ${#expected[@]} ] || fail "the web app played ${#heard[@]} tones, the replay ${#expected[@]}"
for i in "${!expected[@]}"; do
  hz=${heard[i]%:*}
  [ $((hz * 100 > expected[i] * 99 && hz * 100 < expected[i] * 101)) = 1 ] ||
    fail "tone $((i + 1)) is $hz Hz, not ${expected[i]} Hz"
done
echo "PASSED: SAVE with storage $storage beeps twice and keeps the picture"
