#!/usr/bin/env bash
# A cross-built program does what the native one does: each documentation script replayed by
# both gives the same frames, byte for byte, and the same sound log, and the cross build's intro
# pictures (drawn by its own quortel-draw in the emulator) are the native ones.
#
#   cross_replay.sh NATIVE_BUILD CROSS_BUILD
#
# The cross build's quortel-replay is started through its tests' emulator script.
set -uo pipefail

native=$(realpath "$1") cross=$(realpath "$2")
scripts=$(dirname "$(realpath "$0")")/../../docs/pictures
fail() { echo "FAILED: $*"; exit 1; }
[ -x "$cross/tests/emulated/quortel-replay" ] || fail "no $cross/tests/emulated/quortel-replay"
for picture in "$native"/pictures/*.ART; do
  cmp "$picture" "$cross/pictures/$(basename "$picture")" ||
    fail "the cross build's $(basename "$picture") differs"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quortel-cross-replay-XXXXXX")
trap 'rm -rf "$work"' EXIT
run() {  # BUILD_NAME REPLAY SCRIPT
  local dir=$work/$1-$(basename "$3" .replay)
  mkdir -p "$dir/frames"
  cp "$native"/pictures/*.ART "$dir/"
  (cd "$dir" && "$2" --sound-log sound.log --frames frames "$3" >/dev/null) ||
    fail "$1 quortel-replay $(basename "$3") failed"
}
pids=()
for script in "$scripts"/*.replay; do
  run native "$native/quortel-replay" "$script" &
  pids+=($!)
  run cross "$cross/tests/emulated/quortel-replay" "$script" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || exit 1; done
for script in "$scripts"/*.replay; do
  name=$(basename "$script" .replay)
  diff -r "$work/native-$name" "$work/cross-$name" >/dev/null ||
    fail "$name: the cross build's frames or sounds differ from the native build's"
  echo "$name: $(ls "$work/native-$name/frames" | wc -l) frames and the sound log the same"
done
echo "PASSED: the cross build replays as the native one"
