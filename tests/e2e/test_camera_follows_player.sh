#!/usr/bin/env bash
# The camera follows the player: with the player standing still, the
# shutdown's HiJson shows the camera 5 units above the player, at its x, or at
# the range's limit when the player stands beyond it. The fixture's one
# region keeps a view 20 high (35.56 wide) inside a range 60 wide around the
# origin, so the camera's x stays within 30 - 17.78 = 12.22 of it. Its
# darkness overlay sits on the camera at 2.9 times the view, faded in to 2.
source "$(dirname "$0")/player.sh"
FIXTURE="$(dirname "$0")/fixtures/CameraFollows.json"
BEYOND=$(mktemp /tmp/halvenor-camera.XXXXXX)
trap 'rm -f "$BEYOND"; cleanup' EXIT

# The fixture with the player moved to x = $1.
player_at() {
    python3 - "$FIXTURE" "$1" >"$BEYOND" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
x = float(sys.argv[2])
for child in level["..Spaces"][0]["children"]:
    if any(c[".type"] == "MovementStates" for c in child["comps"]):
        child["Position"]["x"] = x
        for comp in child["comps"]:
            for key in ("position", "Position", "Collider Position"):
                if key in comp:
                    comp[key]["x"] = x
print(json.dumps(level, indent=4))
PY
}

CHECKS='
cameras = [c for c in world["children"] if has(c, "CameraMovement")]
assert len(cameras) == 1, "expected one camera, found %d" % len(cameras)
camera = position(cameras[0])
print("camera at", camera)
view = [c for c in cameras[0]["comps"] if c[".type"] == "Camera"][0]["mViewRect"]
assert abs(view["x"] - 35.5556) < 0.01 and abs(view["y"] - 20.0) < 1e-3, "view %s" % view
assert abs(camera[1] - (player[1] + 5.0)) < 0.05, "camera y %.3f, player y %.3f" % (camera[1], player[1])
assert abs(camera[0] - expected_x(player[0])) < 0.05, "camera x %.3f for player x %.3f" % (camera[0], player[0])
dark = named("Darkness")[0]
assert abs(position(dark)[0] - camera[0]) < 0.05 and abs(position(dark)[1] - camera[1]) < 0.05, "overlay at %s" % (position(dark),)
assert abs(dark["Scale"]["x"] - 2.9 * view["x"]) < 0.01 and abs(dark["Scale"]["y"] - 2.9 * view["y"]) < 0.01, "overlay scale %s" % dark["Scale"]
sprite = [c for c in dark["comps"] if c[".type"] == "Renderable"][0]
assert sprite["mAlpha"] == 2.0, "overlay alpha %s" % sprite["mAlpha"]
'

# Inside the range: the camera at the player's x.
LEVEL=$FIXTURE
start_level
sleep 2
quit_game
[ ! -s "$SCRATCH/stderr" ] || fail "the level's load or play wrote to standard error"
check_world "
def expected_x(x): return x
assert abs(player[0] - 5.0) < 0.3, 'the player moved: x %.2f' % player[0]
$CHECKS" "the camera does not stand 5 above the player"

# Beyond the range's right edge: the camera stops at the limit.
player_at 20
LEVEL=$BEYOND
start_level
sleep 2
quit_game
[ ! -s "$SCRATCH/stderr" ] || fail "the level's load or play wrote to standard error"
check_world "
def expected_x(x): return 30.0 - 20.0 * 1.7777778 / 2.0
assert abs(player[0] - 20.0) < 0.3, 'the player moved: x %.2f' % player[0]
$CHECKS" "the camera does not stop at the range's limit"
echo "ok"
