#!/usr/bin/env bash
# cmake --install as a family gets it, and the launcher as the menu starts it: staged under
# DESTDIR every file lies where menus and icon themes look and the desktop entry names the
# final path, quoted only where it must be; installed under a prefix with a space and a "$" in
# it, the desktop entry's command (run by gio, as the menus do) gives a fresh user "Quortel
# Paint" in their pictures folder with the intro pictures, and the program's window comes up
# running there; under a plain prefix whose caches scripts/refresh-desktop brought up to date,
# xdg-open on a desktop it cannot tell opens a picture in the installed program; the
# pictures folder follows user-dirs.dirs, read as text and never run; a second run brings back
# damaged or missing intro pictures and leaves a saved picture as it was; links, pipes and
# folders planted in the pictures folder are replaced without being followed or read; a wrong
# command line starts nothing, and the folder the settings give is the one prepared.
#
#   install.sh CMAKE BUILD_DIR DRAW
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
set -uo pipefail

cmake=$1 build=$2 draw=$3

. "$(dirname "$0")/../e2e/real_window.sh"
require_display_tools

work=$(mktemp -d "${TMPDIR:-/tmp}/quortel install-XXXXXX")
plain_config=$(mktemp -d "${TMPDIR:-/tmp}/quortel-settings.XXXXXX")
# xdg-open's fallback splits the desktop entry's command at spaces, whatever the quoting.
plain_prefix=$(mktemp -d "${TMPDIR:-/tmp}/quortel-prefix.XXXXXX")
xvfb_pid= app_pid= opener_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$opener_pid" ] && kill "$opener_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work" "$plain_config" "$plain_prefix"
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
            "${intro_names[@]/#/share/quortel-paint/pictures/}" \
            share/man/man1/quortel.1 share/man/man1/quortel-export.1 share/man/man1/quortel-import.1 \
            share/man/man1/quortel-thumbnail.1; do
  [ -f "$stage/$file" ] || fail "$file is not installed"
done
[ -x "$stage/bin/quortel" ] || fail "the launcher is not executable"
[ "$(exec_line "$stage")" = 'Exec=/opt/quortel/bin/quortel %f' ] ||
  fail "the desktop entry should start /opt/quortel/bin/quortel: $(exec_line "$stage")"
grep -qx 'Categories=Graphics;2DGraphics;RasterGraphics;' "$stage/$desktop" ||
  fail "the desktop entry's categories are not Graphics;2DGraphics;RasterGraphics;"
