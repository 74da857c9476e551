#!/usr/bin/env bash
# Full screen in the real window under Xvfb, with no window manager or under the one named:
# F11 makes the window fill the screen with the main screen letterboxed in it, the arrow where
# the pointer (which did not move) now stands over the picture, and a click on a colour swatch
# picks that colour; Alt+Enter brings the window back where it was, the arrow again under the
# pointer, and a click on another swatch picks it.
#
#   full_screen.sh PAINT REPLAY DRAW COMPARE PICTURES [WINDOW_MANAGER]
#
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick, xwininfo or the window manager is
# missing. Set QUORTEL_E2E_KEEP=DIR to keep the shots and screenshots there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5 wm=${6:-}

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
# shellcheck disable=SC2086  # no window manager is no word
require_display_tools xwininfo $wm
setup_scenario "full-screen${wm:+-$wm}"

# A screen of another shape than the window, so that full screen moves and letterboxes it.
screen_size=1600x1000

scenario() {
  leave_intro
  moment main --arrow
  click "${PALETTE_4[@]}"
  moment colour_a --arrow
  click "${PALETTE_9[@]}"
  moment colour_b --arrow
}
replay_scenario scenario

# The screen pixel at (x, y) of the last screenshot is black.
black_at() {
  [ "$(convert "$work/screen.png" -format "%[fx:int(255*maxima)]" -crop "1x1+$1+$2" info:)" = 0 ] ||
    fail "the letterbox at $1,$2 is not black"
}

# The pointer's screen point, and the arrow over the picture pixel under it.
pointer_pixel() {
  local pointer
  pointer=$(xdotool getmouselocation --shell)
  picture_point "$(sed -n 's/^X=//p' <<<"$pointer")" "$(sed -n 's/^Y=//p' <<<"$pointer")"
}

start_display
[ -z "$wm" ] || start_window_manager "$wm"
cd "$real" || exit 1
start_program "$real"
read_geometry
windowed="$X $Y $WIDTH $HEIGHT"
echo "windowed: $windowed"

leave_intro
moment main --arrow

pressed=$(date +%s%N)
xdotool key F11
await_geometry "0 0 ${screen_size%x*} ${screen_size#*x}"
if [ -z "$wm" ]; then
  # A request no window manager answers must not be waited for: the picture would stand
  # still. Waiting for it took 300 ms at least; placing the window takes a few.
  took=$((($(date +%s%N) - pressed) / 1000000))
  echo "full screen after ${took} ms"
  [ "$took" -lt 290 ] || fail "full screen took ${took} ms"
fi
echo "full screen: $X $Y $WIDTH $HEIGHT"
# shellcheck disable=SC2046  # two numbers
await_screen "$replayed/main.png" --arrow $(pointer_pixel)
picture_rect
black_at $((X + PICTURE_LEFT / 2)) $((Y + HEIGHT / 2))
black_at $((X + PICTURE_LEFT + PICTURE_WIDTH + PICTURE_LEFT / 2)) $((Y + HEIGHT / 2))
click "${PALETTE_4[@]}"
moment colour_a --arrow

xdotool key alt+Return
await_geometry "$windowed"
echo "back: $X $Y $WIDTH $HEIGHT"
# shellcheck disable=SC2046  # two numbers
await_screen "$replayed/colour_a.png" --arrow $(pointer_pixel)
click "${PALETTE_9[@]}"
moment colour_b --arrow
echo "PASSED: full screen${wm:+ under $wm} fills the screen and maps the pointer to what it shows"
