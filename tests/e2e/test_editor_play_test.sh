#!/usr/bin/env bash
# The editor as a user drives it with the mouse: an archetype created where
# the view is and saved with the level, then a play-test in which a box
# falls, F1 back to the editor, "Stop" bringing the level back, and "Close
# editor" saving it and ending the program with code 1.
#
# The level (fixtures/EditorRoom.json, in the program's own saved form) is
# the splash level, so the editor opens on it; its camera object stands at
# (12.5, 7.25) and its box at (0, 25) above a floor. Data/Archtypes holds
# only fixtures/Crate.json, so "Create" lists one button.
#
# Where to click, read from a screenshot of the default layout at 1920x1080
# (ImGui's default style and font; the bar is 19 pixels high):
#
#   bar, y = 9:  "59 fps" 8-47 | "Resources to load" | "Loaded Resources" |
#                "Archetype" 317-395 | "Levels" 396-453 | "Tools" |
#                "|>" 509-530 | "Stop" 539-574 | "Current file is: ..." |
#                "Object List" ... "Change Ambient Color" | "Close editor" 1814-1913
#   "Archetype" menu (x 316-487, from y 19): "Create" y 25-41
#   its "Create" submenu (x 484-577, from y 19): "Crate.json" x 492-569, y 27-45
#   "Levels" menu (x 395-503, from y 19): "Save" y 42-58
#   (960, 300): no window and no object (a click there selects nothing)
#
# The fps text is two digits wide at any rate from 10 to 60; a rate below 10
# would move "|>" and "Stop" 7 pixels left, which the points below allow.
source "$(dirname "$0")/lib.sh"
FIXTURES=$(cd "$(dirname "$0")/fixtures" && pwd)
LEVEL="$SCRATCH/Data/Levels/SarvoltLogo.json"
SNAPSHOT="$SCRATCH/Data/Levels/TempLevel.json"

start_editor() {
    (cd "$SCRATCH" && { code=0; "$GAME" --editor >"$SCRATCH/stdout" 2>"$SCRATCH/stderr" || code=$?; echo $code >"$SCRATCH/exit"; }) &
    GAME_PID=$!
}

# A click as a person makes it: move, press, hold for a few frames, let go.
click() {
    xdotool mousemove --sync "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep 0.5
}

hover() {
    xdotool mousemove --sync "$1" "$2"
    sleep 0.5
}

press_f1() {
    xdotool keydown F1
    sleep 0.15
    xdotool keyup F1
    sleep 0.5
}

# Waits up to $2 seconds for the shell test $1 to hold.
wait_until() {
    local deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
        eval "$1" && return 0
        [ -f "$SCRATCH/exit" ] && fail "the game ended early with code $(cat "$SCRATCH/exit")"
        sleep 0.2
    done
    return 1
}

# The y of the object named $2 in the level file $1.
object_y() {
    python3 - "$1" "$2" <<'PY'
import json, sys
def find(tree, name):
    if tree.get(".name") == name:
        return tree
    for child in tree.get("children") or []:
        found = find(child, name)
        if found:
            return found
for space in json.load(open(sys.argv[1]))["..Spaces"] or []:
    found = find(space, sys.argv[2])
    if found:
        print(found["Position"]["y"])
        break
PY
}

# Fails unless the level file $1 is the fixture level plus the created crate:
# "Crate_1" at the camera's position, last child of the space. $2 names the
# step for the message.
check_level_with_crate() {
    python3 - "$FIXTURES/EditorRoom.json" "$FIXTURES/Crate.json" "$1" <<'PY' || fail "$2"
import copy, json, sys
from levelcompare import same
level = json.load(open(sys.argv[1]))
crate = copy.deepcopy(json.load(open(sys.argv[2]))["..Main"])
saved = json.load(open(sys.argv[3]))
world = level["..Spaces"][0]
camera = next(c for c in world["children"] if c[".name"] == "Camera_1")["Position"]
crate[".name"] = "Crate_1"
crate[".Obj:"] = None
crate["Position"] = dict(camera)
crate["comps"][0]["position"] = dict(camera)
world["children"].append(crate)

same(level, saved, "")
PY
}

make_scratch
rm -f "$SCRATCH"/Data/Archtypes/*
cp "$FIXTURES/Crate.json" "$SCRATCH/Data/Archtypes/Crate.json"
cp "$FIXTURES/EditorRoom.json" "$LEVEL"
start_xvfb
start_editor
window=$(wait_for_window 30)
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 3 # desktop full screen, and the first frames of the bar

# Archetype > Create > Crate.json, then Levels > Save. A click on the bar
# while one of its menus is open would close the menu that hovering opened,
# so an empty spot is clicked first.
click 356 9
hover 400 33
click 530 36
click 960 300
click 424 9
click 425 50
wait_until 'grep -q Crate_1 "$LEVEL"' 10 || fail "Levels > Save did not write the crate"
check_level_with_crate "$LEVEL" "the saved level is not the loaded one plus the crate at the camera"

# "|>": the snapshot is written and the box falls.
click 519 9
wait_until '[ -f "$SNAPSHOT" ]' 5 || fail "|> wrote no Data/Levels/TempLevel.json"
sleep 2
press_f1
click 424 9
click 425 50
wait_until 'y=$(object_y "$LEVEL" Box_1); python3 -c "import sys; sys.exit(0 if $y < 20 else 1)"' 10 ||
    fail "the box did not fall during the play-test (saved at y $(object_y "$LEVEL" Box_1))"

# "Stop": the snapshot comes back and its file goes.
click 556 9
wait_until '[ ! -f "$SNAPSHOT" ]' 5 || fail "Stop left Data/Levels/TempLevel.json behind"

click 1863 9
code=$(wait_for_exit 20)
[ "$code" = 1 ] || fail "Close editor: exit code $code, expected 1"
python3 - "$SCRATCH/Data/Levels/Last.json" <<'PY' || fail "Last.json does not name the level"
import json, sys
assert json.load(open(sys.argv[1])) == {"name": "SarvoltLogo.json"}
PY
check_level_with_crate "$LEVEL" "the level closed after Stop is not the one of before the play-test"
[ ! -f "$SNAPSHOT" ] || fail "TempLevel.json exists after closing"
echo "ok"
