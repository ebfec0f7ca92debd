#!/usr/bin/env bash
# The tutorial's first camera region holds a 32 x 18 unit view at the origin
# on a 1920 x 1080 screen (60 pixels a unit): around the lamp near the right
# wall the light mask shows the day faces, while the same place mirrored on
# the left, in the dark, shows the night faces; the marker sits on the ring the
# player faces.
source "$(dirname "$0")/player.sh"
command -v import >/dev/null || fail "imagemagick's import is not installed"
start_level
sleep 2 # the camera eases in from the player, a fixed share of the way each frame
import -window root "$SCRATCH/shot.png" || fail "no screenshot"
quit_game

# The mean brightness (0..1) of a w x h box at x, y (pixels).
mean() {
    convert "$SCRATCH/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format "%[fx:mean]" info:
}
# The pixels of a box as "r,g,b" lines.
pixels() {
    convert "$SCRATCH/shot.png" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- |
        sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'
}

# Inside the light of the lamp at (13, 0.5): (12.5, 1.5), pixels (1710, 450); its
# mirror (-12.5, 1.5): (210, 450).
lit=$(mean 1680 420 60 60)
dark=$(mean 180 420 60 60)
python3 -c "import sys; sys.exit(0 if $lit > $dark + 0.1 else 1)" ||
    fail "the lamp's place (brightness $lit) is not brighter than its dark mirror ($dark)"

# Ring 1 at (-1, -1): pixels (900, 600). The marker's orange sparks ring it.
pixels 860 560 80 80 >"$SCRATCH/marker.txt"
python3 - "$SCRATCH/marker.txt" <<'PY' || fail "no marker on the ring ahead of the player"
import sys
rows = [tuple(int(v) for v in line.split(",")) for line in open(sys.argv[1]) if line.strip()]
orange = [p for p in rows if p[0] > 150 and p[0] > p[2] + 80]
print("orange pixels around the ring:", len(orange))
sys.exit(0 if len(orange) >= 10 else 1)
PY
echo "ok"
