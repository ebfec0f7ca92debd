#!/usr/bin/env bash
# A switch lamp (its glow sprite, its light and a LightSwitch that makes it a
# target) 6 units ahead of the player over a brick wall: Left Shift throws the
# arm at it and switches it off. Before, the lamp's place shows the day bricks
# under the glow; after, the night bricks. The view is the fixed 32 x 18 units
# at 60 pixels a unit, so the lamp at (-3, -2) is pixel (780, 660).
source "$(dirname "$0")/player.sh"
LEVEL="$(dirname "$0")/fixtures/SwitchLamp.json"
command -v import >/dev/null || fail "imagemagick's import is not installed"
start_level

# The mean colour and brightness of the 40 x 40 box at the lamp, as
# "r g b brightness".
lamp_colour() {
    local shot="$SCRATCH/lamp.ppm"
    import -window root -crop 40x40+760+640 "$shot" || fail "no screenshot"
    convert "$shot" -format "%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)] %[fx:int(255*mean)]" info:
}
is_night() {
    [ "$3" -gt $(($1 + 20)) ]
}

colour=$(lamp_colour)
read -r r g b before <<<"$colour"
echo "the lamp's place before ($r, $g, $b), brightness $before"
[ "$r" -gt $((b + 40)) ] || fail "the lamp's place is not lit before the throw"

hold_key Shift_L 0.15
# The wind-up, the throw and the arm's way back take well under a second; a
# loaded machine may take longer.
deadline=$((SECONDS + 10))
while :; do
    colour=$(lamp_colour)
    read -r r g b after <<<"$colour"
    is_night "$r" "$g" "$b" && break
    [ $SECONDS -lt $deadline ] || fail "the lamp's place is still lit ($r, $g, $b) after the throw"
    sleep 0.25
done
echo "the lamp's place after ($r, $g, $b), brightness $after"
[ "$after" -lt $((before / 2)) ] || fail "the lamp's place only dimmed from $before to $after"
# Still dark a moment later: the hit switched it off once.
sleep 1
colour=$(lamp_colour)
read -r r g b later <<<"$colour"
is_night "$r" "$g" "$b" || fail "the lamp came back on ($r, $g, $b)"
quit_game
echo "ok"
