#!/usr/bin/env bash
# A lit level: a brick wall over the whole 32 x 18 unit view (60 pixels a
# unit on the 1920 x 1080 screen, the camera at the origin) and one lamp of
# radius 4 at (8, 2). Under the lamp the light mask shows the wall's day
# bricks (red before blue); at the lamp's mirror (-8, 2), in the dark, its
# night bricks (blue before red).
source "$(dirname "$0")/player.sh"
LEVEL="$(dirname "$0")/fixtures/LitWall.json"
command -v import >/dev/null || fail "imagemagick's import is not installed"
start_level

# The mean colour of a 40 x 40 box centred on pixel ($1, $2), as "r g b".
box_colour() {
    local shot="$SCRATCH/box-$1-$2.ppm"
    import -window root -crop "40x40+$(($1 - 20))+$(($2 - 20))" "$shot" || fail "no screenshot"
    convert "$shot" -format "%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]" info:
}
# The lamp at (8, 2): pixel (1440, 420); its mirror (-8, 2): pixel (480, 420).
lit=$(box_colour 1440 420)
dark=$(box_colour 480 420)
read -r lit_r lit_g lit_b <<<"$lit"
read -r dark_r dark_g dark_b <<<"$dark"
quit_game

echo "under the lamp ($lit_r, $lit_g, $lit_b), far from it ($dark_r, $dark_g, $dark_b)"
[ "$lit_r" -gt $((lit_b + 40)) ] || fail "no day bricks under the lamp"
[ "$dark_b" -gt $((dark_r + 20)) ] || fail "no night bricks far from the lamp"
echo "ok"
