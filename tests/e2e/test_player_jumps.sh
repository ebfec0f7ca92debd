#!/usr/bin/env bash
# Space makes the player wind up and jump: half a second later the player is
# in the air; a few seconds later it stands on the floor again, one jump sound
# and at least one step sound (the landing) spawned.
source "$(dirname "$0")/player.sh"

start_level
hold_key space 0.15
sleep 0.35
quit_game
check_world '
assert player[1] >= start[1] + 1.0, "y %.2f half a second after Space: expected 1 up" % player[1]
' "the player was not in the air half a second after Space"

start_level
hold_key space 0.15
sleep 3
quit_game
check_world '
assert len(named("JumpSound")) == 1, "%d jump sounds" % len(named("JumpSound"))
assert len(named("StepSound")) >= 1, "no step sound at the landing"
assert abs(player[1] - start[1]) < 0.1, "y %.2f: not back on the floor" % player[1]
' "the jump did not land with its sounds"
echo "ok"
