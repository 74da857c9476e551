#!/usr/bin/env bash
# Two tabs of the web app in one browser, as a family has the app open twice.
#   saves: tab A SAVEs AAA, tab B BBB, tab A CCC; each tab then LOADs all three without a
#          reload, and the browser's storage holds all three.
#   unsaved: each tab leaves a picture unsaved (A's first, then B's); B closed, a new tab gets
#          B's, the newest no open tab holds; A closed, the next new tab gets A's.
# Pictures are told apart by the "Download PNG" file of each, taken where it was made.
#
#   tabs.sh REPLAY DRAW COMPARE PICTURES SITE saves|unsaved
#
# Exits 77 (skipped) when chromium, the driver's packages or the site are missing. Set
# QUORTEL_E2E_KEEP=DIR to keep the shots, screenshots and files there.
set -uo pipefail

replay=$1 draw=$2 compare=$3 pictures=$4 site=$5 mode=$6

. "$(dirname "$0")/../e2e/real_window.sh"
. "$(dirname "$0")/../e2e/actions.sh"
. "$(dirname "$0")/page.sh"
setup_web_scenario "tabs-$mode"

# The main screen after the intro, as every new tab shows it.
to_main() {
  leave_intro
  moment main --arrow
}
replay_scenario to_main
play_mode=web

# A filled box from X0 Y0 to X1 Y1 and the name NAME typed; a tool taken up and put down
# settles it, so the unsaved picture is kept with its name.
box_named() {
  click "${PALETTE_4[@]}" 500
  click "${FILLED_RECTANGLE[@]}"
  pause 1500
  drag "$2" "$3" "$4" "$5"
  right_click
  click "${NAME_FIELD[@]}"
  clear_name
  type_text "$1"
  press_key Enter
  click "${FILLED_RECTANGLE[@]}"
  right_click
  pause 1500
}

# The name being typed, whatever the field held, rubbed out.
clear_name() {
  local i
  for i in 1 2 3 4 5 6 7; do press_key Backspace; done
}

save() {
  click "${SAVE[@]}"
  pause 2500
}

# LOAD of the name in the name field.
load() {
  click "${NAME_FIELD[@]}"
  clear_name
  type_text "$1"
  press_key Enter
  click "${LOAD[@]}"
}

# Waits up to 20 s for the tab's picture to be the one in FILE.png, named as FILE.
await_picture() {
  local start=$SECONDS
  while :; do
    web download "$work/now.png"
    [ "$web_reply" = "$1.png" ] && cmp -s "$work/now.png" "$work/$1.png" && return 0
    if [ $((SECONDS - start)) -ge 20 ]; then
      local shown=$web_reply
      web shot "$work/$tab-$1.seen.png"
      fail "tab $tab does not show $1 (it shows $shown)"
    fi
    sleep 0.5
  done
}

in_tab() {
  tab=$1
  web tab "$1"
}

# The intro left in the tab in use, a new one.
to_main_again() {
  leave_intro
  moment_again main --arrow
}

start_web_run
tab=main
to_main_again
if [ "$mode" = saves ]; then
  in_tab second
  to_main_again
  in_tab main
  box_named AAA 20 20 100 80
  save
  web download "$work/AAA.png"
  # The first SAVE asks the browser to keep the pictures, and the answer is told.
  web text notice
  [[ $web_reply = *"This browser"* ]] || fail "nobody is told whether the pictures are kept: $web_reply"
  in_tab second
  box_named BBB 120 40 220 120
  save
  web download "$work/BBB.png"
  in_tab main
  box_named CCC 200 100 300 180
  save
  web download "$work/CCC.png"
  for tab in main second; do
    in_tab $tab
    for name in AAA BBB CCC; do
      load $name
      await_picture $name
    done
  done
  mkdir -p "$work/stored"
  stored_files "$work/stored"
  for name in AAA BBB CCC; do
    for k in 0 1 2 3; do
      [ -f "$work/stored/$name$k.GRA" ] || fail "the browser's storage lost $name$k.GRA"
    done
  done
  echo "PASSED: three SAVEs from two tabs, each LOADed in both, all kept"
else
  box_named CAT 20 20 100 80
  web download "$work/CAT.png"
  in_tab second
  to_main_again
  box_named DOG 120 40 220 120
  web download "$work/DOG.png"
  in_tab main
  web close-tab second
  for next in third:DOG:main fourth:CAT:third; do
    IFS=: read -r new expected closing <<<"$next"
    in_tab "$new"
    leave_intro
    await_picture "$expected"
    web close-tab "$closing"
  done
  echo "PASSED: two tabs' unsaved pictures both kept, the newest unclaimed one first"
fi
