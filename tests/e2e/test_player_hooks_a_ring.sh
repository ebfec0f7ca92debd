#!/usr/bin/env bash
# Left Shift with no aiming throws the arm along the facing at the ring ahead
# (8 units away, a whoosh spawned) and reels the player toward it.
source "$(dirname "$0")/player.sh"
start_level
hold_key Shift_L 0.15
sleep 0.2
quit_game
check_world '
rings = [c for c in level["children"] if any(k.get(".type") == "TargetComp" for k in c["comps"])]
ring = min((position(r) for r in rings), key=lambda r: (r[0] - start[0]) ** 2 + (r[1] - start[1]) ** 2)
def distance(a, b):
    return ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5
before, after = distance(start, ring), distance(player, ring)
print("ring at", ring, "distance before %.2f after %.2f" % (before, after))
assert len(named("BrazoSound")) == 1, "%d arm sounds" % len(named("BrazoSound"))
assert after <= before - 4.0, "only %.2f nearer the ring" % (before - after)
' "the arm did not pull the player toward the ring"
echo "ok"
