#!/usr/bin/env bash
# Settings in the real window under Xvfb, with no window manager or under the one named: a
# wrong option ends with status 2 before any window; with --noquit --grab the pointer cannot
# leave the window, a polite close (WM_DELETE_WINDOW, as a close button sends it) and Alt+F4
# are ignored, QUIT plays its tune and comes back to the main screen, where a colour can still
# be picked, and SIGTERM still ends it with status 0; with --fullscreen it starts filling the
# screen, the main screen letterboxed in it, and F11 gives the window it would have started
# with; --nosound opens no sound device, and with --nothumbnails a SAVE leaves no previews.
# Each screen is checked against quortel-replay with the
# same settings.
#
#   settings.sh PAINT REPLAY DRAW COMPARE PICTURES CLOSE_WINDOW [WINDOW_MANAGER]
#
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick, xwininfo or the window manager is
# missing. Set QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5 close_window=$(realpath "$6") wm=${7:-}

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
# shellcheck disable=SC2086  # no window manager is no word
require_display_tools xwininfo $wm
setup_scenario "settings${wm:+-$wm}"

# Larger than the window on every side, so the pointer has somewhere to escape to.
screen_size=1700x1300

# The replay with the same settings.
replay_settings=(--noquit)

scenario() {
  leave_intro
  moment main --arrow
  click "${QUIT[@]}" 4000
  # The closing tune holds the main loop up as it plays.
  pause 4000
  click "${PALETTE_4[@]}"
  moment colour --arrow
}
replay_scenario scenario

start_display
[ -z "$wm" ] || start_window_manager "$wm"
cd "$real" || exit 1

# --- A wrong option ---------------------------------------------------------------------------
timeout 20 "$paint" --grab --chord-wait soon >"$real/app.out" 2>"$real/app.err"
status=$?
[ $status = 2 ] || fail "a bad value: status $status, not 2"
[ "$(cat "$real/app.err")" = "quortel-paint: option '--chord-wait': 'soon' is not a number of milliseconds from 0 to 1000
usage: quortel-paint [OPTION]... [NAME0.GRA]" ] || fail "a bad value: $(cat "$real/app.err")"
[ -z "$(xdotool search --name '^Quortel Paint$')" ] || fail "a bad value opened a window"
echo "a bad value: status 2, no window"

# --- A kiosk: --noquit --grab -----------------------------------------------------------------
start_program "$real" --noquit --grab
read_geometry
windowed="$X $Y $WIDTH $HEIGHT"
leave_intro
moment main --arrow
for corner in "0 0" "$((${screen_size%x*} - 1)) $((${screen_size#*x} - 1))"; do
  # shellcheck disable=SC2086  # two numbers
  xdotool mousemove $corner
  sleep 0.3
  eval "$(xdotool getmouselocation --shell)"  # X Y SCREEN WINDOW, the pointer's
  pointer="$X $Y"
  read_geometry
  read -r px py <<<"$pointer"
  [ "$px" -ge "$X" ] && [ "$px" -lt $((X + WIDTH)) ] && [ "$py" -ge "$Y" ] &&
    [ "$py" -lt $((Y + HEIGHT)) ] ||
    fail "the pointer left the window: it is at $pointer, the window $WIDTH x $HEIGHT at $X,$Y"
done
echo "grab: the pointer stays inside the window"
move 316 196
"$close_window" "$window" || fail "close-window could not ask the window to close"
xdotool key alt+F4
sleep 1
alive
moment_again main --arrow
echo "noquit: a polite close and Alt+F4 are ignored"
click "${QUIT[@]}"
pause 4000
click "${PALETTE_4[@]}"
moment colour --arrow
echo "noquit: QUIT comes back to the main screen, and a colour is picked after it"
await_end_by_signal TERM
echo "noquit: SIGTERM still ends it with status 0"

# --- Full screen from the start, silent ----------------------------------------------------------
# The disk driver would write every sample it is given to its file.
export XDG_CACHE_HOME=$work/cache
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$real/sound.raw start_program "$real" --fullscreen --nosound \
  --nothumbnails
await_geometry "0 0 ${screen_size/x/ }"
leave_intro
moment main --arrow
[ ! -e "$real/sound.raw" ] || fail "--nosound: the program opened the sound device"
# --nothumbnails: SAVE writes the picture and leaves the desktop's thumbnail cache alone.
click "${SAVE[@]}"
type_text ART
press_key Enter
pause 1500
[ -f "$real/ART3.GRA" ] || fail "--nothumbnails: SAVE wrote no picture"
[ ! -e "$XDG_CACHE_HOME/thumbnails" ] || fail "--nothumbnails: SAVE left previews"
# F11 brings the window the program would have started with.
xdotool key F11
await_geometry "$windowed"
echo "PASSED: the settings${wm:+ under $wm}: a bad value, grab, noquit, full screen, no sound, no previews"
