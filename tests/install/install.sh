#!/usr/bin/env bash
# cmake --install as a family gets it, and the launcher as the menu starts it: staged under
# DESTDIR every file lies where menus and icon themes look and the desktop entry names the
# final path; installed under a prefix with a space and a "$" in it, the desktop entry's
# command (run by gio, as the menus do) gives a fresh user "Quortel Paint" in their pictures
# folder with the intro pictures, and the program's window comes up running there; the
# pictures folder follows user-dirs.dirs; a second run brings back damaged or missing intro
# pictures and leaves a saved picture as it was.
#
#   install.sh CMAKE BUILD_DIR DRAW
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
set -uo pipefail

cmake=$1 build=$2 draw=$3

. "$(dirname "$0")/../e2e/real_window.sh"
require_display_tools

work=$(mktemp -d "${TMPDIR:-/tmp}/quortel install-XXXXXX")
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
  [ -s "$work/app.err" ] && sed 's/^/  program: /' "$work/app.err"
  exit 1
}
intro_names=(MORVIX0.ART MORVIX1.ART MORVIX2.ART MORVIX3.ART
             QUORTEL0.ART QUORTEL1.ART QUORTEL2.ART QUORTEL3.ART)

# The Exec line of an installed desktop entry.
desktop=share/applications/io.github.quortel.Paint.desktop
exec_line() { grep '^Exec=' "$1/$desktop"; }

# --- Staged under DESTDIR, as a package build does -----------------------------------------
stage=$work/stage/opt/quortel
DESTDIR=$work/stage "$cmake" --install "$build" --prefix /opt/quortel >"$work/install.out" 2>&1 ||
  fail "cmake --install with DESTDIR: $(cat "$work/install.out")"
for file in bin/quortel libexec/quortel-paint/quortel-paint "$desktop" \
            "${intro_names[@]/#/share/quortel-paint/pictures/}"; do
  [ -f "$stage/$file" ] || fail "$file is not installed"
done
[ -x "$stage/bin/quortel" ] || fail "the launcher is not executable"
[ "$(exec_line "$stage")" = 'Exec="/opt/quortel/bin/quortel" %f' ] ||
  fail "the desktop entry should start /opt/quortel/bin/quortel: $(exec_line "$stage")"
grep -qx 'Categories=Graphics;Education;KidsGame;' "$stage/$desktop" ||
  fail "the desktop entry's categories are not Graphics;Education;KidsGame;"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/$desktop" ||
    fail "desktop-file-validate refuses the desktop entry"
else
  echo "desktop-file-validate is not installed (Debian: desktop-file-utils): entry not validated"
fi

# The icon at each size: square, see-through around the palette, solid in it, and the bigger
# ones the 64-pixel drawing scaled up pixel for pixel.
icons=$stage/share/icons/hicolor
for size in 64 128 256; do
  icon=$icons/${size}x$size/apps/quortel-paint.png
  [ -f "$icon" ] || fail "no ${size}x$size icon"
  s=$((size / 64))
  shape=$(convert "$icon" -format "%w %h %[fx:p{0,0}.a] %[fx:p{$((31 * s)),$((37 * s))}.a]" info:)
  [ "$shape" = "$size $size 0 1" ] ||
    fail "the ${size}x$size icon is not square with a see-through corner and a solid middle: $shape"
  convert "$icons/64x64/apps/quortel-paint.png" -scale $((100 * s))% "$work/scaled.png"
  difference=$(compare -metric AE "$work/scaled.png" "$icon" null: 2>&1)
  [ "$difference" = 0 ] || fail "the ${size}x$size icon differs from the 64x64 one scaled: $difference"
done

# --- Into a prefix with a space and a "$" ----------------------------------------------------
prefix="$work/odd \$prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.out" 2>&1 ||
  fail "cmake --install --prefix: $(cat "$work/install.out")"
[ "$(exec_line "$prefix")" = "Exec=\"$work/odd \\\\\$prefix/bin/quortel\" %f" ] ||
  fail "the desktop entry's command is not the launcher's quoted path: $(exec_line "$prefix")"

