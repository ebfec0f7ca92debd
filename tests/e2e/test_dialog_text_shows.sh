#!/usr/bin/env bash
# Dialog text shows once the player walks into its box: the level (run as
# the splash) has the player at x -9, left of a dialog box at (2, 4) whose
# trigger box is 18 x 16 units (so it starts at x -7) and whose magenta text
# ("mOn" false) is silent until then. A screenshot of the place above the
# box shows no magenta; D is held until the player is inside, and a second
# screenshot shows the magenta text over the box. The shutdown's "HiJson"
# has the player inside the box and the text with "mOn" true.
source "$(dirname "$0")/player.sh"
LEVEL="$(dirname "$0")/fixtures/DialogBox.json"
command -v import >/dev/null || fail "imagemagick's import is not installed"
start_level

# The number of magenta pixels where the first line goes: the camera shows
# 32 x 18 units on the 1920 x 1080 screen (60 pixels a unit, the camera at
# the origin), and the text's base line at y 4 is pixel row 300, its first
# letter at x 2 pixel column 1080; the line is 7 units long and 0.8 high.
# The glyphs are magnified with linear filtering and blended by their
# coverage, so their edges fade to black: magenta of any brightness counts.
magenta_pixels() {
    local shot="$SCRATCH/text-$1.ppm"
    import -window root -crop "520x120+1040+220" -depth 8 "$shot" || fail "no screenshot"
    python3 - "$shot" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, start = [], 0
while len(fields) < 4:  # magic, width, height, maximum, each after white space
    while data[start:start + 1].isspace():
        start += 1
    end = start
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[start:end])
    start = end
pixels = data[start + 1:]
count = 0
for i in range(0, len(pixels) - 2, 3):
    r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
    count += r > 60 and b > 60 and abs(r - b) < 30 and g * 4 < min(r, b)
print(count)
PY
}

before=$(magenta_pixels before)
[ "$before" = 0 ] || fail "$before magenta pixels before the player came near"

# Walk right in short holds until the text shows, as a player would; a
# loaded machine may need more of them.
after=0
for _ in 1 2 3 4 5 6; do
    hold_key d 0.3
    sleep 0.5
    after=$(magenta_pixels after)
    [ "$after" -gt 0 ] && break
done
quit_game

echo "magenta pixels over the box: $before before, $after after"
[ "$after" -gt 200 ] || fail "the dialog text did not show over the box ($after magenta pixels)"
check_world '
box = [c for c in world["children"] if c[".name"].startswith("DialogBox")][0]
text = [c for c in box["comps"] if c[".type"] == "TextComponent"][0]
assert text["mOn"] is True, "the text is not on: %s" % text
assert -7.0 <= player[0] <= 11.0, "x %.2f: the player is not in the trigger box" % player[0]
' "the dialog text was not started by the player"
echo "ok"
