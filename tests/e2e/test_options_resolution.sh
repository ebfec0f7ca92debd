#!/usr/bin/env bash
# The options change the window: Full screen Off leaves full screen, and
# Resolution 1280x720 then gives a 1280 x 720 window, as the X server sees it.
source "$(dirname "$0")/menu.sh"
command -v xwininfo >/dev/null || fail "xwininfo is not installed"
start_at_main_menu

# Prints the window's width and height as the X server has them.
window_size() {
    xwininfo -id "$WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
[ "$(window_size)" = 1920x1080 ] || fail "the game did not start full screen: $(window_size)"

# Options is the second item of the main menu; Full screen the options'
# second row, whose choices are On and Off; Resolution the first row, whose
# first choice is 1280x720.
hold_key Down 0.2
hold_key Return 0.15
hold_key Down 0.2
hold_key Return 0.15
hold_key Right 0.2
hold_key Return 0.15
hold_key BackSpace 0.15
hold_key Up 0.2
hold_key Return 0.15
hold_key Return 0.15

size=
for _ in $(seq 1 25); do
    size=$(window_size)
    [ "$size" = 1280x720 ] && break
    sleep 0.2
done
[ "$size" = 1280x720 ] || fail "the window is $size after Full screen Off and 1280x720"

press_alt_f4 "$WINDOW"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
echo "ok"
