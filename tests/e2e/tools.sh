#!/usr/bin/env bash
# The drawing tools in the real window under Xvfb, driven by real mouse drags: a colour, a line,
# a filled ellipse, both buttons to take the ellipse back, another line, a message typed with
# the text tool and placed with a click, the right button back to the main screen, a name and
# SAVE. The four saved files must match, byte for byte, the ones
# quortel-replay saves after the same actions at the same picture pixels.
#
#   tools.sh PAINT REPLAY DRAW COMPARE PICTURES
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the screenshots and files there.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5

. "$(dirname "$0")/real_window.sh"
require_display_tools

work=$(mktemp -d "${TMPDIR:-/tmp}/quortel-e2e-tools-XXXXXX")
xvfb_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ -n "${QUORTEL_E2E_KEEP:-}" ]; then
    mkdir -p "$QUORTEL_E2E_KEEP" && cp -r "$work"/. "$QUORTEL_E2E_KEEP"/
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  [ -f "$work/real/app.err" ] && sed 's/^/  program: /' "$work/real/app.err"
  exit 1
}

# --- Two folders with the same intro pictures: one for the replay, one for the window -------
mkdir -p "$work/replayed" "$work/real"
cd "$work/replayed" || exit 1
if ls "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART >/dev/null 2>&1; then
  cp "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART .
else
  for art in MORVIX:13 QUORTEL:10; do
    printf 'ChooseScreenPages 0 0\nDrawLine 0 0 320 200 %s filled\n' "${art#*:}" >intro.txt
    "$draw" --planes "${art%:*}.ART" intro.txt || fail "cannot draw a stand-in intro picture"
  done
  rm intro.txt
fi
cp ./*.ART "$work/real/"

# --- The actions, in picture pixels. Each is written once and played both ways. ------------
# A tool button or a swatch: a short click, let go before the tool starts.
# A drag: press at the start, steps of the pointer, release at the end.
colour=(200 188)         # a swatch of the palette
line_button=(190 27)
ellipse_button=(240 111) # the filled ellipse
line1=(30 40 140 90)
ellipse=(100 140 130 160)
line2=(40 170 150 120)
text_button=(290 150)
message=HELLO
text_at=(170 60)
name_field=(80 27)
save_button=(75 51)
name=TOYS
steps=10

# --- The replay's script ---------------------------------------------------------------------
{
  echo "wait 8500"
  echo "key <Enter>"
  echo "wait 3000"
  click() { echo "move $1 $2"; echo "press left"; echo "wait 100"; echo "release left"; echo "wait ${3:-800}"; }
  drag() {
    echo "move $1 $2"; echo "press left"; echo "wait 60"
    for i in $(seq 1 $steps); do
      echo "move $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))"
      echo "wait 40"
    done
    echo "wait 100"; echo "release left"; echo "wait 300"
  }
  click "${colour[@]}" 500
  click "${line_button[@]}"
  drag "${line1[@]}"
  echo "press right"; echo "wait 100"; echo "release right"; echo "wait 1000"
  click "${ellipse_button[@]}"
  drag "${ellipse[@]}"
  echo "press both"; echo "wait 100"; echo "release both"; echo "wait 1000"
  echo "shot undone.png"
  echo "press right"; echo "wait 100"; echo "release right"; echo "wait 1000"
  click "${line_button[@]}"
  drag "${line2[@]}"
  echo "shot canvas.png"
  echo "press right"; echo "wait 100"; echo "release right"; echo "wait 1000"
  click "${text_button[@]}" 500
  echo "key $message<Enter>"; echo "wait 1000"
  click "${text_at[@]}" 500
  echo "press right"; echo "wait 100"; echo "release right"; echo "wait 1000"
  click "${name_field[@]}" 300
  echo "key $name<Enter>"; echo "wait 500"
  click "${save_button[@]}" 3000
} >"$work/replayed/script.txt"
"$replay" script.txt >replay.out 2>&1 || { cat replay.out; fail "quortel-replay could not run the program"; }
for k in 0 1 2 3; do
  [ -f "$name$k.GRA" ] || fail "the replay saved no $name$k.GRA"
done

# --- The real window ---------------------------------------------------------------------------
cd "$work/real" || exit 1
start_display

start_program "$work/real"

move() { xdotool mousemove "$(window_x "$1")" "$(window_y "$2")"; }
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"; }
# The program polls 400 times a second: every step is held long enough to be seen many times.
real_click() { alive; move "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep "${3:-1}"; }
real_drag() {
  alive
  move "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.1
  for i in $(seq 1 $steps); do
    move $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps)); sleep 0.05
  done
  sleep 0.2; xdotool mouseup 1; sleep 0.4
}
right_click() { alive; sleep 0.1; xdotool mousedown 3; sleep 0.1; xdotool mouseup 3; sleep 1.2; }
shot() { import -window root "$work/$1" 2>/dev/null || fail "no screenshot"; }

move 316 196
sleep 0.5
xdotool key Return
# The intro takes about eleven seconds: wait for the main screen before the first click.
sleep 14
alive

real_click "${colour[@]}" 0.6
real_click "${line_button[@]}"
real_drag "${line1[@]}"

right_click
real_click "${ellipse_button[@]}"
real_drag "${ellipse[@]}"
shot ellipse.png
# Both buttons at once: pressed and let go together in one xdotool call each.
xdotool mousedown 1 mousedown 3; sleep 0.3; xdotool mouseup 1 mouseup 3; sleep 1
shot undone.png
right_click
real_click "${line_button[@]}"
real_drag "${line2[@]}"
shot canvas.png
right_click
# The message: typed on its own page, then stamped where the click is. The box round it changes
# colour at random, but only on the screen, never in the picture.
real_click "${text_button[@]}" 0.8
alive
xdotool type --delay 150 "$message"; sleep 0.3; xdotool key Return; sleep 1
real_click "${text_at[@]}" 0.5
shot text.png
right_click
real_click "${name_field[@]}" 0.5
alive
xdotool type --delay 150 "$name"; sleep 0.3; xdotool key Return; sleep 0.5
real_click "${save_button[@]}" 3
shot saved.png

for k in 0 1 2 3; do
  [ -f "$name$k.GRA" ] || fail "the window's run saved no $name$k.GRA"
done
# A picture with nothing on it would match as well: the lines must be in it.
[ "$(tail -c +8 "${name}1.GRA" | tr -d '\377' | wc -c)" -gt 0 ] || fail "the saved picture is blank"
# The canvas after the undo and after the second line, against the replay's shots of the same
# moments: where these differ, the strokes did not land where the replay put them.
for moment in undone canvas; do
  "$compare" "$work/$moment.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$work/replayed/$moment.png" \
    >"$work/compare.out" 2>&1 || { cat "$work/compare.out"; fail "the $moment canvas differs from the replay's"; }
done
different=no
for k in 0 1 2 3; do
  if ! cmp "$name$k.GRA" "$work/replayed/$name$k.GRA"; then different=yes; fi
done
[ $different = no ] || fail "the saved files differ from the replay's"
echo "PASSED: ${name}0.GRA .. ${name}3.GRA as the replay saves them"
