#!/usr/bin/env bash
# The real program in a real window under Xvfb: a key leaves the title, the window then shows
# the main screen exactly as quortel-replay's shot of the same moment has it, and a click on
# QUIT ends the process with status 0.
#
#   main_screen.sh PAINT REPLAY DRAW COMPARE PICTURES [--no-quit]
#
# PICTURES is the folder of the intro pictures; where it has none, one-colour stand-ins are
# drawn. Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
set -uo pipefail

paint=$1 replay=$2 draw=$3 compare=$4 pictures=$5
quit=yes
[ "${6:-}" = --no-quit ] && quit=no

. "$(dirname "$0")/real_window.sh"
require_display_tools

work=$(mktemp -d "${TMPDIR:-/tmp}/quortel-e2e-XXXXXX")
xvfb_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  [ -f "$work/app.err" ] && sed 's/^/  program: /' "$work/app.err"
  exit 1
}

# --- The folder the program runs in ------------------------------------------------------
cd "$work" || exit 1
if ls "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART >/dev/null 2>&1; then
  cp "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART .
else
  for art in MORVIX:13 QUORTEL:10; do
    printf 'ChooseScreenPages 0 0\nDrawLine 0 0 320 200 %s filled\n' "${art#*:}" >intro.txt
    "$draw" --planes "${art%:*}.ART" intro.txt || fail "cannot draw a stand-in intro picture"
  done
  rm intro.txt
fi

# --- The moment as the replay has it: the title left with a key, the main screen up --------
cat >replay.txt <<'EOF'
wait 8500
key <Enter>
wait 3000
shot expected.png
EOF
"$replay" replay.txt || fail "quortel-replay could not run the program"

# --- The real window -----------------------------------------------------------------------
start_display

start_program "$work"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 960 ] || fail "the window is $WIDTH x $HEIGHT, not 1280 x 960"

# The pointer rests in the bottom right corner, where its arrow covers only the last pixels.
xdotool mousemove "$(window_x 316)" "$(window_y 196)"
sleep 0.5
xdotool key Return

# The intro takes about eleven seconds; then the screen must match the shot.
matched=no
for _ in $(seq 60); do
  sleep 0.5
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"
  import -window root "$work/screen.png" 2>/dev/null || continue
  if "$compare" "$work/screen.png" "$X" "$Y" "$WIDTH" "$HEIGHT" expected.png \
       --skip 316 196 4 4 >"$work/compare.out" 2>&1; then
    matched=yes
    break
  fi
done
cat "$work/compare.out"
[ $matched = yes ] || fail "the window never showed the replay's main screen"

[ $quit = yes ] || { echo "PASSED (QUIT not tried)"; exit 0; }

# --- QUIT: held long enough for the main loop to see it, then the closing tune -------------
xdotool mousemove "$(window_x 75)" "$(window_y 115)"
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after QUIT"
wait "$app_pid"
status=$?
app_pid=
[ $status = 0 ] || fail "the program ended with status $status after QUIT"
echo "PASSED"