start_display
unset XDG_CONFIG_HOME
export HOME="$work/home dir"
mkdir -p "$HOME"

# Waits for the window of the program that the launcher started, checks it runs in FOLDER and
# that the folder holds the installed intro pictures, then ends it.
check_run() {
  local folder=$1 cwd name
  app_pid=$(xdotool getwindowpid "$window")
  [ -n "$app_pid" ] || fail "the window names no process"
  cwd=$(readlink "/proc/$app_pid/cwd")
  [ "$cwd" = "$folder" ] || fail "the program runs in '$cwd', not in '$folder'"
  for name in "${intro_names[@]}"; do
    cmp -s "$prefix/share/quortel-paint/pictures/$name" "$folder/$name" ||
      fail "$folder/$name is not the installed intro picture"
  done
  kill "$app_pid"
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
  wait "$app_pid" 2>/dev/null
  app_pid=
  echo "ran in $folder"
}
# The launcher started directly, as from a shell.
run_launcher() {
  paint=$prefix/bin/quortel
  start_program "$work"
  check_run "$1"
}

# A fresh user, as the menu starts the program; without pictures settings the folder goes
# into ~/Pictures.
if command -v gio >/dev/null; then
  gio launch "$prefix/$desktop" >"$work/app.out" 2>"$work/app.err" ||
    fail "gio cannot start the desktop entry"
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quortel Paint$' | head -n 1)
  [ -n "$window" ] || fail "no window appeared from the desktop entry"
  check_run "$HOME/Pictures/Quortel Paint"
else
  echo "gio is not installed (Debian: libglib2.0-bin): the launcher is started directly"
  run_launcher "$HOME/Pictures/Quortel Paint"
fi

# The pictures folder that user-dirs.dirs names: its escapes undone, the last line winning,
# comments and other folders passed over; in a settings folder with a space, which the shell
# snippets of xdg-user-dir cannot read.
export XDG_CONFIG_HOME="$work/config dir"
mkdir -p "$XDG_CONFIG_HOME"
cat >"$XDG_CONFIG_HOME/user-dirs.dirs" <<'EOF'
# XDG_PICTURES_DIR="$HOME/Commented"
XDG_DESKTOP_DIR="$HOME/Desktop"
XDG_PICTURES_DIR="$HOME/Overridden"
XDG_PICTURES_DIR="$HOME/Kid's \"best\" \$art"
EOF
art="$HOME/Kid's \"best\" \$art/Quortel Paint"
run_launcher "$art"
printf 'XDG_PICTURES_DIR="%s"\n' "$work/shared pictures" >"$XDG_CONFIG_HOME/user-dirs.dirs"
run_launcher "$work/shared pictures/Quortel Paint"

# --- The second run in the same folder ------------------------------------------------------
printf 'ChooseScreenPages 0 0\nDrawLine 10 10 100 80 12 filled\n' >"$work/rose.txt"
"$draw" --planes "$art/ROSE" "$work/rose.txt" || fail "cannot draw a saved picture"
mkdir "$work/saved"
cp -p "$art"/ROSE?.GRA "$work/saved/"
touch -d '2001-02-03 04:05' "$art"/ROSE?.GRA
rm "$art/MORVIX1.ART"
head -c 100 "$prefix/share/quortel-paint/pictures/QUORTEL2.ART" >"$art/QUORTEL2.ART"
cat >"$XDG_CONFIG_HOME/user-dirs.dirs" <<'EOF'
XDG_PICTURES_DIR="$HOME/Kid's \"best\" \$art"
EOF
run_launcher "$art"
for k in 0 1 2 3; do
  cmp -s "$work/saved/ROSE$k.GRA" "$art/ROSE$k.GRA" || fail "ROSE$k.GRA was changed"
  [ "$(date -r "$art/ROSE$k.GRA" +%Y)" = 2001 ] || fail "ROSE$k.GRA was written again"
done
echo "PASSED"
