# Sourced by the end-to-end scripts after real_window.sh. A scenario is written once, as the
# actions below in picture pixels, and played twice: with play_mode=replay it is written out as
# quortel-replay's script ($replay_script), with play_mode=real it is done with xdotool in the
# window (play_mode=web: in the web app, through tests/web/page.sh). `moment NAME` marks
# a screen both runs show: the replay takes its shot NAME.png in $replayed, the real run waits
# until the window (or the web app) shows that shot.
#
# The real run holds every press long enough for the program, which polls 400 times a second,
# to see it many times, and lets go of a button before the tool or command it starts looks at
# the buttons again.

# The controls' points in picture pixels, written at build time from the program's own layout
# tables: SAVE=(x y) with SAVE_X and SAVE_Y, LINE, NAME_FIELD, PALETTE_4 (colour 4's swatch)...
# ctest names the file; a run by hand finds it in the build beside compare-screenshot.
# shellcheck source=/dev/null
. "${QUORTEL_E2E_CONTROLS:-$(dirname "$compare")/e2e/controls.sh}" ||
  { echo "FAILED: no controls file: build the tests first"; exit 1; }

play_mode=replay
# Options of the program's settings the replay takes too (the real run gets them from the
# scenario's start_real_run).
replay_settings=()
# Where the pointer is: a moment on the main screen has the arrow there.
pointer_x=160 pointer_y=100

emit() { printf '%s\n' "$@" >>"$replay_script"; }
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"; }
window_point() { echo "$(window_x "$1") $(window_y "$2")"; }

# The pointer to a picture pixel, no button.
move() {
  pointer_x=$1 pointer_y=$2
  if [ $play_mode = replay ]; then
    emit "move $1 $2" "wait 200"
  elif [ $play_mode = web ]; then
    web move "$1" "$2"
    sleep 0.2
  else
    alive
    xdotool mousemove $(window_point "$1" "$2")
    sleep 0.2
  fi
}

# Leaves the intro with Enter typed at once, which waits in the key buffer until the title
# asks for a key; the pointer rests in the bottom right corner, where its arrow covers least.
leave_intro() {
  pointer_x=316 pointer_y=196
  if [ $play_mode = replay ]; then
    emit "move 316 196" "wait 8500" "key <Enter>" "wait 3000"
  elif [ $play_mode = web ]; then
    web move 316 196
    sleep 0.3
    web key Enter
  else
    xdotool mousemove $(window_point 316 196)
    sleep 0.3
    xdotool key Return
  fi
}

# A left click at (x, y): PRESS is the xdotool words that press and release in the window;
# in the replay the button is held a tenth of a second, then REPLAY_WAIT ms pass. Usage:
# left_click X Y PRESS [REPLAY_WAIT] [now]
left_click() {
  local press=$3 settle="sleep 0.1"
  # With NOW the move comes together with the press: a window at rest gets them all at once.
  [ "${5:-}" = now ] && settle=
  pointer_x=$1 pointer_y=$2
  if [ $play_mode = replay ]; then
    emit "move $1 $2" "press left" "wait 100" "release left" "wait ${4:-900}"
  elif [ $play_mode = web ]; then
    web move "$1" "$2"
    # A tap's press and release come at once, a click's a tenth of a second apart.
    [ -n "$settle" ] && sleep 0.1
    web down left
    [ "$press" = "click 1" ] || sleep 0.1
    web up left
    sleep 0.1
  else
    alive
    # shellcheck disable=SC2086  # PRESS and SETTLE are several words
    xdotool mousemove $(window_point "$1" "$2") $settle $press
    sleep 0.1
  fi
}

# A short left click at (x, y); REPLAY_WAIT ms then pass in the replay (default 900).
click() { left_click "$1" "$2" "mousedown 1 sleep 0.1 mouseup 1" "${3:-}"; }
# A tap as a touchpad gives it: the move, the press and the release at the same moment.
tap() { left_click "$1" "$2" "click 1" "${3:-}" now; }

# A left drag from (x0, y0) to (x1, y1) in ten steps, released at the end.
drag_steps=10
drag() {
  local i x y
  pointer_x=$3 pointer_y=$4
  if [ $play_mode = replay ]; then
    emit "move $1 $2" "press left" "wait 100"
    for i in $(seq 1 $drag_steps); do
      emit "move $(($1 + ($3 - $1) * i / drag_steps)) $(($2 + ($4 - $2) * i / drag_steps))" "wait 80"
    done
    emit "wait 100" "release left" "wait 300"
  elif [ $play_mode = web ]; then
    web move "$1" "$2"
    sleep 0.1
    web down left
    sleep 0.1
    web_steps move "$@"
    sleep 0.1
    web up left
    sleep 0.1
  else
    alive
    local chain=(mousemove $(window_point "$1" "$2") sleep 0.1 mousedown 1 sleep 0.1)
    for i in $(seq 1 $drag_steps); do
      x=$(($1 + ($3 - $1) * i / drag_steps)) y=$(($2 + ($4 - $2) * i / drag_steps))
      chain+=(mousemove $(window_point "$x" "$y") sleep 0.08)
    done
    xdotool "${chain[@]}" sleep 0.1 mouseup 1
    sleep 0.1
  fi
}

