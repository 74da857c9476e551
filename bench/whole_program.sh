#!/usr/bin/env bash
# The whole program beside two other paint programs, under one Xvfb and in one run: CPU used
# while idle on the main screen, peak resident memory, and time from start to the first frame.
# Run by hand; not part of CI.
#
#   bench/whole_program.sh [--runs N] [--idle SECONDS] [--paint BINARY] [--pictures DIR]
#                          [--keep DIR]
#
# Defaults: 3 runs, 20 s idle, build/release/quortel-paint with build/release/pictures (make
# them with scripts/build release). Tux Paint and GrafX2 come from Debian (apt-get install
# tuxpaint grafx2); a peer that is missing is left out. --keep keeps the screenshots.
#
# What is measured, for each program in turn (never two at once):
#   first frame  seconds from launching the process to the start of the first screenshot of
#                its window (`import -window`, taken back to back) holding a pixel that is not
#                black; late by at most one screenshot (printed as the poll interval).
#   idle CPU     utime+stime of the whole process (all its threads, /proc/PID/stat) over the
#                idle period on the main screen, as % of one core, the pointer resting over
#                the window.
#   wakeups/s    voluntary context switches of all its threads over the same period.
#   peak RSS     VmHWM from /proc/PID/status at the end of the idle period.
#   at rest s    seconds from launch until the idle period began: each program is measured
#                only once it is at rest (see settle), so no start-up or splash counts as idle.
# All three get SDL_AUDIODRIVER=dummy, a fresh HOME (so each starts as on its first run) and a
# 1280x1024 screen. To reach the main screen: Quortel Paint gets a Return on its title, Tux
# Paint (--nosound --windowed) starts on it, GrafX2 gets an Escape on its splash.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=3 idle=20 paint=$root/build/release/quortel-paint pictures= keep=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --paint) paint=$2; shift 2 ;;
    --pictures) pictures=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--idle SECONDS] [--paint BINARY] [--pictures DIR] [--keep DIR]" >&2
       exit 2 ;;
  esac
done
paint=$(realpath "$paint")
[ -n "$pictures" ] || pictures=$(dirname "$paint")/pictures

for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (Debian: xvfb xdotool imagemagick)" >&2; exit 1; }
done
[ -x "$paint" ] || { echo "no program at $paint (scripts/build release)" >&2; exit 1; }
ls "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART >/dev/null 2>&1 ||
  { echo "no intro pictures in $pictures (scripts/build release)" >&2; exit 1; }
programs=(quortel)
for peer in tuxpaint grafx2; do
  if command -v $peer >/dev/null; then programs+=($peer); else echo "($peer not installed: left out)"; fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quortel-whole-XXXXXX")
xvfb_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.err")" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
export SDL_AUDIODRIVER=dummy
[ -n "$keep" ] && mkdir -p "$keep"

now() { date +%s.%N; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }
non_black() { [ "$(convert "$1" -format '%[fx:maxima>0]' info: 2>/dev/null)" = 1 ]; }

# Starts program $1 in folder $2 (its own HOME), sets app_pid and start.
launch() {
  local dir=$2
  mkdir -p "$dir/home/.config"
  cd "$dir" || exit 1
  start=$(now)
  case $1 in
    quortel) HOME=$dir/home "$paint" >app.out 2>&1 & ;;
    tuxpaint) HOME=$dir/home tuxpaint --nosound --windowed >app.out 2>&1 & ;;
    grafx2) HOME=$dir/home grafx2 >app.out 2>&1 & ;;
  esac
  app_pid=$!
}

# Waits for the window of app_pid to show anything but black; sets window, first, poll. The
# window is looked for afresh each time: SDL may replace its first window by another.
first_frame() {
  local shots=0 began at
  first=
  began=$(now)
  while [ -z "$first" ]; do
    kill -0 "$app_pid" 2>/dev/null || { echo "$1 ended early" >&2; return 1; }
    (( $(echo "$(now) - $began > 60" | bc) )) && { echo "$1 showed no frame in 60 s" >&2; return 1; }
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | tail -n 1)
    [ -z "$window" ] && { sleep 0.01; continue; }
    at=$(now)
    timeout 5 import -silent -window "$window" "$work/shot.png" 2>/dev/null || continue
    shots=$((shots + 1))
    non_black "$work/shot.png" && first=$(echo "$at - $start" | bc)
  done
  poll=$(echo "($(now) - $began) / $shots" | bc -l)
}

