# Sourced by the end-to-end scripts: what they need installed, a private X display (and a
# window manager on it), the program in its window and the window's geometry, the window point
# over a picture pixel, and waiting for a screen. The caller defines `fail`, `work` and `paint`
# (and `pictures` and `draw` for the intro pictures, `compare` for a screen), and ends the
# processes in app_pid and xvfb_pid when it exits.

# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing, or any TOOL named.
# Usage: require_display_tools [TOOL]...
require_display_tools() {
  for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (Debian: xvfb, xdotool, imagemagick)"
      exit 77
    fi
  done
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
  done
}

# Copies the intro pictures from $pictures into DIR; where $pictures has none, draws
# one-colour stand-ins with $draw.
copy_intro_pictures() {
  if ls "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART >/dev/null 2>&1; then
    cp "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART "$1"/
  else
    local art
    for art in MORVIX:13 QUORTEL:10; do
      printf 'ChooseScreenPages 0 0\nDrawLine 0 0 320 200 %s filled\n' "${art#*:}" >"$1/intro.txt"
      "$draw" --planes "$1/${art%:*}.ART" "$1/intro.txt" || fail "cannot draw a stand-in intro picture"
    done
    rm "$1/intro.txt"
  fi
}

# The screen is $screen_size (1280x1024) unless the caller sets another.
start_display() {
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x1024}x24" -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
  export DISPLAY=:$(cat "$work/display")
  export SDL_AUDIODRIVER=dummy
  # The program keeps an unsaved picture for its next start: each run its own, never the
  # user's.
  export XDG_STATE_HOME=$work/state
  # SDL and X keep a little memory to the end of the process: not the program's leaks.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0
}

# Starts WINDOW_MANAGER (openbox) on the display and waits until it is up; sets wm_pid.
start_window_manager() {
  "$1" --startup "touch $work/wm-up" >"$work/wm.out" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do [ -e "$work/wm-up" ] && break; sleep 0.1; done
  [ -e "$work/wm-up" ] || fail "$1 did not start: $(cat "$work/wm.out")"
}

# The window's inside on the screen, as the X server has it: sets X, Y, WIDTH and HEIGHT.
# (Under a window manager that adds a frame, xdotool's figures are off by the frame.)
read_geometry() {
  local info
  info=$(xwininfo -id "$window") || fail "the window is gone"
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# Waits up to 5 s for the window's inside to become GEOMETRY ("X Y WIDTH HEIGHT").
await_geometry() {
  for _ in $(seq 50); do
    read_geometry
    [ "$X $Y $WIDTH $HEIGHT" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window is $WIDTH x $HEIGHT at $X,$Y, not $1 (x y width height)"
}

# Starts the program in the current folder, its output in OUTPUT_DIR/app.out and app.err, and
# sets window, X, Y, WIDTH and HEIGHT. Usage: start_program OUTPUT_DIR [ARGUMENT]...
start_program() {
  "$paint" "${@:2}" >"$1/app.out" 2>"$1/app.err" &
  app_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quortel Paint$' | head -n 1)
  [ -n "$window" ] || fail "no window appeared"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  echo "window $window at $X,$Y, $WIDTH x $HEIGHT"
}

# The 4:3 picture in the window, letterboxed: sets PICTURE_LEFT, _TOP, _WIDTH and _HEIGHT
# (window pixels) from WIDTH and HEIGHT, as the program places it.
picture_rect() {
  PICTURE_WIDTH=$((HEIGHT * 4 / 3 < WIDTH ? HEIGHT * 4 / 3 : WIDTH))
  PICTURE_HEIGHT=$((WIDTH * 3 / 4 < HEIGHT ? WIDTH * 3 / 4 : HEIGHT))
  PICTURE_LEFT=$(((WIDTH - PICTURE_WIDTH) / 2)) PICTURE_TOP=$(((HEIGHT - PICTURE_HEIGHT) / 2))
}

# The screen point over the centre of picture pixel (px, py).
window_x() { picture_rect; echo $((X + PICTURE_LEFT + (2 * $1 + 1) * PICTURE_WIDTH / 640)); }
window_y() { picture_rect; echo $((Y + PICTURE_TOP + (2 * $1 + 1) * PICTURE_HEIGHT / 400)); }

# The picture pixel under screen point (sx, sy): "x y", clamped to the picture's edges.
picture_point() {
  local x y
  picture_rect
  x=$(((2 * ($1 - X - PICTURE_LEFT) + 1) * 320 / (2 * PICTURE_WIDTH)))
  y=$(((2 * ($2 - Y - PICTURE_TOP) + 1) * 200 / (2 * PICTURE_HEIGHT)))
  x=$((x < 0 ? 0 : x > 319 ? 319 : x)) y=$((y < 0 ? 0 : y > 199 ? 199 : y))
  echo "$x $y"
}

# Waits until the window shows SHOT, a 320x200 shot of the picture (compare-screenshot's
# options after it), for up to $screen_timeout seconds (30). The caller defines `compare`.
# On a timeout the last screenshot is kept as NAME.seen.png beside the work files.
await_screen() {
  local shot=$1 start=$SECONDS
  shift
  while :; do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before the window showed ${shot##*/}"
    if import -window root "$work/screen.png" 2>/dev/null &&
       "$compare" "$work/screen.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$shot" "$@" \
         >"$work/compare.out" 2>&1; then
      return 0
    fi
    if [ $((SECONDS - start)) -ge "${screen_timeout:-30}" ]; then
      cat "$work/compare.out"
      cp "$work/screen.png" "$work/$(basename "$shot" .png).seen.png" 2>/dev/null
      fail "the window never showed ${shot##*/}"
    fi
    sleep 0.1
  done
}
