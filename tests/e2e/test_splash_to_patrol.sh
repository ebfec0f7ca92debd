#!/usr/bin/env bash
# The shipped splash sequence: the logo fades in and out and gives way by
# itself to the title card ("MainMenu.json"); Return there opens the patrol
# level. Each load writes the level it destroys to "HiJson".
source "$(dirname "$0")/lib.sh"
make_scratch
start_xvfb
start_game
window=$(wait_for_window 30)
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

# The logo's timeline lasts 3.5 s; its load of the title writes HiJson.
deadline=$((SECONDS + 15))
while [ ! -f "$SCRATCH/HiJson" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
done
[ -f "$SCRATCH/HiJson" ] || fail "the splash did not give way to the title within 15 s"
cp "$SCRATCH/HiJson" "$SCRATCH/splash.json"
sleep 2 # the title comes out of black
xdotool keydown Return
sleep 0.15
xdotool keyup Return
sleep 4
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
python3 - "$SCRATCH/splash.json" "$SCRATCH/HiJson" <<'PY' || fail "the splash sequence did not reach the patrol level"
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

splash, last = (json.load(open(p)) for p in sys.argv[1:3])
print("splash", sorted(types(splash)), "last", sorted(types(last)))
assert "Logo" in types(splash), "the first level destroyed was not the logo"
assert "EnemyBehavior" in types(last), "the level at the end is not the patrol level"
PY
echo "ok"
