#!/usr/bin/env bash
# In "finallevel.json" a fall into the gap spawns the fade to the final level,
# which loads it again with the player at its checkpoint. The splash is a
# fixture that moves on to "finallevel.json" at once, so the level runs under
# its own name; D held walks the player from its start past the checkpoint
# into the gap.
source "$(dirname "$0")/player.sh"
LEVEL="$DATA/Levels/finallevel.json"
make_scratch
cp "$(dirname "$0")/fixtures/ToFinalLevel.json" "$SCRATCH/Data/Levels/SarvoltLogo.json"
start_xvfb
start_game
WINDOW=$(wait_for_window 30)
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
deadline=$((SECONDS + 10))
while [ ! -f "$SCRATCH/HiJson" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
done
[ -f "$SCRATCH/HiJson" ] || fail "the splash fixture did not move on to the final level"
sleep 1.5
hold_key d 2.0
sleep 6 # the fall, the fade over 2 s, the load, a landing
quit_game
check_world '
checkpoint = [c for c in level["children"] if any(k.get(".type") == "Checkpoint" for k in c["comps"])][0]
cx = position(checkpoint)[0]
assert abs(player[0] - cx) < 0.5, "x %.2f: not back at the checkpoint (x %.2f)" % (player[0], cx)
assert player[1] > -5.0, "y %.2f: not standing on the floor" % player[1]
' "the fall into the gap did not return the player to the checkpoint"
echo "ok"