# A press and release that stays where the pointer is: in the replay, BUTTON pressed for a
# tenth of a second; in the window, the xdotool words DOWN, a hold of HOLD seconds, and UP.
gesture() {
  local button=$1 hold=$2 down=$3 up=$4
  if [ $play_mode = replay ]; then
    emit "press $button" "wait 100" "release $button" "wait 1000"
  elif [ $play_mode = web ]; then
    web_gesture "$down" "$hold" "$up"
  else
    alive
    # shellcheck disable=SC2086  # DOWN and UP are several words each
    xdotool $down sleep "$hold" $up
    sleep 0.1
  fi
}

# The right button alone: leaves a tool.
right_click() { gesture right 0.1 "mousedown 3" "mouseup 3"; }
# Undo in a tool: both buttons, pressed and let go together.
both_click() { gesture both 0.3 "mousedown 1 mousedown 3" "mouseup 1 mouseup 3"; }
# Undo by the middle button alone.
middle_click() { gesture middle 0.3 "mousedown 2" "mouseup 2"; }
# Undo by Ctrl+Z held down, which the window reads as the middle button.
ctrl_z_undo() { gesture middle 0.3 "keydown ctrl+z" "keyup ctrl+z"; }

# Typed letters, as real key presses one after the other.
type_text() {
  if [ $play_mode = replay ]; then
    emit "key $1" "wait 500"
  elif [ $play_mode = web ]; then
    web type "$1"
    sleep 0.2
  else
    alive
    xdotool type --delay 100 "$1"
    sleep 0.2
  fi
}

# One named key: Enter or Backspace.
press_key() {
  if [ $play_mode = replay ]; then
    emit "key <$1>" "wait 500"
  elif [ $play_mode = web ]; then
    web key "$1"
    sleep 0.2
  else
    alive
    case $1 in
      Enter) xdotool key Return ;;
      Backspace) xdotool key BackSpace ;;
      *) fail "press_key knows no $1" ;;
    esac
    sleep 0.2
  fi
}

# MS milliseconds in both runs, for what shows nothing when it ends (a command's beeps).
pause() {
  if [ $play_mode = replay ]; then
    emit "wait $1"
  else
    sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"
  fi
}

# moment NAME [--arrow] [--skip X Y W H]...: the replay's shot NAME.png, and the window showing
# it; --arrow: with the pointer's arrow where the pointer is, that is, the pointer shown again.
moment() {
  local name=$1
  shift
  if [ $play_mode = replay ]; then
    emit "shot $name.png"
  else
    moment_again "$name" "$@"
  fi
}

# The window showing a shot already taken at an earlier moment; the replay takes none.
moment_again() {
  local name=$1 options=()
  shift
  [ $play_mode = replay ] && return 0
  if [ "${1:-}" = --arrow ]; then
    options=(--arrow "$pointer_x" "$pointer_y")
    shift
  fi
  if [ $play_mode = web ]; then
    await_page "$replayed/$name.png" "${options[@]}" "$@"
  else
    await_screen "$replayed/$name.png" "${options[@]}" "$@"
  fi
}

# Plays the scenario function SCENARIO through quortel-replay in $replayed (which holds the
# intro pictures), then sets up the real run: $replay_script is written afresh.
replay_scenario() {
  replay_script=$replayed/script.txt
  : >"$replay_script"
  play_mode=replay
  "$1"
  (cd "$replayed" && "$replay" "${replay_settings[@]}" script.txt >replay.out 2>&1) ||
    { cat "$replayed/replay.out"; fail "quortel-replay could not run the scenario"; }
  play_mode=real
}

# The scenario scripts' common start: the work folder (copied to $QUORTEL_E2E_KEEP at exit when
# that is set), the clean-up of the program and the display at exit, `fail`, and the folders
# $replayed and $real, each with the intro pictures. Needs paint, replay, draw, compare and
# pictures set.
setup_scenario() {
  # The runs change folder: the programs are named by full paths.
  paint=$(realpath "$paint") replay=$(realpath "$replay") draw=$(realpath "$draw")
  compare=$(realpath "$compare") pictures=$(realpath -m "$pictures")
  work=$(mktemp -d "${TMPDIR:-/tmp}/quortel-e2e-$1-XXXXXX")
  replayed=$work/replayed real=$work/real
  xvfb_pid= app_pid=
  trap cleanup_scenario EXIT
  mkdir -p "$replayed" "$real"
  copy_intro_pictures "$replayed"
  cp "$replayed"/*.ART "$real/"
}

cleanup_scenario() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ -n "${QUORTEL_E2E_KEEP:-}" ]; then
    mkdir -p "$QUORTEL_E2E_KEEP" && cp -r "$work"/. "$QUORTEL_E2E_KEEP"/
  fi
  rm -rf "$work"
}

fail() {
  echo "FAILED: $*"
  [ -s "$real/app.err" ] && sed 's/^/  program: /' "$real/app.err"
  exit 1
}

# Starts the program in $real, with ARGUMENTs, and waits for its window.
start_real_run() {
  cd "$real" || exit 1
  start_display
  start_program "$real" "$@"
}

# Waits for the program to end after QUIT; fails unless it ends with status 0.
await_exit() {
  local status
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after QUIT"
  wait "$app_pid"
  status=$?
  app_pid=
  [ $status = 0 ] || fail "the program ended with status $status after QUIT"
}

# Sends SIGNAL to the program and waits for it to end; fails unless it ends with status 0.
await_end_by_signal() {
  local status
  kill -"$1" "$app_pid"
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end on SIG$1"
  wait "$app_pid"
  status=$?
  app_pid=
  [ $status = 0 ] || fail "SIG$1 ended the program with status $status"
}
