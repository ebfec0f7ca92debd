#!/usr/bin/env bash
# The shipped front end: the splash gives way to the main menu, whose
# highlight stands behind Start; Down moves it one item and Up back. Return
# on Start fades to the controls screen, Return there to the tutorial, where
# Escape pauses and shows the pause menu's highlight on Resume. Main menu
# there opens the return dialog on No; Right to Yes and Return fade back to
# the main menu.
source "$(dirname "$0")/menu.sh"
command -v import >/dev/null || fail "imagemagick's import is not installed"
start_at_main_menu

# Items 8 x 1.5 a step of 1.75 apart: Start at y 2 (row 420), Options at
# y 0.25 (row 525).
shot menu
expect_highlight_at menu 420 "the main menu's highlight is not behind Start"
hold_key Down 0.2
shot down
expect_highlight_at down 525 "Down did not move the highlight to Options"
hold_key Up 0.2
shot up
expect_highlight_at up 420 "Up did not move the highlight back to Start"

hold_key Return 0.15
wait_for_destroyed StartGame 10 || fail "Start did not lead away from the main menu"
sleep 1
shot controls
expect_no_highlight controls "the controls screen still shows the menu"
hold_key Return 0.15
wait_for_destroyed PressA 10 || fail "Return did not lead away from the controls screen"
sleep 2

shot level
expect_no_highlight level "the tutorial shows a menu before any pause"
hold_key Escape 0.15
sleep 0.5
# Six items from y 4.375: Resume on row 277.
shot paused
expect_highlight_at paused 277 "Escape did not show the pause menu on Resume"

# Main menu is the fifth item: four down from Resume.
hold_key Down 0.8
hold_key Return 0.15
hold_key Right 0.2
hold_key Return 0.15
wait_for_destroyed MaskScript 10 || fail "Yes in the return dialog did not leave the tutorial"
sleep 1.5

press_alt_f4 "$WINDOW"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
grep -q '"StartGame"' "$SCRATCH/HiJson" || fail "the level at the end is not the main menu"
grep -q '"MaskScript"' "$SCRATCH/HiJson" && fail "the level at the end is still the tutorial"
echo "ok"
