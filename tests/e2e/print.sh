#!/usr/bin/env bash
# Ctrl+P in the real window under Xvfb, on a print system of the test's own (a private cupsd,
# cups-pdf its default printer): the picture comes out as one page equal to the art book's
# page of the same picture, rendered by pdftoppm; a second Ctrl+P within --print-delay prints
# nothing, one after it prints again. The book's page is itself checked against the picture
# pixel by pixel (BookTest), so the print is too. Then, the printer refusing jobs, a replay's
# print ends with the two beeps.
#
#   print.sh PAINT REPLAY DRAW COMPARE PICTURES EXPORT
#
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick, root, cupsd or cups-pdf. Set
# QUORTEL_E2E_KEEP=DIR to keep the pages there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5 export=$(realpath "$6")

. "$(dirname "$0")/real_window.sh"
. "$(dirname "$0")/actions.sh"
. "$(dirname "$0")/private_cups.sh"
require_display_tools
require_private_cups
setup_scenario print
trap 'stop_private_cups; cleanup_scenario' EXIT

"$draw" --planes "$real/CAT" "$(dirname "$0")/sample_picture.draw" || fail "cannot draw the picture"
start_private_cups

# The page the picture makes, as the book lays it out; a page as pdftoppm shows it, on its
# side as the book has it.
(cd "$real" && "$export" --book "$work/book.pdf" CAT) || fail "quortel-export --book failed"
render() {
  pdftoppm -r 60 -png -singlefile "$1" "$2" || fail "pdftoppm cannot read $1"
  local size
  size=$(identify -format '%w %h' "$2.png")
  if [ "${size% *}" -lt "${size#* }" ]; then convert "$2.png" -rotate 90 "$2.png"; fi
}
pdftoppm -r 60 -png -f 2 -l 2 -singlefile "$work/book.pdf" "$work/expected" ||
  fail "pdftoppm cannot read the book"

play_mode=real
start_real_run --print-delay 4 "$real/CAT0.GRA"
leave_intro
sleep 1
xdotool key ctrl+p
await_printed 1
first=$SECONDS
# Again at once: the delay refuses it.
xdotool key ctrl+p
sleep 2
[ "$(printed_pdfs | wc -l)" = 1 ] || fail "a second print within the delay was printed"
sleep $((first + 5 - SECONDS > 0 ? first + 5 - SECONDS : 0))
xdotool key ctrl+p
await_printed 2
alive

pdf=$(printed_pdfs | head -n 1)
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "the print has $pages pages, not one"
render "$pdf" "$work/printed"
# The print system draws the page again (PostScript and back, A4 in whole points): colours may
# move a little and edges and text by a pixel; the picture stays. A wrong or missing picture
# differs over a tenth of the page or more.
size=$(identify -format '%wx%h' "$work/expected.png")
convert "$work/printed.png" -crop "$size+0+0" +repage "$work/printed.png"
differ=$(compare -metric AE -fuzz 25% "$work/printed.png" "$work/expected.png" null: 2>&1)
total=$(identify -format '%[fx:w*h]' "$work/expected.png")
echo "printed page: $differ of $total pixels differ from the book's page"
[ "$differ" -lt $((total / 50)) ] || fail "the printed page differs from the book's page"

cupsreject QuortelPDF || fail "cannot make the printer refuse jobs"
printf 'wait 8500\nkey <Enter>\nwait 3000\nprint\nwait 2000\n' >"$work/print.replay"
(cd "$replayed" && "$replay" --sound-log "$work/sound.txt" "$work/print.replay") \
  2>"$work/replay.err" || fail "the replay failed: $(cat "$work/replay.err")"
grep -q "cannot print" "$work/replay.err" || fail "a refused job was not told: $(cat "$work/replay.err")"
[ "$(tail -n 2 "$work/sound.txt" | cut -d' ' -f2-)" = $'1500 33 sound\n1000 33 sound' ] ||
  fail "a refused job did not end with the two beeps: $(tail -n 2 "$work/sound.txt")"
echo "PASSED: Ctrl+P printed the book's page; the delay held a second print back; a refusing printer beeps"
