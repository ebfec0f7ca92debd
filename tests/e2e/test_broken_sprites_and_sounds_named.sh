#!/usr/bin/env bash
# Broken sprites and sounds (empty, cut in half, a few bytes, random bytes,
# JSON) are each named once on standard error with the decoder's reason, and
# the game runs on without them; Alt+F4 still ends it normally.
source "$(dirname "$0")/lib.sh"
make_scratch
# The splash level with the sound test's space beside it: sprites and
# emitters load at start-up.
python3 - "$DATA" "$SCRATCH/Data/Levels/SarvoltLogo.json" <<'PY' || fail "cannot build the level"
import json, sys
data, out = sys.argv[1], sys.argv[2]
splash = json.load(open(data + "/Levels/SarvoltLogo.json"))
sounds = json.load(open(data + "/Levels/SoundTest.json"))
splash["..Spaces"] += sounds["..Spaces"]
json.dump(splash, open(out, "w"), indent=4)
PY
cut_in_half() { head -c $(($(stat -c %s "$1") / 2)) "$1" >"$1.half" && mv "$1.half" "$1"; }
cut_in_half "$SCRATCH/Data/Sprites/SarvoltLogo.png"
: >"$SCRATCH/Data/Sprites/SarvoltLogo_night.png"
head -c 8 "$DATA/Music/MusicLoop.ogg" >"$SCRATCH/Data/Music/MusicLoop.ogg"
printf '{"..Spaces": null}\n' >"$SCRATCH/Data/Music/Jump.ogg"
python3 -c 'import random, sys; random.seed(19); sys.stdout.buffer.write(random.randbytes(4096))' \
    >"$SCRATCH/Data/Music/Step.ogg"
cut_in_half "$SCRATCH/Data/Music/JarBreak.ogg"

start_xvfb
start_game
window=$(wait_for_window 30)
sleep 1
[ ! -f "$SCRATCH/exit" ] || fail "the game ended on a broken file"
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"

expect_named_once() {
    local path=$1 what=$2 count
    count=$(grep -c "^halvenor: $path: the $what could not be decoded (.\+)\$" "$SCRATCH/stderr" || true)
    [ "$count" = 1 ] || fail "$path was named $count times, expected once"
}
expect_named_once Data/Sprites/SarvoltLogo.png image
expect_named_once Data/Sprites/SarvoltLogo_night.png image
expect_named_once Data/Music/MusicLoop.ogg sound
expect_named_once Data/Music/Jump.ogg sound
expect_named_once Data/Music/Step.ogg sound
expect_named_once Data/Music/JarBreak.ogg sound
echo "ok"
