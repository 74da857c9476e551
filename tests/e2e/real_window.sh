# Sourced by the end-to-end scripts: what they need installed, a private X display, the
# program in its window, and the window point over a picture pixel. The caller defines
# `fail`, `work` and `paint`, and ends the processes in app_pid and xvfb_pid when it exits.

# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
require_display_tools() {
  for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (Debian: xvfb, xdotool, imagemagick)"
      exit 77
    fi
  done
}

start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
  export DISPLAY=:$(cat "$work/display")
  export SDL_AUDIODRIVER=dummy
  # SDL and X keep a little memory to the end of the process: not the program's leaks.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0
}

# Starts the program in the current folder, its output in OUTPUT_DIR/app.out and app.err, and
# sets window, X, Y, WIDTH and HEIGHT.
start_program() {
  "$paint" >"$1/app.out" 2>"$1/app.err" &
  app_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quortel Paint$' | head -n 1)
  [ -n "$window" ] || fail "no window appeared"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  echo "window $window at $X,$Y, $WIDTH x $HEIGHT"
}

# The window point over the centre of picture pixel (px, py).
window_x() { echo $((X + (2 * $1 + 1) * WIDTH / 640)); }
window_y() { echo $((Y + (2 * $1 + 1) * HEIGHT / 400)); }
