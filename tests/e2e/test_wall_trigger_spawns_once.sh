#!/usr/bin/env bash
# A wall trigger spawns its archetype once: the level (run as the splash) has
# the player left of two triggers over the same box, one naming a fixture
# archetype, the other a path out of the archetype folder. The box covers the
# floor from just right of the player's start to the right wall, so D held
# walks the player into it, where it then stands for a while. The shutdown's
# "HiJson" holds one spawned object, placed over the view at the trigger;
# standard error names the unsafe path once and nothing of it was spawned.
source "$(dirname "$0")/player.sh"
LEVEL="$(dirname "$0")/fixtures/WallTriggerRoom.json"
make_scratch
cp "$(dirname "$0")/fixtures/E2eMarker.json" "$SCRATCH/Data/Archtypes/E2eMarker.json"
cp "$LEVEL" "$SCRATCH/Data/Levels/SarvoltLogo.json"
start_xvfb
start_game
WINDOW=$(wait_for_window 30)
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
sleep 1.5
hold_key d 0.5
sleep 2.0 # standing in the box, step after step
quit_game
reports=$(grep -c 'WallTrigger: archetype "../Levels/Tutorial.json" is not a plain file name' \
    "$SCRATCH/stderr" || true)
[ "$reports" = 1 ] || fail "the unsafe archetype name was reported $reports times, expected once"
check_world '
trigger = [c for c in level["children"] if c[".name"] == "Trigger"][0]
assert -8.5 <= player[0] <= 14.0, "x %.2f: the player is not in the trigger box" % player[0]
markers = named("E2eMarker")
assert len(markers) == 1, "%d spawned objects, expected one" % len(markers)
marker = markers[0]
assert position(marker) == position(trigger), "spawned at %s, not at the trigger" % (position(marker),)
assert (marker["Scale"]["x"], marker["Scale"]["y"]) == (800.0, 400.0), "scale %s" % marker["Scale"]
assert marker["Z-Order"] == 50.0, "Z-order %s" % marker["Z-Order"]
assert len(named("Background")) == 1, "something of the unsafe path was spawned"
' "the wall trigger did not spawn its archetype exactly once"
echo "ok"
