#!/usr/bin/env bash
# CPU while a child paints: a brush stroke of 100 pointer moves a second (xdotool) on the
# brush's canvas, under Xvfb, at several window sizes; the program's utime+stime
# (/proc/PID/stat, all its threads) over the stroke as % of one core, and Xvfb's beside it.
# With --latency, also the time from a pointer move to the changed pixel on screen, in a
# 1280x960 window (bench/latency/stroke_latency.cpp). The same run measures Tux Paint (Debian:
# tuxpaint) the same way when it is installed, one program at a time, each under its own
# fresh Xvfb with the same settings, and prints both side by side. Beside them the floor: a
# minimal Xlib painter (bench/latency/xlib_painter.cpp) that paints the cell under each move,
# and each program's work per move in microseconds of CPU. Run by hand; not part of CI.
#
#   bench/stroke_cpu.sh [--paint BINARY] [--pictures DIR] [--seconds S] [--latency PROBE]
#                       [--peer tuxpaint,xlib|none] [--painter BINARY] [--before BINARY]
#                       [--keep DIR]
#                       [WINDOWxSIZE@SCREENxSIZE ...]
#
# Defaults: build/release/quortel-paint with build/release/pictures, 20 s, the peers tuxpaint
# (if installed) and xlib (build/release/bench/quortel_xlib_painter, if built), and the windows
# 640x480@800x600 1280x960@1280x1024 1920x1080@1920x1080 2880x2160@2880x2160 (a window the
# size of its screen). Without a window manager our window is moved to the screen's corner and
# given its size with xdotool, and its geometry checked; Tux Paint is started at it
# (--WIDTHxHEIGHT --windowed), the painter too. --before runs another build of the program
# ("before") in the same run, for a change's before and after.
# --keep saves a screenshot of each window after its stroke (needs imagemagick's import).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
paint=$root/build/release/quortel-paint pictures= seconds=20 probe= peer=auto keep= painter= before=
cases=()
while [ $# -gt 0 ]; do
  case $1 in
    --paint) paint=$2; shift 2 ;;
    --pictures) pictures=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --latency) probe=$(realpath "$2"); shift 2 ;;
    --peer) peer=$2; shift 2 ;;
    --painter) painter=$(realpath "$2"); shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    --keep) keep=$(realpath -m "$2"); mkdir -p "$keep"; shift 2 ;;
    *x*@*x*) cases+=("$1"); shift ;;
    *) echo "usage: $0 [--paint BINARY] [--pictures DIR] [--seconds S] [--latency PROBE] [--peer tuxpaint,xlib|none] [--painter BINARY] [--before BINARY] [--keep DIR]" \
         "[WxH@WxH ...]" >&2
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
[ -n "$painter" ] || painter=$(dirname "$paint")/bench/quortel_xlib_painter
programs=(quortel)
[ -n "$before" ] && programs+=(before)
case $peer in
  none) ;;
  auto) if command -v tuxpaint >/dev/null; then programs+=(tuxpaint); else echo "(tuxpaint not installed: left out)"; fi
        if [ -x "$painter" ]; then programs+=(xlib); else echo "(no painter at $painter: left out)"; fi ;;
  *) for p in ${peer//,/ }; do
       case $p in
         tuxpaint) command -v tuxpaint >/dev/null || { echo "tuxpaint is not installed (Debian: tuxpaint)" >&2; exit 1; } ;;
         xlib) [ -x "$painter" ] || { echo "no painter at $painter (scripts/build release)" >&2; exit 1; } ;;
         *) echo "unknown peer $p (tuxpaint, xlib or none)" >&2; exit 2 ;;
       esac
       programs+=("$p")
     done ;;
esac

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
# CPU nanoseconds of every thread of a process (finer than the ticks, for the work per move).
cpu_ns() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
hz=$(getconf CLK_TCK)

# The canvas in the window (rl rt rw rh): ours is the 4:3 picture centred in it.
fit() {
  rw=$(( WIDTH * 3 <= HEIGHT * 4 ? WIDTH : HEIGHT * 4 / 3 ))
  rh=$(( HEIGHT * 4 <= WIDTH * 3 ? HEIGHT : WIDTH * 3 / 4 ))
  rl=$(( (WIDTH - rw) / 2 )) rt=$(( (HEIGHT - rh) / 2 ))
}
# Tux Paint's layout does not scale with the window (seen in screenshots at 640x480 to
# 2880x2160): two columns of 48-pixel buttons at each side, colours and tips in the bottom 104
# rows, the canvas in between.
fit_tuxpaint() { rl=96 rt=0 rw=$(( WIDTH - 192 )) rh=$(( HEIGHT - 104 )); }
# The centre of picture pixel (x, y) of a 320x200 grid over the canvas, on the screen.
point() { echo "$(( X + rl + (2 * $1 + 1) * rw / 640 )) $(( Y + rt + (2 * $2 + 1) * rh / 400 ))"; }
click() { xdotool mousemove $(point "$1" "$2") sleep 0.1 mousedown 1 sleep 0.1 mouseup 1; sleep 1; }

