# Shared steps of the player's end-to-end tests: the game runs a playable
# level as its splash, a key is held over several frames (input is
# polled once per frame), and the shutdown's "HiJson" (the tree of the level's
# space) tells where the player ended up and which one-shot sounds spawned.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The level under test (the tutorial unless a test sets another).
LEVEL="$DATA/Levels/Tutorial.json"

# The game on LEVEL, its window (WINDOW) focused and the player
# settled on the floor. A second call starts afresh.
start_level() {
    if [ -n "${WINDOW:-}" ]; then
        cleanup
        SCRATCH=$(mktemp -d /tmp/halvenor-e2e.XXXXXX)
        XVFB_PID=
        GAME_PID=
    fi
    make_scratch
    cp "$LEVEL" "$SCRATCH/Data/Levels/SarvoltLogo.json"
    start_xvfb
    start_game
    WINDOW=$(wait_for_window 30)
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
    sleep 1.5
}

# Holds the X key named $1 for $2 seconds (at least one frame's poll sees it).
hold_key() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# Quits with Alt+F4 and checks the exit code and that HiJson was written.
quit_game() {
    press_alt_f4 "$WINDOW"
    local code
    code=$(wait_for_exit 20)
    [ "$code" = 0 ] || fail "exit code $code, expected 0"
    [ -f "$SCRATCH/HiJson" ] || fail "HiJson was not written"
}

# Runs the Python checks in $1 with `world` (HiJson), `level` (the level file),
# `player` and `start` (the player's position in each, as (x, y)), `named(prefix)`
# (the objects of the space whose name starts with it) and `position(object)`.
check_world() {
    python3 - "$SCRATCH/HiJson" "$LEVEL" "$1" <<'PY' || fail "$2"
import json, sys

world = json.load(open(sys.argv[1]))
level = json.load(open(sys.argv[2]))["..Spaces"][0]

def has(obj, type_name):
    return any(c.get(".type") == type_name for c in obj.get("comps") or [])

def position(obj):
    return (obj["Position"]["x"], obj["Position"]["y"])

def the_player(space):
    found = [c for c in space.get("children") or [] if has(c, "MovementStates")]
    assert len(found) == 1, "expected one player, found %d" % len(found)
    return found[0]

def named(prefix):
    return [c for c in world.get("children") or [] if c[".name"].startswith(prefix)]

player = position(the_player(world))
start = position(the_player(level))
print("player at", player, "started at", start)
exec(sys.argv[3])
PY
}
