#!/bin/bash
# A class's pictures folder shared by several children and a teacher, each a real user id on
# this machine: what one user leaves in the folder never makes another's program replace,
# remove or refuse anything, nor wait. Each row of the table below sets a folder up, runs the
# programs as the users it names (quortel-replay clicking SAVE and LOAD, the previews) and
# checks the folder and the beeps. Needs root, to make the users; they are removed after.
# Usage: shared_folder.sh REPLAY EXPORT THUMBNAIL PICTURES_DIR
set -u
replay=$(realpath "$1") export=$(realpath "$2") thumbnail=$(realpath "$3") pictures=$4

if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: runs the programs as several users, so needs root"
  exit 77
fi
for tool in setpriv setsid useradd userdel groupadd groupdel flock od timeout; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
ls "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART >/dev/null 2>&1 ||
  { echo "SKIPPED: no intro pictures in $pictures"; exit 77; }
# shellcheck source=/dev/null
. "${QUORTEL_E2E_CONTROLS:-$(dirname "$replay")/tests/e2e/controls.sh}" ||
  { echo "FAILED: no controls file: build the tests first"; exit 1; }

class=quortel-test-class
teacher=quortel-test-t child_a=quortel-test-a child_b=quortel-test-b
made_users=() made_group=
holders=()
work=$(mktemp -d)
cleanup() {
  local pid
  for pid in "${holders[@]}"; do kill -- "-$pid" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${QUORTEL_KEEP:-}" ] || rm -rf "$work"
  for user in "${made_users[@]}"; do userdel "$user" 2>/dev/null; done
  [ -n "$made_group" ] && groupdel "$class" 2>/dev/null
}
trap cleanup EXIT
chmod 755 "$work"
mkdir -m 755 "$work/logs"
mkdir -m 1777 "$work/out"

if ! getent group "$class" >/dev/null; then
  groupadd "$class" || { echo "FAILED: cannot add group $class"; exit 1; }
  made_group=1
fi
for user in "$teacher" "$child_a" "$child_b"; do
  if ! id "$user" >/dev/null 2>&1; then
    useradd -M -N -g "$class" -s /usr/sbin/nologin "$user" || { echo "FAILED: cannot add $user"; exit 1; }
    made_users+=("$user")
  fi
done

# --- Scripts -------------------------------------------------------------------------------
# Past the intro; then SAVE or LOAD clicked and a name typed.
intro=$'move 316 196\nwait 8500\nkey <Enter>\nwait 3000\n'
command_script() {  # FILE X Y NAME
  printf '%smove %s %s\npress left\nwait 100\nrelease left\nwait 900\nkey %s<Enter>\nwait 2000\n' \
    "$intro" "$2" "$3" "$4" >"$work/$1"
}
printf '%s' "$intro" >"$work/start.txt"
command_script save_cat.txt "${SAVE[@]}" CAT
command_script load_cat.txt "${LOAD[@]}" CAT
command_script save_victim.txt "${SAVE[@]}" VICTIM

# --- Running as a user ----------------------------------------------------------------------
# Runs a command as USER in DIR with UMASK, at most 20 s. Usage: as USER DIR UMASK COMMAND...
as() {
  local user=$1 dir=$2 mask=$3
  shift 3
  # shellcheck disable=SC2016 # the inner shell expands them
  (cd "$dir" && HOME="$work" timeout -k 2 20 setpriv --reuid="$user" --regid="$class" \
    --init-groups -- sh -c 'umask "$0"; exec "$@"' "$mask" "$@")
}
# Runs SCRIPT in quortel-replay as USER in DIR; $beeps is then the number of file-error beeps
# (each a 1500 Hz tone then a 1000 Hz one; -1 when it wrote no sound log), $ran its status (124
# when it had to be stopped). Each user writes the logs in a folder of its own.
beeps=0 ran=0 runs=0
play() {  # USER DIR SCRIPT [UMASK]
  local log="$work/logs/$1/$((++runs)).log"
  [ -d "$work/logs/$1" ] || install -d -m 700 -o "$1" "$work/logs/$1"
  as "$1" "$2" "${4:-022}" "$replay" --sound-log "$log" "$work/$3" >"$log.out" 2>&1
  ran=$?
  beeps=-1
  [ -f "$log" ] && beeps=$(grep -c ' 1500 33 sound$' "$log")
  [ $ran = 0 ] || problem+="${problem:+; }$1 ran $3: $(head -c 300 "$log.out")"
}
uid() { id -u "$1"; }
# USER holds a lock on FILE in DIR until the end, in a process group of its own.
hold() {  # USER DIR FILE
  (cd "$2" && exec setsid setpriv --reuid="$1" --regid="$class" --init-groups -- \
    flock -x "$3" sleep 600) &
  holders+=($!)
}

