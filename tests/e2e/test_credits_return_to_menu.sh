#!/usr/bin/env bash
# Credits in the main menu fade to the credits screen; the picture rises by
# itself and, once past the top, fades back to the main menu, highlight on
# Start again.
source "$(dirname "$0")/menu.sh"
command -v import >/dev/null || fail "imagemagick's import is not installed"
start_at_main_menu
hold_key Down 0.6 # from Start (0.5) three items on: Credits
hold_key Return 0.15
wait_for_destroyed Credits 10 || fail "Credits did not lead away from the main menu"
grep -q '"StartGame"' "$SCRATCH/HiJson" || fail "the level Credits left was not the main menu"
wait_for_destroyed BackToMenuCred 25 || fail "the credits did not lead back within 25 s"
sleep 1.5
shot menu
expect_highlight_at menu 420 "the main menu is not back with Start highlighted"
press_alt_f4 "$WINDOW"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
echo "ok"
