#!/usr/bin/env bash
# CPU while a child paints: a brush stroke of 100 pointer moves a second (xdotool) on the
# brush's canvas, under Xvfb, at several window sizes; the program's utime+stime
# (/proc/PID/stat, all its threads) over the stroke as % of one core, and Xvfb's beside it.
# With --latency, also the time from a pointer move to the changed pixel on screen, in a
# 1280x960 window (bench/latency/stroke_latency.cpp). Run by hand; not part of CI.
#
#   bench/stroke_cpu.sh [--paint BINARY] [--pictures DIR] [--seconds S] [--latency PROBE]
#                       [WINDOWxSIZE@SCREENxSIZE ...]
#
# Defaults: build/release/quortel-paint with build/release/pictures, 20 s, and the windows
# 640x480@800x600 1280x960@1280x1024 1920x1080@1920x1080 2880x2160@2880x2160 (a window the
# size of its screen). Without a window manager the window is given its size with xdotool.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
paint=$root/build/release/quortel-paint pictures= seconds=20 probe=
cases=()
while [ $# -gt 0 ]; do
  case $1 in
    --paint) paint=$2; shift 2 ;;
    --pictures) pictures=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --latency) probe=$(realpath "$2"); shift 2 ;;
    *x*@*x*) cases+=("$1"); shift ;;
    *) echo "usage: $0 [--paint BINARY] [--pictures DIR] [--seconds S] [--latency PROBE] [WxH@WxH ...]" >&2
       exit 2 ;;
  esac
done
[ ${#cases[@]} -gt 0 ] || cases=(640x480@800x600 1280x960@1280x1024 1920x1080@1920x1080 2880x2160@2880x2160)
paint=$(realpath "$paint")
[ -n "$pictures" ] || pictures=$(dirname "$paint")/pictures
for tool in Xvfb xdotool bc; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (Debian: xvfb xdotool bc)" >&2; exit 1; }
done
[ -x "$paint" ] || { echo "no program at $paint (scripts/build release)" >&2; exit 1; }
ls "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART >/dev/null 2>&1 ||
  { echo "no intro pictures in $pictures (scripts/build release)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quortel-stroke-XXXXXX")
xvfb_pid= app_pid=
stop() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  app_pid= xvfb_pid=
}
trap 'stop; rm -rf "$work"' EXIT

now() { date +%s.%N; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# The centre of picture pixel (x, y) in the window, the 4:3 picture centred in it.
fit() {
  rw=$(( WIDTH * 3 <= HEIGHT * 4 ? WIDTH : HEIGHT * 4 / 3 ))
  rh=$(( HEIGHT * 4 <= WIDTH * 3 ? HEIGHT : WIDTH * 3 / 4 ))
  rl=$(( (WIDTH - rw) / 2 )) rt=$(( (HEIGHT - rh) / 2 ))
}
point() { echo "$(( X + rl + (2 * $1 + 1) * rw / 640 )) $(( Y + rt + (2 * $2 + 1) * rh / 400 ))"; }
click() { xdotool mousemove $(point "$1" "$2") sleep 0.1 mousedown 1 sleep 0.1 mouseup 1; sleep 1; }

# Starts Xvfb and the program for case $1 (WxH@WxH) and brings it to the brush's canvas in
# a colour other than white; sets app_pid, xvfb_pid, window, X Y WIDTH HEIGHT.
to_canvas() {
  local size=${1%@*} screen=${1#*@} dir=$work/run
  rm -rf "$dir"; mkdir -p "$dir/home/.config"
  cp "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART "$dir"/
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.err")" >&2; return 1; }
  export DISPLAY=:$(cat "$work/display")
  : >"$work/display"
  (cd "$dir" && HOME=$dir/home SDL_AUDIODRIVER=dummy exec "$paint" >app.out 2>&1) &
  app_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | tail -n 1)
  [ -n "$window" ] || { echo "$1: no window" >&2; return 1; }
  xdotool windowsize "$window" "${size%x*}" "${size#*x}"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  [ "${WIDTH}x${HEIGHT}" = "$size" ] || echo "$1: the window is ${WIDTH}x${HEIGHT}" >&2
  fit
  xdotool mousemove $(point 316 196)
  sleep 12; xdotool key Return; sleep 4  # the splash and its tune; the title waits for a key
  click 200 188  # a colour of the palette
  click 240 27   # the brush
}

# Across the canvas and back, row after row: every move paints new ground.
stroke_words() {
  local n=$(( seconds * 100 )) i x y row
  for (( i = 0; i < n; i++ )); do
    row=$(( i / 100 % 20 )) x=$(( 10 + i % 100 * 3 ))
    (( row % 2 )) && x=$(( 319 - x ))
    y=$(( 10 + row * 9 ))
    printf 'mousemove %s sleep 0.01 ' "$(point $x $y)"
  done
}

printf '%-22s %10s %10s %10s\n' 'window@screen' 'program %' 'Xvfb %' 'moves/s'
for c in "${cases[@]}"; do
  if to_canvas "$c"; then
    words=$(stroke_words)
    xdotool mousemove $(point 10 10) sleep 0.2 mousedown 1 sleep 0.2
    t0=$(ticks "$app_pid") x0=$(ticks "$xvfb_pid") began=$(now)
    # shellcheck disable=SC2086  # one word each
    xdotool $words
    ended=$(now) t1=$(ticks "$app_pid") x1=$(ticks "$xvfb_pid")
    xdotool mouseup 1
    elapsed=$(echo "$ended - $began" | bc -l)
    printf '%-22s %10.1f %10.1f %10.0f\n' "$c" "$(echo "100 * ($t1 - $t0) / $hz / $elapsed" | bc -l)" \
      "$(echo "100 * ($x1 - $x0) / $hz / $elapsed" | bc -l)" "$(echo "$seconds * 100 / $elapsed" | bc -l)"
  fi
  stop
done
if [ -n "$probe" ]; then
  if to_canvas 1280x960@1280x1024; then
    echo "1280x960@1280x1024: $("$probe" "$window" 150)"
  fi
  stop
fi
