#!/usr/bin/env bash
# The shipped splash sequence: the logo fades in and out and gives way by
# itself to the main menu ("MainMenu.json"); Return on Start fades to the
# controls screen and Return there to the first level, "Tutorial.json",
# here a copy of the patrol level, so the patrol level is reached from the
# front end. Each load writes the level it destroys to "HiJson".
source "$(dirname "$0")/menu.sh"
make_scratch
cp "$DATA/Levels/PatrolTest.json" "$SCRATCH/Data/Levels/Tutorial.json"
start_xvfb
start_game
WINDOW=$(wait_for_window 30)
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"

# The logo's timeline lasts 3.5 s; its load of the main menu writes HiJson.
wait_for_destroyed Logo 15 || fail "the splash did not give way to the main menu within 15 s"
cp "$SCRATCH/HiJson" "$SCRATCH/splash.json"
sleep 1.5
hold_key Return 0.15
wait_for_destroyed StartGame 10 || fail "Start did not lead away from the main menu"
cp "$SCRATCH/HiJson" "$SCRATCH/menu.json"
sleep 1
hold_key Return 0.15
wait_for_destroyed PressA 10 || fail "Return did not lead away from the controls screen"
sleep 2
press_alt_f4 "$WINDOW"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
python3 - "$SCRATCH/splash.json" "$SCRATCH/menu.json" "$SCRATCH/HiJson" <<'PY' || fail "the splash sequence did not reach the patrol level"
import json, sys

def types(tree):
    found = set()
    def walk(obj):
        for comp in obj.get("comps") or []:
            found.add(comp.get(".type"))
        for child in obj.get("children") or []:
            walk(child)
    walk(tree)
    return found

splash, menu, last = (types(json.load(open(p))) for p in sys.argv[1:4])
print("splash", sorted(splash), "menu", sorted(menu), "last", sorted(last))
assert "Logo" in splash, "the first level destroyed was not the logo"
assert "StartGame" in menu and "MenuComp" in menu, "the second level destroyed was not the main menu"
assert "EnemyBehavior" in last, "the level at the end is not the patrol level"
assert "MenuComp" in last, "the patrol level has no pause menu"
PY
echo "ok"
