#!/usr/bin/env bash
# A dynamic box falls onto a static floor and comes to rest on it: the game
# loads the level as its splash, runs a few seconds, quits on Alt+F4, and the
# shutdown's "HiJson" (the tree of the first space) shows where the box is.
# The floor's top is at y = 0 and the box is 10 units high, so it rests at 5.
source "$(dirname "$0")/lib.sh"
make_scratch
cp "$(dirname "$0")/fixtures/FallingBox.json" "$SCRATCH/Data/Levels/SarvoltLogo.json"
start_xvfb
start_game
window=$(wait_for_window 30)
sleep 5 # about 2.5 s of falling, then at rest
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
[ -f "$SCRATCH/HiJson" ] || fail "HiJson was not written"
python3 - "$SCRATCH/HiJson" <<'PY' || fail "the box is not resting on the floor"
import json, sys
world = json.load(open(sys.argv[1]))
children = {child[".name"]: child for child in world["children"]}
box = children["Box_1"]["Position"]
floor = children["Floor_1"]["Position"]
print("box at", box, "floor at", floor)
assert floor["y"] == -10.0, "the static floor moved"
assert abs(box["x"]) < 1e-3, "the box drifted sideways"
assert 4.9 <= box["y"] <= 5.05, "box y %s: expected it resting at 5" % box["y"]
PY
echo "ok"
