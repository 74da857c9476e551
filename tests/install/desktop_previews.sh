#!/usr/bin/env bash
# Previews as the desktops get them. A picture written by quortel-import (a SAVE in the window
# writes through the same code, checked by the window's own test) is found by GNOME's own
# thumbnail factory in both sizes for each of its four files, mode 600, with the pixels of
# the thumbnailer's preview (which is quortel-export's drawing, fitted). The
# thumbnailer run in bubblewrap with the binds GNOME gives it (the one file clicked, under a
# name of GNOME's) says why it cannot and writes nothing; given the whole folder it works. Xfce's
# tumbler, where installed, runs the thumbnailer by its entry and caches the same preview.
#
#   desktop_previews.sh IMPORT THUMBNAIL
#
# Exits 77 (skipped) when bubblewrap, ImageMagick or gnome-desktop's introspection data is
# missing.
set -uo pipefail

import=$(realpath "$1") thumbnail=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
fail() { echo "FAILED: $*"; exit 1; }
for tool in bwrap convert compare /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quortel-previews-XXXXXX")
trap 'rm -rf "$work"' EXIT
pictures="$work/Ann's pictures #1"
mkdir -p "$pictures"
export XDG_CACHE_HOME=$work/cache
convert -size 320x200 xc:white -fill red -draw 'circle 160,100 160,40' \
  -fill blue -draw 'rectangle 10,10 80,60' "$work/in.png" || fail "convert could not draw"
(cd "$pictures" && "$import" "$work/in.png" CAT) || fail "quortel-import failed"

# --- GNOME's factory finds each file's preview, and it is the thumbnailer's picture -----------
for size in normal large; do
  [ $size = normal ] && pixels=128 || pixels=256
  "$thumbnail" -s $pixels "$pictures/CAT0.GRA" "$work/expected-$size.png" ||
    fail "quortel-thumbnail -s $pixels failed"
  for k in 0 1 2 3; do
    found=$("$here/thumbnail_lookup.py" $size "$pictures/CAT$k.GRA")
    status=$?
    [ $status = 77 ] && { echo "skipped: $found"; exit 77; }
    [ $status = 0 ] || fail "$found"
    differ=$(compare -metric AE "$found" "$work/expected-$size.png" null: 2>&1)
    [ "$differ" = 0 ] || fail "the $size preview of CAT$k.GRA differs from quortel-thumbnail's in $differ pixels"
    [ "$(stat -c %a "$found")" = 600 ] || fail "$found is not mode 600"
  done
done
echo "GNOME's factory finds the normal and large previews of all four files"

# --- the thumbnailer in GNOME's sandbox -----------------------------------------------------
# As gnome-desktop 43 runs a thumbnailer: a fresh root with /usr read-only, no network, the
# output folder as /tmp and only the file clicked, under its own name.
sandbox() {
  local out=$1
  shift
  bwrap --ro-bind /usr /usr --ro-bind-try /etc/ld.so.cache /etc/ld.so.cache \
    --symlink usr/lib /lib --symlink usr/lib64 /lib64 --symlink usr/bin /bin \
    --symlink usr/sbin /sbin --proc /proc --dev /dev --chdir / --setenv GIO_USE_VFS local \
    --unshare-all --die-with-parent --bind "$out" /tmp \
    --ro-bind "$thumbnail" /quortel-thumbnail "$@"
}
sandboxed=$work/sandboxed
mkdir -p "$sandboxed"
sandbox "$sandboxed" --ro-bind "$pictures/CAT2.GRA" /tmp/gnome-desktop-file-to-thumbnail.GRA \
  /quortel-thumbnail -s 256 /tmp/gnome-desktop-file-to-thumbnail.GRA /tmp/out.png \
  >"$work/sandbox.out" 2>&1
status=$?
grep -q 'Creating new namespace failed\|bwrap:' "$work/sandbox.out" &&
  { echo "skipped: bubblewrap cannot make its sandbox here: $(cat "$work/sandbox.out")"; exit 77; }
[ $status = 1 ] || fail "the sandboxed thumbnailer exited $status: $(cat "$work/sandbox.out")"
grep -q "not named as a picture's file: a picture is read from its four files" "$work/sandbox.out" ||
  fail "the sandboxed thumbnailer said: $(cat "$work/sandbox.out")"
# bwrap leaves the bound file's mount point there, as in GNOME's own folder.
left=$(ls -A "$sandboxed" | grep -vx gnome-desktop-file-to-thumbnail.GRA)
[ -z "$left" ] || fail "the sandboxed thumbnailer left $left"
echo "in GNOME's sandbox the thumbnailer says: $(cat "$work/sandbox.out")"

# With the picture's folder bound, as an unsandboxed file manager sees it, it works.
sandbox "$sandboxed" --ro-bind "$pictures" /pictures \
  /quortel-thumbnail -s 256 /pictures/CAT2.GRA /tmp/out.png ||
  fail "the thumbnailer given the whole folder failed"
[ "$(compare -metric AE "$sandboxed/out.png" "$work/expected-large.png" null: 2>&1)" = 0 ] ||
  fail "the thumbnailer's preview in the sandbox differs"

# --- Xfce's tumbler runs the thumbnailer as its entry says ----------------------------------
# A copy of the picture elsewhere has no cached preview yet: tumblerd, on a bus of its own,
# runs the thumbnailer entry (pointed at this build) and caches what it wrote.
tumblerd=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)/tumbler-1/tumblerd
if [ -x "$tumblerd" ] && command -v dbus-run-session >/dev/null && command -v gdbus >/dev/null; then
  mkdir -p "$work/data/thumbnailers" "$work/copy"
  sed "s|quortel-thumbnail|$thumbnail|" "$here/../../packaging/quortel-paint.thumbnailer" \
    >"$work/data/thumbnailers/quortel-paint.thumbnailer"
  cp "$pictures"/CAT?.GRA "$work/copy/"
  export XDG_CACHE_HOME=$work/tumbler-cache XDG_DATA_DIRS=$work/data:/usr/share
  uri=$(/usr/bin/python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' \
    "$work/copy/CAT1.GRA")
  TUMBLERD=$tumblerd URI=$uri timeout 60 dbus-run-session -- bash -c '
    "$TUMBLERD" >/dev/null 2>&1 &
    for _ in $(seq 50); do
      gdbus call --session --dest org.freedesktop.thumbnails.Thumbnailer1 \
        --object-path /org/freedesktop/thumbnails/Thumbnailer1 \
        --method org.freedesktop.thumbnails.Thumbnailer1.Queue "[\"$URI\"]" \
        "[\"image/x-quortel-paint\"]" normal foreground 0 >/dev/null 2>&1 && break
      sleep 0.2
    done
    for _ in $(seq 50); do
      [ -n "$(ls -A "$XDG_CACHE_HOME/thumbnails/normal" 2>/dev/null)" ] && break
      sleep 0.2
    done
    kill %1' 2>/dev/null
  found=$("$here/thumbnail_lookup.py" normal "$work/copy/CAT1.GRA") ||
    fail "tumbler left no preview of the copy: $found"
  [ "$(compare -metric AE "$found" "$work/expected-normal.png" null: 2>&1)" = 0 ] ||
    fail "tumbler's preview differs from quortel-thumbnail's"
  echo "Xfce's tumbler made the preview with the thumbnailer"
else
  echo "tumbler not checked: tumblerd, dbus-run-session or gdbus is missing"
fi
echo "PASSED: cached previews for GNOME, the thumbnailer in its sandbox and under tumbler"