if command -v desktop-file-validate >/dev/null; then
  # Not even a hint.
  validated=$(desktop-file-validate "$stage/$desktop" 2>&1) ||
    fail "desktop-file-validate refuses the desktop entry: $validated"
  [ -z "$validated" ] || fail "desktop-file-validate: $validated"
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
# No school's settings from this machine's /etc/xdg.
export XDG_CONFIG_DIRS="$work/xdg"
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
# The launcher started directly, as from a shell, under a timeout: one stuck on a file in the
# folder must not outlive the test.
launch_quortel() { timeout 40 "$prefix/bin/quortel" "$@"; }
# Usage: run_launcher FOLDER [ARGUMENT]...
run_launcher() {
  paint=launch_quortel
  start_program "$work" "${@:2}"
  check_run "$1"
}
# A picture opened on start is opened after the intro, which Return passes: waits until the
# program in app_pid runs in FOLDER, the picture's. Usage: await_picture_folder FOLDER WHO
await_picture_folder() {
  for _ in $(seq 40); do
    [ "$(readlink "/proc/$app_pid/cwd")" = "$1" ] && return
    xdotool key Return
    sleep 0.5
  done
  fail "$2: the program runs in $(readlink "/proc/$app_pid/cwd")"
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

# --- A picture opened by xdg-open on a desktop it cannot tell --------------------------------
# The picture type and the menu entry for it are known once refresh-desktop has brought the
# prefix's caches up to date (the prefix the only data folder, so nothing else installed
# here counts). Then xdg-open, run with nothing that names a desktop (no session bus either),
# reads the menu entry itself and must start the installed program with the picture.
if command -v xdg-open >/dev/null && command -v gio >/dev/null; then
  "$cmake" --install "$build" --prefix "$plain_prefix" >"$work/install.out" 2>&1 ||
    fail "cmake --install --prefix $plain_prefix: $(cat "$work/install.out")"
  [ "$(exec_line "$plain_prefix")" = "Exec=$plain_prefix/bin/quortel %f" ] ||
    fail "a plain prefix: the desktop entry's command is quoted: $(exec_line "$plain_prefix")"
  mkdir -p "$work/data home" "$work/runtime" "$work/opened pictures"
  chmod 700 "$work/runtime"
  printf 'ChooseScreenPages 0 0\nDrawLine 10 10 100 80 12 filled\n' >"$work/rose.txt"
  "$draw" --planes "$work/opened pictures/ROSE" "$work/rose.txt" >/dev/null ||
    fail "cannot draw a picture"
  picture="$work/opened pictures/ROSE2.GRA"
  no_desktop() {
    env -u XDG_CURRENT_DESKTOP -u XDG_SESSION_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
      -u GNOME_DESKTOP_SESSION_ID -u MATE_DESKTOP_SESSION_ID -u LXQT_SESSION_CONFIG -u DESKTOP \
      -u BROWSER DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" XDG_RUNTIME_DIR="$work/runtime" \
      XDG_DATA_HOME="$work/data home" XDG_DATA_DIRS="$plain_prefix/share" \
      XDG_UTILS_DEBUG_LEVEL=2 "$@"
  }
  file_type() { no_desktop xdg-mime query filetype "$picture" 2>/dev/null; }
  default_app() {
    no_desktop gio mime image/x-quortel-paint 2>/dev/null | sed -n 's/^Default application.*: //p'
  }
  [ "$(file_type)" != image/x-quortel-paint ] || fail "before the refresh the type is known"
  [ -z "$(default_app)" ] || fail "before the refresh gio names $(default_app) for the pictures"
  refreshed=$(no_desktop "$(dirname "$0")/../../scripts/refresh-desktop" "$plain_prefix/share" 2>&1) ||
    fail "refresh-desktop: $refreshed"
  echo "$refreshed"
  for what in "the MIME database in $plain_prefix/share/mime" \
              "the applications' MIME cache in $plain_prefix/share/applications"; do
    grep -qxF "Refreshed $what" <<<"$refreshed" || fail "refresh-desktop did not refresh $what"
  done
  [ "$(file_type)" = image/x-quortel-paint ] ||
    fail "after the refresh xdg-mime calls ROSE2.GRA '$(file_type)'"
  [ "$(default_app)" = io.github.quortel.Paint.desktop ] ||
    fail "after the refresh gio names '$(default_app)' for the pictures"
  no_desktop xdg-open "$picture" >"$work/app.out" 2>"$work/app.err" &
  opener_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quortel Paint$' | head -n 1)
  [ -n "$window" ] || fail "xdg-open started no window"
  grep -qx 'Selected DE generic' "$work/app.err" || fail "xdg-open told a desktop: $(head -n 3 "$work/app.err")"
  app_pid=$(xdotool getwindowpid "$window")
  [ "$(readlink "/proc/$app_pid/exe")" = "$plain_prefix/libexec/quortel-paint/quortel-paint" ] ||
    fail "xdg-open started $(readlink "/proc/$app_pid/exe"), not the installed program"
  opened=$(tr '\0' '\n' <"/proc/$app_pid/cmdline" | tail -n 1)
  [ "$opened" = "$picture" ] || fail "xdg-open handed the program '$opened', not $picture"
  await_picture_folder "$work/opened pictures" "opened by xdg-open"
  # A SIGTERM is a quit: the program ends well, and so does xdg-open, which waited for it.
  kill "$app_pid"
  app_pid=
  for _ in $(seq 100); do kill -0 "$opener_pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$opener_pid" 2>/dev/null && fail "xdg-open did not end with the program"
  wait "$opener_pid"
  status=$? opener_pid=
  [ "$status" = 0 ] || fail "xdg-open ended with status $status: $(grep -v '^Selected DE' "$work/app.err")"
  echo "xdg-open with no desktop told opened $picture in the installed program"
else
  echo "xdg-open or gio is not installed (Debian: xdg-utils, libglib2.0-bin): not tried"
fi

# --- No sound card ---------------------------------------------------------------------------
# ALSA's own complaints about a card that is not there stay out of the program's output.
if ! ls /dev/snd/controlC* >/dev/null 2>&1; then
  SDL_AUDIODRIVER=alsa run_launcher "$HOME/Pictures/Quortel Paint"
  ! grep -q '^ALSA lib' "$work/app.err" || fail "without a sound card ALSA says: $(cat "$work/app.err")"
  echo "without a sound card nothing from ALSA"
else
  echo "a sound card is here: the run without one is not tried"
fi

# --- The pictures folder that user-dirs.dirs names -----------------------------------------
# Read as text, never run: its escapes undone, the last line winning, comments and other
# folders passed over, and a command in it never run (the folder is then the literal value, or
# ~/Pictures when the value is neither "$HOME/..." nor absolute). In a settings folder with a
# space. Each case: the settings on stdin, the pictures folder expected.
export XDG_CONFIG_HOME="$work/config dir"
mkdir -p "$XDG_CONFIG_HOME"
cd "$work" || fail "cannot enter $work"
settings_case() {
  cat >"$XDG_CONFIG_HOME/user-dirs.dirs"
  run_launcher "$1/Quortel Paint"
  for ran in "$work/pwned" "$HOME/pwned"; do
    [ -e "$ran" ] && fail "a command in user-dirs.dirs was run: $ran exists"
  done
}
settings_case "$HOME/Kid's \"best\" \$art" <<'EOF'
# XDG_PICTURES_DIR="$HOME/Commented"
XDG_DESKTOP_DIR="$HOME/Desktop"
XDG_PICTURES_DIR="$HOME/Overridden"
XDG_PICTURES_DIR="$HOME/Kid's \"best\" \$art"
EOF
settings_case "$work/shared pictures" <<EOF
XDG_PICTURES_DIR="$work/shared pictures"
EOF
# Commands, in a settings folder without a space, which a program sourcing the file would reach.
export XDG_CONFIG_HOME=$plain_config
settings_case "$HOME/Pictures" <<'EOF'
XDG_PICTURES_DIR="$(touch "$HOME/pwned")"
EOF
settings_case "$HOME/Pictures" <<'EOF'
XDG_PICTURES_DIR="`touch pwned`"
EOF
settings_case "$HOME/Art" <<'EOF'
touch pwned
XDG_PICTURES_DIR="$HOME/Art"
EOF
settings_case "$HOME/Art \$(touch pwned)" <<'EOF'
XDG_PICTURES_DIR="$HOME/Art $(touch pwned)"
EOF
export XDG_CONFIG_HOME="$work/config dir"
art="$HOME/Kid's \"best\" \$art/Quortel Paint"

# --- "Quortel Paint" as a link ---------------------------------------------------------------
# The user's own link is followed (their pictures on another disk, say); one made by another
# user is refused before anything is written.
printf 'XDG_PICTURES_DIR="%s"\n' "$work/linked pictures" >"$XDG_CONFIG_HOME/user-dirs.dirs"
mkdir -p "$work/linked pictures" "$work/other disk"
ln -s "$work/other disk" "$work/linked pictures/Quortel Paint"
run_launcher "$work/other disk"
if [ "$(id -u)" = 0 ] && getent passwd nobody >/dev/null; then
  printf 'XDG_PICTURES_DIR="%s"\n' "$work/shared" >"$XDG_CONFIG_HOME/user-dirs.dirs"
  mkdir -p "$work/shared" "$work/theirs"
  ln -s "$work/theirs" "$work/shared/Quortel Paint"
  chown -h nobody "$work/shared/Quortel Paint"
  timeout 20 "$prefix/bin/quortel" >"$work/app.out" 2>"$work/app.err"
  status=$?
  [ "$status" = 1 ] || fail "a link made by another user: the launcher gave status $status, not 1"
  grep -q 'link made by another user' "$work/app.err" ||
    fail "a link made by another user: no message: $(cat "$work/app.err")"
  [ -z "$(ls -A "$work/theirs")" ] || fail "the launcher wrote through another user's link"
  echo "refused a link made by another user"
else
  echo "not root: a link made by another user is not tried"
fi

# --- Settings ----------------------------------------------------------------------------------
# A wrong command line is turned away before any folder is made; --savedir (relative to where
# the launcher was started) is made and given the intro pictures; a system file's locked
# savedir wins over the command line's, with a warning; options before a picture's file, which
# the program then opens from where the launcher was started.
printf 'XDG_PICTURES_DIR="%s"\n' "$work/untouched" >"$XDG_CONFIG_HOME/user-dirs.dirs"
# The messages name the command typed, quortel, not the program behind it.
timeout 20 "$prefix/bin/quortel" --fullscreen --colour >"$work/app.out" 2>"$work/app.err"
status=$?
[ "$status" = 2 ] || fail "an unknown option: the launcher gave status $status, not 2"
[ "$(cat "$work/app.err")" = "quortel: unknown option '--colour'
usage: quortel [OPTION]... [NAME0.GRA]" ] || fail "an unknown option: $(cat "$work/app.err")"
[ ! -s "$work/app.out" ] || fail "an unknown option: output: $(cat "$work/app.out")"
[ ! -e "$work/untouched" ] || fail "a wrong command line made the pictures folder"
help=$(timeout 20 "$prefix/bin/quortel" --help) || fail "quortel --help failed"
[ "${help%%$'\n'*}" = "usage: quortel [OPTION]... [NAME0.GRA]" ] || fail "quortel --help: $help"
[ ! -e "$work/untouched" ] || fail "--help made the pictures folder"
mkdir -p "$work/started here"
cd "$work/started here" || fail "cannot enter $work/started here"
run_launcher "$work/started here/class pictures" --savedir "class pictures"
cd "$work" || fail "cannot enter $work"
# A folder per child: %u is the login name, the folder made and prepared on first use.
run_launcher "$work/class/$(id -un)" --savedir "$work/class/%u"
mkdir -p "$XDG_CONFIG_DIRS/quortel-paint"
printf 'savedir = %s\nlock = savedir\n' "$work/locked class" >"$XDG_CONFIG_DIRS/quortel-paint/settings.conf"
run_launcher "$work/locked class" --savedir="$work/elsewhere"
[ ! -e "$work/elsewhere" ] || fail "a locked savedir was changed by the command line"
grep -q "option '--savedir' is locked by $XDG_CONFIG_DIRS/quortel-paint/settings.conf" "$work/app.err" ||
  fail "a locked savedir: no warning: $(cat "$work/app.err")"
mkdir -p "$work/started here/drawings"
printf 'ChooseScreenPages 0 0\nDrawLine 10 10 100 80 12 filled\n' >"$work/rose.txt"
"$draw" --planes "$work/started here/drawings/ROSE" "$work/rose.txt" >/dev/null ||
  fail "cannot draw a picture"
cd "$work/started here" || fail "cannot enter $work/started here"
paint=launch_quortel
start_program "$work" --nosound --windowed drawings/ROSE0.GRA
app_pid=$(xdotool getwindowpid "$window")
await_picture_folder "$work/started here/drawings" "options before the picture file"
kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=
cd "$work" || fail "cannot enter $work"
rm "$XDG_CONFIG_DIRS/quortel-paint/settings.conf"
echo "settings: a wrong option refused, --savedir, a folder per child, a locked savedir, options before a picture"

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

# --- Bad intro pictures ------------------------------------------------------------------------
# Whatever stands at an intro picture's name is never read unless a regular file, never written
# through, and gives way to a fresh copy; nothing outside the folder changes, a child's files in
# a folder there are moved aside, never lost, and no temporary is left. Each case: what is
# planted, and the intro picture it replaces.
outside="$work/outside home"
mkdir -p "$outside"
printf 'export PATH\n' >"$outside/.bashrc"
printf 'umask 022\n' >"$outside/.profile"
plant() {
  local target="$art/$2"
  rm -f "$target"
  case $1 in
    link-to-file) ln -s "$outside/.bashrc" "$target" ;;
    link-to-folder) ln -s "$outside" "$target" ;;
    dangling-link) ln -s "$outside/.made" "$target" ;;
    hard-link) ln "$outside/.profile" "$target" ;;
    fifo) mkfifo "$target" ;;
    empty-folder) mkdir "$target" ;;
    folder) mkdir "$target" && printf 'drawing\n' >"$target/SUN0.GRA" ;;
    damaged) head -c 1000 "$prefix/share/quortel-paint/pictures/$2" >"$target" ;;
    missing) ;;
  esac
}
outside_state() {
  (cd "$outside" && find . -printf '%p %y %m %l\n' | sort && find . -type f -exec md5sum {} + | sort)
}
cases=(link-to-file:MORVIX0.ART link-to-folder:MORVIX1.ART dangling-link:MORVIX2.ART
       hard-link:MORVIX3.ART fifo:QUORTEL0.ART empty-folder:QUORTEL1.ART folder:QUORTEL2.ART
       damaged:QUORTEL3.ART missing:MORVIX1.ART)
