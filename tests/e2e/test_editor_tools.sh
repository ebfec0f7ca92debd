#!/usr/bin/env bash
# The editor's tools as a user drives them with mouse and keys: the crate is
# clicked and its gizmo's x arrow dragged twice, Ctrl+Z takes the second drag
# back; the tilemap object is selected, "Edit Tilemaps" ticked in its panel,
# three cells painted and one erased; Ctrl+S saves and Alt+F4 ends the
# program with code 0. The saved level must be the loaded one plus exactly
# these edits.
#
# The level (fixtures/EditorTiles.json) is the splash level, so the editor
# opens on it. Its camera stands at (0, 0) with a 32 x 18 view: 60 pixels per
# unit on the 1920 x 1080 screen, world (x, y) at pixel (960 + 60x, 540 - 60y).
# Crate_1 stands at (-8, 2) (pixel 480, 420), Tiles_1 at (6, -3) (pixel 1320,
# 720) with a Tilemap of cell (1, 1) painting "Tile.json".
#
# The windows are pinned by an imgui.ini to the right (x from 1400), so the
# level view left of them is free. Where to click in "Game Object", read from
# a screenshot of that layout (ImGui's default style and font):
#   with Tiles_1 selected: "Components" at (1483, 389); once open, the
#   "Tilemap" node at (1494, 434); once open, "Edit Tilemaps" at (1480, 460).
# The gizmo's x arrow runs 100 pixels right of the object's centre.
source "$(dirname "$0")/lib.sh"
FIXTURES=$(cd "$(dirname "$0")/fixtures" && pwd)
LEVEL="$SCRATCH/Data/Levels/SarvoltLogo.json"

click() {
    xdotool mousemove --sync "$1" "$2"
    sleep 0.3
    xdotool mousedown "${3:-1}"
    sleep 0.15
    xdotool mouseup "${3:-1}"
    sleep 0.5
}

# Presses at ($1, $2), moves to ($3, $2) in one jump (one frame of change),
# lets go there.
drag_x() {
    xdotool mousemove --sync "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    xdotool mousemove --sync "$3" "$2"
    sleep 0.3
    xdotool mouseup 1
    sleep 0.5
}

# Left Ctrl held while the key $1 is pressed and released.
ctrl_key() {
    xdotool keydown Control_L
    sleep 0.15
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.15
    xdotool keyup Control_L
    sleep 0.5
}

make_scratch
cp "$FIXTURES/EditorTiles.json" "$LEVEL"
cat >"$SCRATCH/imgui.ini" <<'INI'
[Window][Game Object]
Pos=1400,30
Size=510,700
Collapsed=0

[Window][ObjectList]
Pos=1400,740
Size=510,330
Collapsed=0
INI
start_xvfb
start_game --editor
window=$(wait_for_window 30)
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 3 # desktop full screen, and the first frames of the windows

# The crate: selected, then one unit right twice (60 pixels per drag).
click 480 420
drag_x 560 420 620
drag_x 620 420 680
ctrl_key z

# The tilemap: selected, its panel opened, tile mode on; cells (1, -5),
# (2, -5) and (3, -5) painted, (2, -5) erased.
click 1320 720
click 1483 389
click 1494 434
click 1480 460
click 1050 870
click 1110 870
click 1170 870
click 1110 870 3

ctrl_key s
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "Alt+F4: exit code $code, expected 0"

python3 - "$FIXTURES/EditorTiles.json" "$SCRATCH/Data/Archtypes/Tile.json" "$LEVEL" <<'PY' || fail "the saved level is not the loaded one plus the crate's first drag and two tiles"
import copy, json, sys
from levelcompare import same
level = json.load(open(sys.argv[1]))
tile = json.load(open(sys.argv[2]))["..Main"]
saved = json.load(open(sys.argv[3]))
world = level["..Spaces"][0]

def child(parent, name):
    return next(c for c in parent["children"] if c[".name"] == name)

def move(obj, x, y, z):
    obj["Position"] = {"x": x, "y": y}
    obj["comps"][0]["position"] = {"x": x, "y": y}
    obj["Z-Order"] = z

crate = child(world, "Crate_1")
move(crate, -7.0, 2.0, crate["Z-Order"])
tiles = child(world, "Tiles_1")
tiles["children"] = []
for name, x in (("tile_2", 1.0), ("tile_4", 3.0)):
    painted = copy.deepcopy(tile)
    painted[".name"] = name
    painted[".Obj:"] = None
    move(painted, x, -5.0, tile["Z-Order"] + (x - 5.0) * 0.01)
    tiles["children"].append(painted)

try:
    same(level, saved, tolerance=1e-4)
except AssertionError as error:
    print(error, file=sys.stderr)
    raise
PY
echo "ok"
