#!/usr/bin/env bash
# Alt+F4 ends the game with exit code 0; shutdown writes the resource list and,
# destroying the splash level's space, "HiJson" in the working directory.
# The splash is the fixture without a fade, so no level change replaces its
# space however slowly the game starts.
source "$(dirname "$0")/lib.sh"
make_scratch
cp "$(dirname "$0")/fixtures/StaticLogo.json" "$SCRATCH/Data/Levels/SarvoltLogo.json"
start_xvfb
start_game
window=$(wait_for_window 30)
sleep 1 # a few frames of the loop
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
list="$SCRATCH/Data/resourcefiles.json"
[ -f "$list" ] || fail "Data/resourcefiles.json was not written"
python3 - "$list" <<'PY' || fail "Data/resourcefiles.json is not the expected list"
import json, sys
data = json.load(open(sys.argv[1]))
assert "..filenames" in data, data
PY
[ -f "$SCRATCH/HiJson" ] || fail "HiJson was not written"
python3 - "$SCRATCH/HiJson" <<'PY' || fail "HiJson does not hold the splash level's space"
import json, sys
space = json.load(open(sys.argv[1]))
assert space[".name"] == "Logo_1", space
assert space["comps"][0][".type"] == "TransformComp", space
PY
echo "ok"