# Ends app_pid; Tux Paint does not end on SIGTERM.
finish() {
  kill "$app_pid" 2>/dev/null
  for _ in $(seq 30); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=
}

# Brings the program to its main screen with the pointer resting over its window.
to_main_screen() {
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  case $1 in
    quortel)
      # The splash and its tune, then the title, which waits for a key.
      sleep "$(echo "x = 12 - $first; if (x < 0) x = 0; x" | bc)"; xdotool key Return ;;
    tuxpaint) ;;
    grafx2) sleep 2; xdotool key Escape ;;
  esac
  settle $1
}

# Waits until the program is at rest: three one-second windows in a row in which its window
# did not change and its CPU stayed within a fifth (or half a point) of the window before.
# A splash screen that is still loading, or still fading, keeps it waiting; a program that is
# always busy settles at its steady figure. Gives up after 60 s and says so.
settle() {
  local hz quiet=0 before=-1 t0 t1 cpu began
  hz=$(getconf CLK_TCK)
  began=$(now)
  import -silent -window "$window" "$work/settle-a.png" 2>/dev/null
  while [ $quiet -lt 3 ]; do
    (( $(echo "$(now) - $began > 60" | bc) )) && {
      echo "($1 not at rest after 60 s: measured anyway)" >&2
      settled=$(echo "$(now) - $start" | bc)
      return
    }
    t0=$(ticks $app_pid)
    sleep 1
    t1=$(ticks $app_pid)
    cpu=$(echo "100 * ($t1 - $t0) / $hz" | bc -l)
    import -silent -window "$window" "$work/settle-b.png" 2>/dev/null
    if [ "$(compare -metric AE "$work/settle-a.png" "$work/settle-b.png" null: 2>&1)" = 0 ] &&
       (( $(echo "d = $cpu - $before; if (d < 0) d = -d; $before >= 0 && (d <= 0.5 || d <= $before / 5)" | bc -l) )); then
      quiet=$((quiet + 1))
    else
      quiet=0
    fi
    before=$cpu
    mv "$work/settle-b.png" "$work/settle-a.png"
  done
  settled=$(echo "$(now) - $start" | bc)
}

declare -A rows
for run in $(seq "$runs"); do
  for program in "${programs[@]}"; do
    dir=$work/$program-$run
    mkdir -p "$dir"
    [ $program = quortel ] && cp "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART "$dir"/
    launch $program "$dir"
    if first_frame $program; then
      to_main_screen $program
      [ -n "$keep" ] && import -silent -window "$window" "$keep/$program-$run.png"
      t0=$(ticks $app_pid) s0=$(switches $app_pid)
      sleep "$idle"
      t1=$(ticks $app_pid) s1=$(switches $app_pid)
      hwm=$(awk '/^VmHWM/ {print $2}' /proc/$app_pid/status)
      hz=$(getconf CLK_TCK)
      row=$(printf '%-9s %4d %10.2f %10.0f %11.1f %10.2f %9.2f %10.1f' $program $run \
        "$(echo "100 * ($t1 - $t0) / $hz / $idle" | bc -l)" \
        "$(echo "($s1 - $s0) / $idle" | bc -l)" "$(echo "$hwm / 1024" | bc -l)" \
        "$first" "$poll" "$settled")
      rows[$program]+="$row"$'\n'
    fi
    finish
    cd "$work" || exit 1
  done
done

header=$(printf '%-9s %4s %10s %10s %11s %10s %9s %10s' program run 'idle CPU%' 'wakeups/s' \
  'peak MiB' 'first s' 'poll s' 'at rest s')
echo "$header"
for program in "${programs[@]}"; do printf '%s' "${rows[$program]:-}"; done
echo "idle CPU: % of one core over ${idle} s on the main screen; SDL_AUDIODRIVER=dummy for all"
