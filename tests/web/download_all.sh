#!/usr/bin/env bash
# The web app's "Download all pictures": before any SAVE the margin says there is nothing to
# download, and with only a picture that lacks plane files, that it cannot read it. After two
# boxes are saved as ONE and TWO, pictures.zip holds ONE.png and TWO.png, each with the pixels
# quortel-export makes of the files the web app keeps in IndexedDB, and the picture on screen
# (TWO) is still the current one; offline, reloaded, the same ZIP comes.
#
#   download_all.sh REPLAY DRAW COMPARE PICTURES SITE EXPORT
#
# Exits 77 (skipped) when chromium, the driver's packages, the site, ImageMagick's convert or
# unzip are missing. Set QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5 export=$(realpath "$6")

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
command -v convert >/dev/null || { echo "SKIPPED: no ImageMagick convert"; exit 77; }
command -v unzip >/dev/null || { echo "SKIPPED: no unzip"; exit 77; }
setup_web_scenario download_all

# Decoded pixels of a PNG, as text to compare.
pixels() { convert "$1" -depth 8 rgba:- | od -An -tx1 -v; }

# ONE as the other SAVE scenarios draw it, then after NEW a box of another colour and place
# saved as TWO.
save_two() {
  draw_box_named ONE
  click "${SAVE[@]}" 3000
  pause 1500
  moment saved_one --arrow
  click "${NEW[@]}" 2500
  moment new_picture --arrow
  click "${PALETTE_9[@]}" 500
  click "${FILLED_RECTANGLE[@]}"
  moment second_canvas
  drag 120 20 300 180
  moment second_drawn
  right_click
  click "${NAME_FIELD[@]}"
  moment second_naming --skip 8 24 144 8
  type_text TWO
  press_key Enter
  click "${SAVE[@]}" 3000
  pause 1500
  moment saved_two --arrow
}
replay_scenario save_two

# What the margin says after "Download all pictures".
says_after_download_all() {
  web press download-all-button
  sleep 1
  web text message
  [ "$web_reply" = "\"$1\"" ] || fail "$2 the margin says $web_reply"
}

start_web_run
web wait 1000
says_after_download_all "There are no saved pictures yet." "with no picture saved"
# A picture with only its first plane file (as the previous version kept files) is left out.
mkdir -p "$work/old"
cp "$pictures/MORVIX0.ART" "$work/old/HALF0.GRA"
web old-files "$work/old"
web reload
web wait 1000
says_after_download_all "Could not read HALF." "with only an unreadable picture"
save_two

web download-all "$work/pictures.zip"
[ "$web_reply" = pictures.zip ] || fail "the ZIP is named $web_reply"
web text message
[ "$web_reply" = '"Could not read HALF."' ] ||
  fail "with HALF unreadable the margin says $web_reply"
unzip -tq "$work/pictures.zip" >/dev/null ||
  fail "the ZIP does not test whole: $(unzip -t "$work/pictures.zip")"
entries=$(unzip -Z1 "$work/pictures.zip" | sort | tr '\n' ' ')
[ "$entries" = "ONE.png TWO.png " ] || fail "the ZIP holds $entries"
mkdir -p "$work/unzipped" "$work/stored"
unzip -q "$work/pictures.zip" -d "$work/unzipped" || fail "the ZIP cannot be opened"
stored_files "$work/stored"
for name in ONE TWO; do
  (cd "$work/stored" && "$export" "$name" exported-$name.png) || fail "quortel-export $name failed"
  size=$(identify -format '%wx%h' "$work/unzipped/$name.png") || fail "$name.png is not an image"
  [ "$size" = 320x200 ] || fail "$name.png is $size"
  [ "$(pixels "$work/unzipped/$name.png")" = "$(pixels "$work/stored/exported-$name.png")" ] ||
    fail "$name.png differs from quortel-export's"
done
[ "$(pixels "$work/unzipped/ONE.png")" != "$(pixels "$work/unzipped/TWO.png")" ] ||
  fail "the two pictures came out the same"
# Reading the saved pictures left the screen and the current picture alone.
moment_again saved_two --arrow
web download "$work/current.png"
[ "$(pixels "$work/current.png")" = "$(pixels "$work/unzipped/TWO.png")" ] ||
  fail "after the ZIP the current picture is no longer TWO"
# Offline the ZIP library comes from the service worker's cache like the rest of the app.
web offline
web reload
web worker
[ "$web_reply" = yes ] || fail "no service worker serves the web app offline"
web wait 1000
web download-all "$work/offline.zip"
mkdir -p "$work/offline"
unzip -q "$work/offline.zip" -d "$work/offline" || fail "the offline ZIP cannot be opened"
for name in ONE TWO; do
  [ "$(pixels "$work/offline/$name.png")" = "$(pixels "$work/unzipped/$name.png")" ] ||
    fail "offline $name.png differs"
done
echo "PASSED: nothing to download said in the margin; the ZIP's PNGs are quortel-export's," \
  "also offline"