# A folder for a row: OWNER, MODE and group; the intro pictures in it, the owner's.
folder() {  # NAME OWNER MODE [GROUP]
  local dir="$work/$1"
  mkdir "$dir" && cp "$pictures"/MORVIX?.ART "$pictures"/QUORTEL?.ART "$dir"/ &&
    chown -R "$2:${4:-$class}" "$dir" && chmod "$3" "$dir"
  echo "$dir"
}

# A commit record as the program's previous version wrote it, put in place by hand: a first
# line, the count, each temporary and target ended by NUL, then an FNV-1a checksum line.
plant_record() {  # USER FILE TEMPORARY TARGET [TEMPORARY TARGET]...
  local user=$1 file=$2 hash=$((0xcbf29ce484222325)) byte name
  shift 2
  {
    printf 'QUORTEL FILE SET 1\n%d\n' $(($# / 2))
    for name in "$@"; do printf '%s\0' "$name"; done
  } >"$work/record"
  for byte in $(od -An -v -tu1 "$work/record"); do hash=$(((hash ^ byte) * 0x100000001b3)); done
  printf '%016x\n' "$hash" >>"$work/record"
  as "$user" "$work" 022 cp "$work/record" "$file"
}
# A file of USER's with TEXT in it.
# shellcheck disable=SC2016 # the inner shell expands them
plant() { as "$1" "$work" 022 sh -c 'printf "%s" "$1" >"$0"' "$2" "$3"; }

# What is in a folder: every name with its owner, inode and checksum.
snapshot() {
  (cd "$1" && find . -mindepth 1 -printf '%P %u %i ' -exec sh -c \
    'if [ -f "$0" ] && [ ! -L "$0" ]; then md5sum <"$0"; else echo -; fi' {} \; | sort)
}

# What went wrong in the row being run, or nothing.
problem=
check() {  # WHAT CONDITION...
  local what=$1
  shift
  "$@" || problem+="${problem:+; }$what"
}
same() { [ "$1" = "$2" ]; }

# --- The rows ------------------------------------------------------------------------------
# A child's record in the teacher's sticky folder names the teacher's notes and picture; the
# teacher's start must replace neither, nor remove what the child left.
row_teacher_planted() {
  local dir
  dir=$(folder teacher "$teacher" 1777)
  play "$teacher" "$dir" save_cat.txt
  plant "$teacher" "$dir/notes.txt" "lesson plan"
  plant "$child_a" "$dir/.notes.txt.0123456789abcdef" "replaced"
  as "$child_a" "$dir" 022 cp MORVIX0.ART .CAT0.GRA.0123456789abcdef
  plant_record "$child_a" "$dir/.EVIL0.GRA.commit" .notes.txt.0123456789abcdef notes.txt \
    .CAT0.GRA.0123456789abcdef CAT0.GRA
  local before
  before=$(snapshot "$dir")
  play "$teacher" "$dir" start.txt
  check "the teacher's start ended with $ran" same "$ran" 0
  check "the teacher's start changed the folder" same "$(snapshot "$dir")" "$before"
}

# The same under root, in a share of root's.
row_root_planted() {
  local dir
  dir=$(folder root_share root 1777)
  plant root "$dir/notes.txt" "root's notes"
  plant "$child_a" "$dir/.notes.txt.fedcba9876543210" "replaced"
  plant_record "$child_a" "$dir/.X0.GRA.commit" .notes.txt.fedcba9876543210 notes.txt
  local before
  before=$(snapshot "$dir")
  play root "$dir" start.txt
  check "root's start ended with $ran" same "$ran" 0
  check "root's start changed the folder" same "$(snapshot "$dir")" "$before"
}

# A child's picture DOG whose record names the teacher's CAT: the teacher's file manager
# previewing DOG, and the teacher exporting it, must not change the folder at all.
row_preview_planted() {
  local dir k
  dir=$(folder preview "$teacher" 1777)
  play "$teacher" "$dir" save_cat.txt
  for k in 0 1 2 3; do as "$child_a" "$dir" 022 cp "QUORTEL$k.ART" "DOG$k.GRA"; done
  as "$child_a" "$dir" 022 cp MORVIX0.ART .CAT0.GRA.00000000000000aa
  plant_record "$child_a" "$dir/.DOG0.GRA.commit" .CAT0.GRA.00000000000000aa CAT0.GRA
  local before
  before=$(snapshot "$dir")
  as "$teacher" "$dir" 022 "$thumbnail" -s 128 "$dir/DOG0.GRA" "$work/out/dog-thumb.png" \
    >"$work/logs/thumbnail.out" 2>&1
  check "the thumbnail failed" same "$?" 0
  as "$teacher" "$dir" 022 "$export" DOG "$work/out/dog.png" >"$work/logs/export.out" 2>&1
  check "the export failed" same "$?" 0
  check "the previews changed the folder" same "$(snapshot "$dir")" "$before"
}

# Root's sticky share: another child's 2-byte file at the record name of A's picture VICTIM,
# which A must still save, leaving the file alone.
row_sticky_stray_record() {
  local dir
  dir=$(folder sticky_share root 1777)
  plant "$child_b" "$dir/.VICTIM0.GRA.commit" "xx"
  play "$child_a" "$dir" save_victim.txt
  check "A's SAVE of VICTIM ended with $ran" same "$ran" 0
  check "A's SAVE of VICTIM beeped" same "$beeps" 0
  check "A's VICTIM was not saved" same "$(find "$dir" -name 'VICTIM?.GRA' -user "$child_a" | wc -l)" 4
  check "B's file was changed" same "$(cat "$dir/.VICTIM0.GRA.commit")" xx
  check "A left hidden files" same "$(find "$dir" -name '.*' -user "$child_a" | wc -l)" 0
}

# In one's own folder a directory at the record name of CAT.
row_own_record_directory() {
  local dir
  dir=$(folder own "$child_a" 700)
  as "$child_a" "$dir" 022 mkdir .CAT0.GRA.commit
  play "$child_a" "$dir" save_cat.txt
  check "the SAVE of CAT beeped" same "$beeps" 0
  check "CAT was not saved" same "$(find "$dir" -name 'CAT?.GRA' | wc -l)" 4
}

# The usual class share: root's, the class's group, setgid and sticky; two children of the
# class save CAT, umask 002. The second one's SAVE over the first one's picture is refused
# whole (two beeps, nothing left), and the first child's LOAD and SAVE of CAT still work.
row_group_share_same_name() {
  local dir before
  dir=$(folder class_share root 3777 "$class")
  play "$child_b" "$dir" save_cat.txt 002
  check "B's first SAVE beeped" same "$beeps" 0
  before=$(snapshot "$dir")
  play "$child_a" "$dir" save_cat.txt 002
  check "A's SAVE over B's CAT gave $beeps beeps" same "$beeps" 1
  check "A's SAVE changed the folder" same "$(snapshot "$dir")" "$before"
  play "$child_b" "$dir" load_cat.txt 002
  check "B's LOAD of CAT beeped" same "$beeps" 0
  play "$child_b" "$dir" save_cat.txt 002
  check "B's second SAVE of CAT beeped" same "$beeps" 0
}

# Another child holds a lock on the share and on a file at A's lock name: A's start, SAVE
# and preview go on at once. A lock A's own other program keeps is waited for at most 2 s:
# SAVE then beeps, LOAD still loads.
row_lock_held() {
  local dir own lock start took
  dir=$(folder lock_share root 1777)
  plant "$child_b" "$dir/.quortel-lock.$(uid "$child_a")" ""
  as "$child_b" "$dir" 022 chmod 666 ".quortel-lock.$(uid "$child_a")"
  hold "$child_b" "$dir" .
  hold "$child_b" "$dir" ".quortel-lock.$(uid "$child_a")"
  # Until both are held.
  for _ in $(seq 50); do
    flock -n -x "$dir" true || flock -n -x "$dir/.quortel-lock.$(uid "$child_a")" true || break
    sleep 0.1
  done
  play "$child_a" "$dir" save_cat.txt
  check "A's SAVE under B's locks ended with $ran" same "$ran" 0
  check "A's SAVE under B's locks beeped" same "$beeps" 0
  as "$child_a" "$dir" 022 "$thumbnail" -s 128 "$dir/CAT0.GRA" "$work/out/cat-thumb.png" \
    >"$work/logs/lock-thumbnail.out" 2>&1
  check "A's preview under B's locks ended with $?" same "$?" 0

  own=$(folder lock_own "$child_a" 700)
  play "$child_a" "$own" save_cat.txt
  hold "$child_a" "$own" ".quortel-lock.$(uid "$child_a")"
  lock="$own/.quortel-lock.$(uid "$child_a")"
  until [ -e "$lock" ] && ! flock -n -x "$lock" true; do sleep 0.1; done
  start=$(date +%s)
  play "$child_a" "$own" load_cat.txt
  check "A's LOAD beside a lock of A's own beeped" same "$beeps" 0
  play "$child_a" "$own" save_cat.txt
  check "A's SAVE beside a lock of A's own gave $beeps beeps" same "$beeps" 1
  took=$(($(date +%s) - start))
  check "A's LOAD and SAVE waited ${took}s" [ "$took" -le 12 ]
}

rows=(teacher_planted root_planted preview_planted sticky_stray_record own_record_directory
      group_share_same_name lock_held)
failed=0
for row in "${rows[@]}"; do
  problem=
  "row_$row"
  if [ -n "$problem" ]; then
    echo "FAILED: $row: $problem"
    failed=1
  else
    echo "passed: $row"
  fi
done
[ $failed = 0 ] || exit 1
echo "PASSED: a shared folder, ${#rows[@]} cases"
