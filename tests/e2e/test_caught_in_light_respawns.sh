#!/usr/bin/env bash
# Caught in the light: the patrol level runs as the splash; D held walks the
# player past the checkpoint into the lit guard's cone. The guard catches it,
# the restart fade darkens the screen and the level is loaded again with the
# player and the camera at the checkpoint.
#   - The respawn's load destroys the old level and so writes its tree to
#     "HiJson": there the player stands past the checkpoint, stopped.
#   - The screen darkens before that load: the darkest screenshot taken
#     before it has at most half the brightness of the first.
#   - After Alt+F4, "HiJson" holds the new level: the player is back at the
#     checkpoint's respawn point and the camera with it.
source "$(dirname "$0")/player.sh"
LEVEL="$DATA/Levels/PatrolTest.json"
command -v import >/dev/null || fail "imagemagick's import is not installed"
start_level

# Screenshots of the middle of the view, as fast as they come, until the
# respawn's load writes HiJson: uncompressed and cropped, each takes a small
# part of the one-second fade.
mkdir -p "$SCRATCH/shots"
(
    i=0
    while [ ! -f "$SCRATCH/HiJson" ] && [ $i -lt 400 ]; do
        import -window root -crop 480x270+720+405 "$SCRATCH/shots/$(printf %04d $i).ppm" \
            2>/dev/null || true
        i=$((i + 1))
    done
) &
SHOOTER=$!

xdotool keydown d
deadline=$((SECONDS + 15))
while [ ! -f "$SCRATCH/HiJson" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.05
done
xdotool keyup d
[ -f "$SCRATCH/HiJson" ] || fail "no respawn within 15 s of walking into the light"
wait "$SHOOTER" || true
cp "$SCRATCH/HiJson" "$SCRATCH/caught.json"

# The first screenshot against the darkest one finished before the load.
first=$(find "$SCRATCH/shots" -name '*.ppm' | sort | head -n 1)
[ -n "$first" ] || fail "no screenshot"
lit=$(convert "$first" -colorspace Gray -format "%[fx:mean]" info:)
dark=$lit
for shot in $(find "$SCRATCH/shots" -name '*.ppm' ! -newer "$SCRATCH/caught.json" | sort); do
    brightness=$(convert "$shot" -colorspace Gray -format "%[fx:mean]" info:)
    dark=$(python3 -c "print(min($dark, $brightness))")
done
echo "brightness at the start $lit, darkest before the respawn $dark"
python3 -c "import sys; sys.exit(0 if $dark <= $lit / 2 else 1)" ||
    fail "the screen did not darken before the respawn ($dark against $lit at the start)"

sleep 1.5
quit_game
python3 - "$SCRATCH/caught.json" "$SCRATCH/HiJson" "$LEVEL" <<'PY' || fail "the player was not caught and respawned at the checkpoint"
import json, sys

caught, after, level = (json.load(open(p)) for p in sys.argv[1:4])
level = level["..Spaces"][0]

def has(obj, type_name):
    return any(c.get(".type") == type_name for c in obj.get("comps") or [])

def one(space, type_name):
    found = [c for c in space.get("children") or [] if has(c, type_name)]
    assert len(found) == 1, "expected one object with %s, found %d" % (type_name, len(found))
    return found[0]

def position(obj):
    return (obj["Position"]["x"], obj["Position"]["y"])

checkpoint = position(one(level, "Checkpoint"))
start = position(one(level, "MovementStates"))
stopped = position(one(caught, "MovementStates"))
back = position(one(after, "MovementStates"))
camera = position(one(after, "Camera"))
print("start", start, "checkpoint", checkpoint, "caught at", stopped, "back at", back, "camera", camera)
assert stopped[0] > checkpoint[0] + 1.0, "caught at x %.2f: not past the checkpoint" % stopped[0]
assert abs(back[0] - checkpoint[0]) < 0.5, "back at x %.2f, not at the checkpoint" % back[0]
assert abs(camera[0] - checkpoint[0]) < 0.5, "the camera at x %.2f, not at the checkpoint" % camera[0]
PY
echo "ok"
