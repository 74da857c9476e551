# Sourced by the browser's end-to-end scripts after tests/e2e/real_window.sh and actions.sh:
# the web app in headless chromium through driver.mjs, waiting for the app to show a shot, and
# the actions only a touch screen or a tablet has. The caller sets replay, draw, compare,
# pictures and site (the built site's folder) and starts with setup_web_scenario, which gives
# work, fail and the clean-up.

web_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Exits 77 (skipped) when chromium, node, the driver's packages or the site are missing.
# QUORTEL_WEB_BROWSER=firefox runs the scenario in firefox-esr instead of chromium.
require_web_tools() {
  local browser driver=playwright-core
  if [ "${QUORTEL_WEB_BROWSER:-chromium}" = firefox ]; then
    browser=${QUORTEL_FIREFOX:-/usr/bin/firefox-esr} driver=puppeteer-core
  else
    browser=${QUORTEL_CHROMIUM:-/usr/bin/chromium}
  fi
  [ -x "$browser" ] ||
    { echo "SKIPPED: no browser at $browser (Debian: chromium, firefox-esr)"; exit 77; }
  command -v node >/dev/null || { echo "SKIPPED: node is not installed"; exit 77; }
  [ -d "$web_dir/node_modules/$driver" ] ||
    { echo "SKIPPED: no $driver (npm ci in tests/web)"; exit 77; }
  [ -f "$site/index.html" ] || { echo "SKIPPED: no web site in $site (scripts/build web)"; exit 77; }
}

# The scenario scripts' common start (setup_scenario) for the web app, skipped (77) where it
# cannot run. No window program here: the replay stands in where one is named.
setup_web_scenario() {
  require_web_tools
  paint=$replay site=$(realpath "$site")
  setup_scenario "web-$1"
}

# Starts the driver with its options (--viewport, --storage, --profile) and opens the web app;
# the driver is app_pid, so the scenario's clean-up ends it, and it ends chromium.
start_web_run() {
  cd "$real" || exit 1
  mkfifo "$work/web.in" "$work/web.out"
  node "$web_dir/driver.mjs" --site "$site" "$@" <"$work/web.in" >"$work/web.out" \
    2>"$work/driver.err" &
  app_pid=$!
  exec 7>"$work/web.in" 8<"$work/web.out"
  play_mode=web
  web open
}

# One action for the driver; its answer is in web_reply. Fails on an error.
web() {
  kill -0 "$app_pid" 2>/dev/null || fail "the web app's driver ended: $(tail -n 5 "$work/driver.err")"
  printf '%s\n' "$*" >&7
  IFS= read -r -t 60 web_reply <&8 || fail "the web app's driver did not answer: $(tail -n 5 "$work/driver.err")"
  case $web_reply in
    ok) web_reply= ;;
    ok\ *) web_reply=${web_reply#ok } ;;
    *) fail "the web app: $web_reply" ;;
  esac
}

# Waits until the web app shows SHOT (compare-screenshot's options after it) for up to
# $screen_timeout seconds (30); the picture is read back from a screenshot of the tab by the
# centre of each picture pixel's block in the canvas. On a timeout the last screenshot is
# kept as NAME.seen.png beside the work files.
await_page() {
  local shot=$1 start=$SECONDS box
  shift
  while :; do
    web shot "$work/screen.png"
    box=$web_reply
    # shellcheck disable=SC2086  # the box is four numbers
    if "$compare" "$work/screen.png" $box "$shot" "$@" >"$work/compare.out" 2>&1; then
      return 0
    fi
    if [ $((SECONDS - start)) -ge "${screen_timeout:-30}" ]; then
      cat "$work/compare.out"
      cp "$work/screen.png" "$work/$(basename "$shot" .png).seen.png"
      fail "the web app never showed ${shot##*/}"
    fi
    sleep 0.1
  done
}

# A gesture's xdotool words DOWN, then UP HOLD seconds later, done in the web app.
web_gesture() {
  local words i action buttons
  read -ra words <<<"$1 hold $3"
  for ((i = 0; i < ${#words[@]}; ++i)); do
    case ${words[i]} in
      hold) sleep "$2" ;;
      mousedown|mouseup)
        action=${words[i]#mouse} buttons=(- left middle right)
        web "$action" "${buttons[${words[++i]}]}" ;;
      keydown)  # ctrl+z: Control first down and last up
        web keydown Control
        web keydown z
        ((++i)) ;;
      keyup)
        web keyup z
        web keyup Control
        ((++i)) ;;
    esac
  done
  sleep 0.1
}

