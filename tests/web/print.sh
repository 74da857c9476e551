#!/usr/bin/env bash
# The web app's print button: a box drawn and saved, then printed to PDF by the browser. The
# PDF is one landscape page holding the picture alone (white around it), as large as fits
# inside the page's 10 mm margins with its 4:3 shape, pixel for pixel quortel-export's PNG of
# the picture quortel-replay saved, read back from pdftoppm's rendering.
#
#   print.sh REPLAY DRAW COMPARE PICTURES SITE EXPORT
#
# Exits 77 (skipped) when chromium, the driver's packages, the site or poppler-utils are
# missing. Set QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and the PDF there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5 export=$(realpath "$6")

command -v pdftoppm >/dev/null || { echo "SKIPPED: no pdftoppm (Debian: poppler-utils)"; exit 77; }
. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario print

scenario() {
  draw_box_named PRINTED
  click "${SAVE[@]}" 3000
}
replay_scenario scenario
(cd "$replayed" && "$export" --force PRINTED "$work/picture.png") || fail "quortel-export failed"

start_web_run
scenario
web print "$work/printed.pdf"
pages=$(pdfinfo "$work/printed.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "the print has $pages pages"
# 150 dots an inch: a picture pixel is about five dots wide, so its centre is clear of blur.
pdftoppm -r 150 -png -singlefile "$work/printed.pdf" "$work/printed"
read -r width height < <(identify -format '%w %h' "$work/printed.png")
[ "$width" -gt "$height" ] || fail "the page is not landscape: ${width}x${height}"
margin=$((10 * 150 * 10 / 254))
inside=($margin $margin $((width - 2 * margin)) $((height - 2 * margin)))
"$compare" "$work/printed.png" "${inside[@]}" "$work/picture.png" ||
  fail "the printed picture differs from the picture"
# The picture as large as fits: it touches the margins top and bottom (a landscape page is
# wider than 4:3 here), and nothing else is printed beside it.
picture_width=$((inside[3] * 4 / 3))
left=$((margin + (inside[2] - picture_width) / 2))
rest=$(convert "$work/printed.png" -fill white \
  -draw "rectangle $left,$margin $((left + picture_width - 1)),$((height - margin - 1))" \
  -colorspace gray -format '%[fx:minima]' info:)
[ "$rest" = 1 ] || fail "the print holds more than the picture"
echo "PASSED: the print button prints the picture alone, as large as fits"
