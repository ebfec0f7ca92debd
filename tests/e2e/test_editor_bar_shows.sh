#!/usr/bin/env bash
# With --editor the program starts in edit mode under the editor's menu bar;
# "Tools" > "Console" opens the Console; "|>" starts a play-test, which hides
# the bar, and F1 (on release) comes back to editing with the snapshot kept;
# "Stop" removes it. Without --editor the bar never shows.
#
# The level is the splash without its fade (fixtures/StaticLogo.json), so the
# screen is black around the logo's plate. Places on a 1920 x 1080 screen, from
# a screenshot of the default layout (no imgui.ini in the scratch folder):
#   the bar: rows 0 to 18, whole width, background 36,36,36 (row 1 has no text)
#   "Tools": x 463 to 497, y 10; its item "Console" below it at 490, 37
#   "|>": x 511 to 531, y 10; "Stop": x 540 to 574, y 10
#   the Console: first placed at 10, 770, 640 x 300; its title bar rows 770
#   to 788 (41,74,122 while focused, 10,10,10 after a click elsewhere); its "Clear" button (34,68,108) at 30, 806;
#   its body (14,14,14, the window's background over black) at 400, 900
source "$(dirname "$0")/lib.sh"
command -v import >/dev/null || fail "imagemagick's import is not installed"

BAR=(
    "5,1|36,36,36|6|the bar's left end"
    "960,1|36,36,36|6|the bar's middle"
    "1915,1|36,36,36|6|the bar's right end"
)
NO_BAR=(
    "5,1|0,0,0|12|black where the bar's left end would be"
    "960,1|0,0,0|12|black where the bar's middle would be"
    "1915,1|0,0,0|12|black where the bar's right end would be"
)
CONSOLE=(
    "40,775|41,74,122/10,10,10|8|the Console's title bar"
    "300,779|41,74,122/10,10,10|8|the Console's title bar"
    "30,806|34,68,108|8|the Console's Clear button"
    "400,900|14,14,14|3|the Console's body"
    "1500,540|22,32,74|12|the logo's plate, drawn under the editor"
)
NO_CONSOLE=(
    "40,775|0,0,0|12|black where the Console's title bar would be"
    "30,806|0,0,0|12|black where the Console's button would be"
    "400,900|0,0,0|3|black where the Console's body would be"
    "1500,540|22,32,74|12|the logo's plate"
)

shot() {
    import -window root -depth 8 "$SCRATCH/shot.ppm" || fail "no screenshot"
}

# Every "x,y|r,g,b[/r,g,b]|tolerance|what" entry (any of the colours) of the
# arrays named as arguments holds in the last screenshot; else MISMATCH says
# which did not.
pixels_match() {
    local name ref
    local entries=()
    for name in "$@"; do
        ref="$name[@]"
        entries+=("${!ref}")
    done
    MISMATCH=$(python3 - "$SCRATCH/shot.ppm" "${entries[@]}" <<'PY'
import sys
with open(sys.argv[1], "rb") as f:
    data = f.read()
# binary PPM: "P6", width, height, maximum, then one whitespace byte
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    start = pos
    while not data[pos:pos + 1].isspace():
        pos += 1
    fields.append(data[start:pos])
width, maximum = int(fields[1]), int(fields[3])
pixels = data[pos + 1:]
if maximum > 255:  # two bytes a sample, most significant first
    pixels = bytes(pixels[i] for i in range(0, len(pixels), 2))
for entry in sys.argv[2:]:
    point, expected, tolerance, what = entry.split("|")
    x, y = (int(v) for v in point.split(","))
    actual = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
    near = lambda colour: all(abs(a - int(e)) <= int(tolerance) for a, e in zip(actual, colour.split(",")))
    if not any(near(colour) for colour in expected.split("/")):
        print(f"{what} at {point}: got {','.join(map(str, actual))}, expected about {expected}")
        break
PY
)
    [ -z "$MISMATCH" ]
}

# Takes screenshots until the arrays named as arguments all match, for up to
# 15 seconds (a loaded machine draws slowly).
wait_for_pixels() {
    local deadline=$((SECONDS + 15))
    while true; do
        shot
        pixels_match "$@" && return 0
        [ $SECONDS -ge $deadline ] && fail "$STAGE: $MISMATCH"
        sleep 0.3
    done
}

# A click as a person makes it: move, press, hold for a few frames, let go.
click() {
    xdotool mousemove "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep 0.3
    xdotool mousemove 1200 500 # off every item, so nothing shows hovered
    sleep 0.3
}

press_key() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
}

wait_for_file_state() { # present|absent path
    local deadline=$((SECONDS + 15))
    while [ $SECONDS -lt $deadline ]; do
        if [ "$1" = present ] && [ -f "$2" ]; then return 0; fi
        if [ "$1" = absent ] && [ ! -e "$2" ]; then return 0; fi
        sleep 0.2
    done
    fail "$2 is not $1"
}

make_scratch
cp "$(dirname "$0")/fixtures/StaticLogo.json" "$SCRATCH/Data/Levels/SarvoltLogo.json"
snapshot="$SCRATCH/Data/Levels/TempLevel.json"
start_xvfb

# --- without --editor: the game as usual, no bar, no Console ---------------
STAGE="without --editor"
start_game
window=$(wait_for_window 30)
sleep 2
wait_for_pixels NO_BAR NO_CONSOLE
sleep 1
shot
pixels_match NO_BAR || fail "without --editor: $MISMATCH"
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "without --editor: exit code $code, expected 0"
rm -f "$SCRATCH/exit"

# --- with --editor: the bar at once, the Console on request ----------------
STAGE="with --editor"
start_game --editor
window=$(wait_for_window 30)
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
wait_for_pixels BAR NO_CONSOLE
click 480 10 # "Tools"
click 490 37 # its "Console"
STAGE="the Console opened"
wait_for_pixels BAR CONSOLE

# --- "|>", then F1 ends the play-test; "Stop" removes the snapshot ---------
click 521 10 # "|>"
STAGE="playing"
wait_for_file_state present "$snapshot"
wait_for_pixels NO_BAR NO_CONSOLE
press_key F1
STAGE="after F1"
wait_for_pixels BAR CONSOLE
[ -f "$snapshot" ] || fail "F1 removed the play-test snapshot; only Stop does"
click 557 10 # "Stop"
STAGE="after Stop"
wait_for_file_state absent "$snapshot"
wait_for_pixels BAR CONSOLE

press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "with --editor: exit code $code, expected 0"
echo "ok"
