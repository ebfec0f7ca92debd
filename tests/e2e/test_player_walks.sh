#!/usr/bin/env bash
# The tutorial level loads without a message, and D held for a second walks
# the player to the right on its floor.
source "$(dirname "$0")/player.sh"
start_level
hold_key d 1.0
sleep 0.3
quit_game
[ ! -s "$SCRATCH/stderr" ] || fail "the level's load or play wrote to standard error"
check_world '
assert player[0] >= start[0] + 3.0, "x grew by %.2f, expected 3 or more" % (player[0] - start[0])
assert abs(player[1] - start[1]) < 0.3, "the player left the floor: y %.2f" % player[1]
' "the player did not walk to the right"
echo "ok"