for row in "${cases[@]}"; do
  kind=${row%%:*} name=${row#*:}
  echo "planted: $kind at $name"
  plant "$kind" "$name" || fail "cannot plant $kind at $name"
  before=$(outside_state)
  run_launcher "$art"
  for intro_name in "${intro_names[@]}"; do
    [ -f "$art/$intro_name" ] && [ ! -L "$art/$intro_name" ] ||
      fail "$kind: $intro_name is not a regular file"
  done
  [ "$(stat -c %h "$art/$name")" = 1 ] || fail "$kind: $name still shares its data"
  [ "$(outside_state)" = "$before" ] || fail "$kind: the launcher changed files outside the folder"
  left=$(cd "$art" && find . -mindepth 1 -maxdepth 1 -name '.*' ! -name '.* (moved aside)')
  [ -z "$left" ] || fail "$kind: left behind: $left"
  [ "$kind" != folder ] || grep -q "moved aside" "$work/app.err" ||
    fail "$kind: the launcher did not say where the folder went"
done
aside="$art/.QUORTEL2.ART (moved aside)"
[ "$(cat "$aside/SUN0.GRA" 2>/dev/null)" = drawing ] || fail "the child's file in a folder was lost"
[ ! -e "$art/.QUORTEL1.ART (moved aside)" ] || fail "an empty folder was moved aside, not removed"
for k in 0 1 2 3; do
  cmp -s "$work/saved/ROSE$k.GRA" "$art/ROSE$k.GRA" || fail "ROSE$k.GRA was changed"
done
echo "PASSED"
