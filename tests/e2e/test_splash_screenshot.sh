#!/usr/bin/env bash
# The splash level shows its logo: a screenshot of the running game has the
# logo's navy plate and gold frame where the level puts them (centred,
# 768 x 288 world units in a 1280 x 720 view, so 1152 x 432 pixels on a
# 1920 x 1080 screen) and black around it. The game's own splash fades its
# logo in and out and moves on; the fixture is that splash without its fade,
# so the picture stays fully shown.
source "$(dirname "$0")/lib.sh"
command -v import >/dev/null || fail "imagemagick's import is not installed"
make_scratch
cp "$(dirname "$0")/fixtures/StaticLogo.json" "$SCRATCH/Data/Levels/SarvoltLogo.json"
start_xvfb
start_game
window=$(wait_for_window 30)
sleep 2 # the splash loads before the first frame; give the loop a few frames
import -window root "$SCRATCH/shot.png" || fail "no screenshot"

# pixel | expected colour | what it is
checks=(
    "10,10|0,0,0|black outside the logo"
    "1900,1070|0,0,0|black outside the logo"
    "1500,540|22,32,74|the navy plate, right of the name"
    "580,600|22,32,74|the navy plate, below left"
    "400,540|232,182,42|the gold frame, left edge"
    "960,340|232,182,42|the gold frame, top edge"
)
for entry in "${checks[@]}"; do
    IFS='|' read -r point expected what <<<"$entry"
    actual=$(convert "$SCRATCH/shot.png" -format "%[fx:int(255*p{$point}.r)],%[fx:int(255*p{$point}.g)],%[fx:int(255*p{$point}.b)]" info:)
    python3 - "$actual" "$expected" <<'PY' || fail "$what at $point: got $actual, expected about $expected"
import sys
actual = [int(v) for v in sys.argv[1].split(",")]
expected = [int(v) for v in sys.argv[2].split(",")]
sys.exit(0 if all(abs(a - e) <= 12 for a, e in zip(actual, expected)) else 1)
PY
done

press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
echo "ok"
