#!/usr/bin/env bash
# The click as the speaker sounds it, captured from the real program by SDL's disk audio
# driver: the key that leaves the title and then a click on the line button each sound a rest,
# a 400 Hz tone, a rest and a 300 Hz tone, read from the samples by tone-check. The checker is
# first shown to refuse the two tones the other way round, rendered by quortel-tune.
#
#   sound.sh PAINT REPLAY DRAW COMPARE PICTURES TONE_CHECK TUNE
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the capture there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5 tone_check=$6 tune=$7

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
require_display_tools
setup_scenario sound

"$tune" --wav "$work/reversed.wav" P10 --tone 300 1.0 P10 --tone 400 1.0 >/dev/null ||
  fail "quortel-tune could not render the reversed click"
"$tone_check" "$work/reversed.wav" 0 400 300 >"$work/reversed.out" &&
  { cat "$work/reversed.out"; fail "tone-check takes 300 Hz then 400 Hz for the click"; }


# Each sound stands apart from the next by more than a second of silence: the capture's
# phrases are the jingle, the intro's click, the line button's click, and QUIT's click with
# the closing tune.
scenario() {
  leave_intro
  moment main --arrow
  pause 1000
  click "${LINE[@]}"
  moment canvas
  pause 1000
  right_click
  moment back --arrow
  pause 1000
  click "${QUIT[@]}" 3000
}

replay_scenario scenario

# The disk driver writes the samples as the device takes them, 32-bit floats, 48000 a second.
cd "$real" || exit 1
start_display
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$real/sound.raw
start_program "$real"
scenario
await_exit
[ -s "$real/sound.raw" ] || fail "the disk audio driver wrote no samples"

"$tone_check" "$real/sound.raw" --rate 48000 1 400 300 >"$work/intro.out"
intro=$?
"$tone_check" "$real/sound.raw" --rate 48000 2 400 300 >"$work/button.out"
button=$?
cat "$work/button.out"
[ $intro = 0 ] || fail "the intro's click is not 400 Hz then 300 Hz: $(tail -n 2 "$work/intro.out")"
[ $button = 0 ] || fail "the line button's click is not 400 Hz then 300 Hz"
echo "PASSED: both clicks sound 400 Hz then 300 Hz"
