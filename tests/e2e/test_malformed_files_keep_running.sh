#!/usr/bin/env bash
# A malformed splash level and last-level file are reported on standard error
# and the game runs on with an empty world; Alt+F4 still ends it normally.
source "$(dirname "$0")/lib.sh"
make_scratch
printf '{"..Spaces": [{".name": "Broken", "Position": {"x": "left"' >"$SCRATCH/Data/Levels/SarvoltLogo.json"
printf '{"name": 12}' >"$SCRATCH/Data/Levels/Last.json"
start_xvfb
start_game
window=$(wait_for_window 30)
sleep 1
[ ! -f "$SCRATCH/exit" ] || fail "the game ended on a malformed file"
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
grep -q "^halvenor: Data/Levels/SarvoltLogo.json: .*parse_error" "$SCRATCH/stderr" ||
    fail "the malformed level was not reported"
grep -q "^halvenor: Data/Levels/Last.json: .*type must be string, but is number" "$SCRATCH/stderr" ||
    fail "the malformed last-level file was not reported"
[ ! -f "$SCRATCH/HiJson" ] || fail "HiJson was written for a world that never loaded"
echo "ok"
