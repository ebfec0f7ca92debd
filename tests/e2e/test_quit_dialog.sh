#!/usr/bin/env bash
# The main menu's Quit opens its dialog on No: Return there closes it (the
# dialog's gold frame leaves the screenshot); Quit again, Right to Yes and
# Return end the game at once with status 255, writing nothing.
source "$(dirname "$0")/menu.sh"
command -v import >/dev/null || fail "imagemagick's import is not installed"
start_at_main_menu

GOLD=232,182,42
# The dialog, 12 x 5 at the centre: its frame's left edge on column 604.
FRAME=604,540

# Up from Start wraps to the last item, Quit (row 840).
hold_key Up 0.2
shot quit
expect_highlight_at quit 840 "Up from Start did not wrap to Quit"
near "$(pixel quit $FRAME)" "$GOLD" && fail "the quit dialog shows before Quit is confirmed"

hold_key Return 0.15
shot dialog
near "$(pixel dialog $FRAME)" "$GOLD" || fail "Return on Quit did not show the dialog"
hold_key Return 0.15
shot closed
near "$(pixel closed $FRAME)" "$GOLD" && fail "No did not close the dialog"
[ -f "$SCRATCH/exit" ] && fail "No ended the game"

hold_key Return 0.15
shot again
near "$(pixel again $FRAME)" "$GOLD" || fail "Quit did not open the dialog again"
hold_key Right 0.2
hold_key Return 0.15
code=$(wait_for_exit 10)
[ "$code" = 255 ] || fail "exit code $code after Yes, expected 255"
[ -f "$SCRATCH/Data/resourcefiles.json" ] && fail "Yes wrote Data/resourcefiles.json"
echo "ok"
