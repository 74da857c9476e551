#!/usr/bin/env bash
# The Debian package as scripts/package leaves it: lintian finds no errors; unpacked into a
# scratch root it holds exactly what cmake --install of the same build installed (and Debian's
# docs), the manual pages among them; its AppStream data and menu entry validate; with its
# picture type in a scratch mime database a saved picture is known by name and by its first
# bytes, and other files are not; the thumbnailer run as its entry says gives quortel-export's
# PNG, and previews the intro pictures too.
#
#   package.sh PACKAGE_DIR     (the folder scripts/package printed)
set -uo pipefail

out=$(realpath -- "$1")
fail() { echo "FAILED: $*"; exit 1; }
deb=$(ls "$out"/quortel-paint_*_*.deb 2>/dev/null | grep -v dbgsym | head -n 1)
[ -n "$deb" ] || fail "no package in $out"
manifest=$out/source/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)/install_manifest.txt
[ -f "$manifest" ] || fail "no install manifest at $manifest"

work=$(mktemp -d "${TMPDIR:-/tmp}/quortel-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- lintian: warnings are listed, errors fail ----------------------------------------------
lintian --fail-on error "$deb" >"$work/lintian.out" 2>&1 || { cat "$work/lintian.out"; fail "lintian reports errors"; }
sed 's/^/lintian: /' "$work/lintian.out"

# --- the unpacked files against the install manifest -----------------------------------------
root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x $deb"
(cd "$root" && find . ! -type d | sed 's|^\.||' | grep -v '^/usr/share/doc/quortel-paint/' | sort) \
  >"$work/packaged"
# The manual pages as Debian packages them, compressed.
sed 's|^\(/usr/share/man/.*\)$|\1.gz|' "$manifest" | sort >"$work/installed"
diff -u "$work/installed" "$work/packaged" || fail "the package's files differ from the install manifest"
[ -s "$work/installed" ] || fail "the install manifest is empty"
for doc in copyright changelog.gz NEWS.md.gz README.md.gz; do
  [ -f "$root/usr/share/doc/quortel-paint/$doc" ] || fail "no /usr/share/doc/quortel-paint/$doc"
done
echo "the package holds the $(wc -l <"$work/installed") installed files"
for page in quortel quortel-export quortel-import quortel-thumbnail; do
  [ -f "$root/usr/share/man/man1/$page.1.gz" ] || fail "no manual page $page(1)"
done

# --- the metadata ------------------------------------------------------------------------------
share=$root/usr/share
appstreamcli validate --no-net --explain "$share/metainfo/io.github.quortel.Paint.metainfo.xml" ||
  fail "appstreamcli refuses the metainfo"
desktop-file-validate "$share/applications/io.github.quortel.Paint.desktop" ||
  fail "desktop-file-validate refuses the menu entry"
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" "$share/metainfo/io.github.quortel.Paint.metainfo.xml" ||
  fail "the metainfo's release is not the package's version $version"

# --- the picture type --------------------------------------------------------------------------
export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_DATA_HOME/mime/packages" "$work/pictures"
cp "$share/mime/packages/quortel-paint.xml" "$XDG_DATA_HOME/mime/packages/"
update-mime-database "$XDG_DATA_HOME/mime" || fail "update-mime-database"
cd "$work/pictures" || exit 1
# A picture written as SAVE writes it, from the README's drawing.
"$root/usr/bin/quortel-import" "$out/source/docs/drawing.png" ROSE || fail "quortel-import cannot write a picture"
xdg_mime() { xdg-mime query filetype "$1" 2>/dev/null; }
gio_type() { gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/^ *standard::content-type: //p'; }
cp ROSE0.GRA renamed.bin
cp ROSE2.GRA rose2.gra
printf 'not a picture' >NOTES0.GRA
head -c 7 /dev/zero >ZERO.bin
# Every plane file by name, over shared-mime-info's Graphite *.gra, and by its header. A
# lower-case copy only as gio has it: xdg-mime's File::MimeInfo fallback tries the *.gra
# extension before any other glob.
checks=("xdg_mime ROSE0.GRA" "xdg_mime ROSE3.GRA" "xdg_mime renamed.bin")
command -v gio >/dev/null && checks+=("gio_type ROSE1.GRA" "gio_type rose2.gra" "gio_type renamed.bin")
for check in "${checks[@]}"; do
  set -- $check
  [ "$("$1" "$2")" = image/x-quortel-paint ] || fail "$1 calls $2 '$("$1" "$2")'"
done
[ "$(xdg_mime ZERO.bin)" != image/x-quortel-paint ] || fail "seven zero bytes are taken for a picture"
echo "a saved picture is image/x-quortel-paint by each file's name and by its header"

# --- the thumbnailer as its entry runs it -------------------------------------------------------
entry=$share/thumbnailers/quortel-paint.thumbnailer
grep -qx 'MimeType=image/x-quortel-paint;' "$entry" || fail "the thumbnailer entry names another type"
command=$(sed -n 's/^Exec=//p' "$entry")
# Runs the entry's command for SIZE INPUT OUTPUT, its fields filled in as a file manager does.
thumbnail() {
  local word args=()
  set -f
  for word in $command; do
    case $word in
      %s) args+=("$1") ;;
      %i) args+=("$2") ;;
      %o) args+=("$3") ;;
      *) args+=("$word") ;;
    esac
  done
  set +f
  PATH=$root/usr/bin:$PATH "${args[@]}"
}
thumbnail 640 "$work/pictures/ROSE0.GRA" "$work/thumb.png" || fail "the thumbnailer failed: $command"
"$root/usr/bin/quortel-export" --scale 2 ROSE "$work/export.png" || fail "quortel-export"
cmp "$work/thumb.png" "$work/export.png" || fail "the thumbnail differs from quortel-export --scale 2"
# An intro picture, which lies in the child's folder and has the type by its header.
intro=$share/quortel-paint/pictures/MORVIX0.ART
[ "$(xdg_mime "$intro")" = image/x-quortel-paint ] || fail "xdg-mime calls MORVIX0.ART '$(xdg_mime "$intro")'"
thumbnail 256 "$intro" "$work/intro.png" || fail "the thumbnailer refuses an intro picture"
rm ROSE3.GRA
thumbnail 640 "$work/pictures/ROSE0.GRA" "$work/none.png" 2>/dev/null
status=$?
[ $status = 1 ] || fail "the thumbnailer of an incomplete set ended with $status, not 1"
[ ! -e "$work/none.png" ] || fail "the thumbnailer wrote a preview of an incomplete set"
echo "PASSED"
