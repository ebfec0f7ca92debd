#!/usr/bin/env bash
# Skeleton figures are drawn and move: a level with the character (walking),
# an enemy (dancing) and a tentacle (waving) side by side in a 16 x 9 unit
# view runs as the splash, each figure in its own third of the 1920 x 1080
# screen. Two screenshots 0.7 s apart (no cycle of these animations lasts
# that long or half that) must each show every figure (enough lit pixels in
# its third) and differ in every third.
source "$(dirname "$0")/lib.sh"
command -v import >/dev/null || fail "imagemagick's import is not installed"
make_scratch
cp "$(dirname "$0")/fixtures/SkeletonParade.json" "$SCRATCH/Data/Levels/SarvoltLogo.json"
start_xvfb
start_game
window=$(wait_for_window 30)
sleep 2
import -window root "$SCRATCH/first.png" || fail "no first screenshot"
sleep 0.7
import -window root "$SCRATCH/second.png" || fail "no second screenshot"
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
if grep -q "Could not load\|COULD NOT LOAD" "$SCRATCH/stdout" "$SCRATCH/stderr"; then
    fail "an export did not load: $(grep -h "Could not load\|COULD NOT LOAD" "$SCRATCH/stdout" "$SCRATCH/stderr")"
fi

# Per third of the screen: the share of lit pixels in each shot and the
# share of pixels that changed between them.
for third in 0 1 2; do
    x=$((third * 640))
    crop="640x1080+$x+0"
    lit1=$(convert "$SCRATCH/first.png" -crop "$crop" -colorspace gray -threshold 4% -format "%[fx:mean]" info:)
    lit2=$(convert "$SCRATCH/second.png" -crop "$crop" -colorspace gray -threshold 4% -format "%[fx:mean]" info:)
    changed=$(convert "$SCRATCH/first.png" "$SCRATCH/second.png" -crop "$crop" -compose difference \
        -composite -colorspace gray -threshold 4% -format "%[fx:mean]" info: 2>/dev/null | tail -c 20)
    echo "third $third: lit $lit1 / $lit2, changed $changed"
    python3 - "$lit1" "$lit2" "$changed" "$third" <<'PY' || fail "figure $third is missing or does not move"
import sys
lit1, lit2, changed, third = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
ok = lit1 > 0.005 and lit2 > 0.005 and changed > 0.0005 and lit1 < 0.9
print("figure", third, "ok" if ok else "NOT ok")
sys.exit(0 if ok else 1)
PY
done
echo "ok"