# Fingers. In the replay one finger is the left button and two are both.

# In the web app: fingers put down on the picture pixels X Y [X Y] (touch's words), held HOLD
# seconds, lifted.
fingers() {
  local hold=$1
  shift
  [ $play_mode = web ] || fail "the window has no touch screen"
  web touch "$@"
  sleep "$hold"
  web touch
  sleep 0.1
}

# In the web app: ACTION (move or touch) at the drag_steps points from (x0, y0) to (x1, y1),
# 80 ms apart, as a drag goes.
web_steps() {
  local i
  for i in $(seq 1 $drag_steps); do
    web "$1" $(($2 + ($4 - $2) * i / drag_steps)) $(($3 + ($5 - $3) * i / drag_steps))
    sleep 0.08
  done
}

# A finger on (x, y) for a tenth of a second; REPLAY_WAIT ms then pass in the replay (900).
finger_tap() {
  pointer_x=$1 pointer_y=$2
  if [ $play_mode = replay ]; then click "$@"; else fingers 0.1 "$1" "$2"; fi
}

# A finger drawn from (x0, y0) to (x1, y1) in ten steps, lifted at the end; it rests HOLD
# seconds (0.1) where it landed before it moves. Usage: finger_drag X0 Y0 X1 Y1 [HOLD]
finger_drag() {
  pointer_x=$3 pointer_y=$4
  if [ $play_mode = replay ]; then
    drag "${@:1:4}"
    return
  fi
  [ $play_mode = web ] || fail "the window has no touch screen"
  web touch "$1" "$2"
  sleep "${5:-0.1}"
  web_steps touch "${@:1:4}"
  sleep 0.1
  web touch
  sleep 0.1
}

# Two fingers put down together at (x, y) and (x2, y2), the second GAP ms after the first (0:
# at once), held, lifted together: undo. Usage: two_finger_tap X Y X2 Y2 [GAP]
two_finger_tap() {
  if [ $play_mode = replay ]; then
    emit "press both" "wait 100" "release both" "wait 1000"
  else
    fingers 0.3 "+${5:-0}" "${@:1:4}"
  fi
}

# The right button by the finger's button beside the picture: leaves a tool.
right_button_tap() {
  if [ $play_mode = replay ]; then
    right_click
    return
  fi
  [ $play_mode = web ] || fail "the window has no right button beside the picture"
  web tap right-button
  sleep 0.1
}

# TEXT typed on a tablet: its keyboard raised by the keyboard button beside the picture; the
# replay types it as keys.
tablet_type() {
  if [ $play_mode = replay ]; then
    type_text "$1"
    return
  fi
  [ $play_mode = web ] || fail "the window has no on-screen keyboard"
  web tap keyboard-button
  sleep 0.2
  web insert "$1"
  sleep 0.2
}

# What the SAVE scenarios save: from the intro, a filled box in a colour of the palette, and
# the name NAME typed into the name field.
box=(60 50 200 140)
# A box drawn in the fourth colour and named NAME, with no screens compared on the way, for
# scenarios that have no replay to compare with.
draw_plain_box_named() {
  click "${PALETTE_4[@]}" 500
  click "${FILLED_RECTANGLE[@]}"
  pause 1500
  drag 60 50 200 140
  right_click
  click "${NAME_FIELD[@]}"
  type_text "$1"
  press_key Enter
}

draw_box_named() {
  leave_intro
  moment main --arrow
  click "${PALETTE_4[@]}" 500
  click "${FILLED_RECTANGLE[@]}"
  moment box_canvas
  drag "${box[@]}"
  moment drawn
  right_click
  click "${NAME_FIELD[@]}"
  moment naming --skip 8 24 144 8  # the name typed under a blinking block
  type_text "$1"
  press_key Enter
}

# The files the web app keeps in IndexedDB, written into DIR.
stored_files() { web files "$1"; echo "stored in the web app: $web_reply"; }
