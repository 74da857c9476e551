#!/usr/bin/env bash
# Pictures in and out of the web app: a file that is not an image (plain text, a PNG
# cut short) gives a message in the app and changes nothing; a PNG chosen with "Open a
# picture" shows on the canvas as quortel-replay shows it after LOAD of quortel-import's
# planes of that PNG, and "Download PNG" then gives the pixels quortel-export makes of those
# planes; after NEW the same picture as a BMP dropped onto the app shows the same.
#
#   share.sh REPLAY DRAW COMPARE PICTURES SITE IMPORT EXPORT
#
# Exits 77 (skipped) when chromium, the driver's packages, the site or ImageMagick's convert
# are missing. Set QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5 import=$(realpath "$6")
export=$(realpath "$7")

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
command -v convert >/dev/null || { echo "SKIPPED: no ImageMagick convert"; exit 77; }
setup_web_scenario share


# Wider than 4:3, so fitting leaves white bands; colours between the palette's; 8 bits a
# channel, as a photo has them. No gamma or colour chunks: a photo is sRGB anyway.
convert -size 500x300 gradient:orange-navy -fill lime -draw 'circle 250,150 300,220' \
  -fill '#808000' -draw 'rectangle 20,20 120,80' -depth 8 -strip \
  -define png:exclude-chunks=gAMA,cHRM,sRGB "PNG24:$work/photo.png" || fail "cannot make the picture"
convert "$work/photo.png" "$work/photo.bmp" || fail "cannot make the BMP"
printf 'not a picture\n' >"$work/notes.txt"
head -c 200 "$work/photo.png" >"$work/cut.png"
(cd "$replayed" && "$import" "$work/photo.png" PHOTO) || fail "quortel-import could not import the PNG"

# Decoded pixels of a PNG, as text to compare.
pixels() { convert "$1" -depth 8 rgba:- | od -An -tx1 -v; }

# The web app's download of the picture against quortel-export of the imported planes, at the
# scale the download has.
check_download() {
  local size scale=()
  web download "$work/downloaded.png"
  size=$(identify -format '%wx%h' "$work/downloaded.png") || fail "the download is not an image"
  [ "$size" = 320x200 ] || scale=(--scale $(( ${size%x*} / 320 )))
  (cd "$replayed" && "$export" "${scale[@]}" --force PHOTO exported.png) || fail "quortel-export failed"
  [ "$(pixels "$work/downloaded.png")" = "$(pixels "$replayed/exported.png")" ] ||
    fail "the downloaded $size PNG differs from quortel-export ${scale[*]}'s"
  echo "the download $web_reply ($size) has quortel-export's pixels"
}

# The time-lapse of the opened picture: its last frame is the downloaded PNG.
check_timelapse() {
  web timelapse "$work/timelapse.gif"
  [ "$web_reply" = picture.gif ] || fail "the time-lapse is named $web_reply"
  convert "$work/timelapse.gif" -coalesce -delete 0--2 "$work/timelapse-last.png" ||
    fail "the time-lapse is not a GIF"
  [ "$(pixels "$work/timelapse-last.png")" = "$(pixels "$work/downloaded.png")" ] ||
    fail "the time-lapse's last frame differs from the downloaded PNG"
  echo "the time-lapse's last frame is the downloaded PNG"
}

# The canvas with the crosshair in the corner, and back.
canvas() {
  click "${LINE[@]}"
  move 316 196
  moment "$1"
  right_click
}

# The picture opened: by LOAD of the imported planes in the replay, by the web app's own way in it.
open_photo() {
  if [ $play_mode = replay ]; then
    click "${LOAD[@]}"
    type_text PHOTO
    press_key Enter
  else
    web "$1" "$work/$2"
  fi
  pause 1500
}

scenario() {
  leave_intro
  moment main --arrow
  if [ $play_mode = web ]; then
    for bad in notes.txt cut.png; do
      web choose "$work/$bad"
      sleep 1
      web text message
      [ "$web_reply" != '""' ] || fail "no message after opening $bad"
      echo "opening $bad says $web_reply"
      moment_again main --arrow
    done
  fi
  canvas blank
  open_photo choose photo.png
  canvas opened
  [ $play_mode = web ] && check_download && check_timelapse
  click "${NEW[@]}" 2500
  open_photo drop photo.bmp
  canvas opened_again
}
replay_scenario scenario
cmp -s "$replayed/blank.png" "$replayed/opened.png" && fail "the replay's LOAD showed nothing"
cmp -s "$replayed/opened.png" "$replayed/opened_again.png" ||
  fail "the replay's second LOAD differs from its first"

start_web_run
scenario
echo "PASSED: bad files refused with a message, the PNG and the BMP opened as quortel-import fits them"