# Starts Xvfb and program $2 for case $1 (WxH@WxH) and brings it to the brush's canvas in
# a colour other than white; sets app_pid, xvfb_pid, window, X Y WIDTH HEIGHT and the canvas.
to_canvas() {
  local size=${1%@*} screen=${1#*@} dir=$work/run kind=$2 binary=$paint
  [ "$2" = before ] && kind=quortel binary=$before
  rm -rf "$dir"; mkdir -p "$dir/home/.config"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.err")" >&2; return 1; }
  export DISPLAY=:$(cat "$work/display")
  : >"$work/display"
  if [ "$kind" = quortel ]; then
    cp "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART "$dir"/
    (cd "$dir" && HOME=$dir/home SDL_AUDIODRIVER=dummy exec "$binary" >app.out 2>&1) &
  elif [ "$2" = xlib ]; then
    (cd "$dir" && exec "$painter" "${size%x*}" "${size#*x}" >app.out 2>&1) &
  else
    (cd "$dir" && HOME=$dir/home SDL_AUDIODRIVER=dummy exec tuxpaint --nosound --windowed \
       "--$size" >app.out 2>&1) &
  fi
  app_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | tail -n 1)
  [ -n "$window" ] || { echo "$1 $2: no window" >&2; return 1; }
  # Our window opens centred at its own size: a larger one would reach past the screen's edge.
  [ "$kind" = quortel ] && xdotool windowmove "$window" 0 0 windowsize "$window" "${size%x*}" "${size#*x}"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  local sw=${screen%x*} sh=${screen#*x}
  if [ "${WIDTH}x${HEIGHT}" != "$size" ] || (( X < 0 || Y < 0 || X + WIDTH > sw || Y + HEIGHT > sh )); then
    echo "$1 $2: the window is ${WIDTH}x${HEIGHT} at $X,$Y, not wholly on the screen at its size" >&2
  fi
  if [ "$2" = xlib ]; then
    fit
  elif [ "$kind" = quortel ]; then
    fit
    xdotool mousemove $(point 316 196)
    sleep 12; xdotool key Return; sleep 4  # the splash and its tune; the title waits for a key
    click 200 188  # a colour of the palette
    click 240 27   # the brush
  else
    fit_tuxpaint
    sleep 12  # its splash lasts 4-8 s
    # Its paint tool (top left), then a dot on the canvas: black, its first brush.
    xdotool mousemove $(( X + 24 )) $(( Y + 64 )) sleep 0.1 mousedown 1 sleep 0.1 mouseup 1; sleep 1
    click 160 100
  fi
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

# Cells of the table by case and program; a cell that could not be measured stays "-".
declare -A cpu xvfb rate latency permove
for c in "${cases[@]}"; do
  for program in "${programs[@]}"; do
    if to_canvas "$c" "$program"; then
      words=$(stroke_words)
      xdotool mousemove $(point 10 10) sleep 0.2 mousedown 1 sleep 0.2
      t0=$(ticks "$app_pid") x0=$(ticks "$xvfb_pid") n0=$(cpu_ns "$app_pid") began=$(now)
      # shellcheck disable=SC2086  # one word each
      xdotool $words
      ended=$(now) t1=$(ticks "$app_pid") x1=$(ticks "$xvfb_pid") n1=$(cpu_ns "$app_pid")
      xdotool mouseup 1
      [ -n "$keep" ] && import -silent -window "$window" "$keep/$c-$program.png"
      elapsed=$(echo "$ended - $began" | bc -l)
      cpu[$c/$program]=$(printf '%.1f' "$(echo "100 * ($t1 - $t0) / $hz / $elapsed" | bc -l)")
      xvfb[$c/$program]=$(printf '%.1f' "$(echo "100 * ($x1 - $x0) / $hz / $elapsed" | bc -l)")
      rate[$c/$program]=$(printf '%.0f' "$(echo "$seconds * 100 / $elapsed" | bc -l)")
      permove[$c/$program]=$(printf '%.1f' "$(echo "($n1 - $n0) / 1000 / ($seconds * 100)" | bc -l)")
      # A program that ended during the stroke measured nothing worth a cell.
      kill -0 "$app_pid" 2>/dev/null || {
        echo "$c $program ended during the stroke" >&2
        unset "cpu[$c/$program]" "xvfb[$c/$program]" "rate[$c/$program]" "permove[$c/$program]"
      }
    fi
    stop
  done
done
if [ -n "$probe" ]; then
  for program in "${programs[@]}"; do
    [ "$program" = xlib ] && continue
    if to_canvas 1280x960@1280x1024 "$program"; then
      area=
      [ "$program" = quortel ] || [ "$program" = before ] || area="$rl $rt $rw $rh"
      # shellcheck disable=SC2086  # the area is four words or none
      latency[$program]=$("$probe" "$window" 150 $area)
    fi
    stop
  done
fi

printf '%-20s' 'window@screen'
for program in "${programs[@]}"; do printf ' | %-8s %9s %7s %7s %7s' "$program" 'program %' 'Xvfb %' 'moves/s' 'us/move'; done
echo
for c in "${cases[@]}"; do
  printf '%-20s' "$c"
  for program in "${programs[@]}"; do
    printf ' | %-8s %9s %7s %7s %7s' '' "${cpu[$c/$program]:--}" "${xvfb[$c/$program]:--}" "${rate[$c/$program]:--}" "${permove[$c/$program]:--}"
  done
  echo
done
if [[ " ${programs[*]} " == *" xlib "* ]]; then
  for c in "${cases[@]}"; do
    for ours in quortel before; do
      mine=${permove[$c/$ours]:-} floor=${permove[$c/xlib]:-}
      [ -n "$mine" ] && [ -n "$floor" ] && [ "$(echo "$floor > 0" | bc)" = 1 ] &&
        echo "$c: work per move, $ours / xlib painter: $(printf '%.2f' "$(echo "$mine / $floor" | bc -l)")"
    done
  done
fi
for program in "${programs[@]}"; do
  [ -n "$probe" ] && [ "$program" != xlib ] && echo "$program 1280x960@1280x1024 ${latency[$program]:-latency not measured}"
done
echo "CPU: % of one core over the ${seconds} s stroke; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
