#!/usr/bin/env bash
# Emitters spray particles: a level with two fountains side by side runs as
# the splash, the left one drawn, the right one with "mDrawTexture" false.
# Their particles rise from 250 units below the middle of a 1280 x 720 view
# (1.5 pixels a unit on the 1920 x 1080 screen). Two screenshots 0.5 s apart
# must both show particle pixels above the left fountain, differ there, and
# show nothing at all above the right one.
source "$(dirname "$0")/lib.sh"
command -v import >/dev/null || fail "imagemagick's import is not installed"
make_scratch
cp "$(dirname "$0")/fixtures/ParticleFountains.json" "$SCRATCH/Data/Levels/SarvoltLogo.json"
start_xvfb
start_game
window=$(wait_for_window 30)
sleep 2 # the level loads before the first frame; let the spray fill the air

# 300 x 500 pixels above each fountain (at x 510 and 1410, y 915 on screen).
left="300x500+360+300"
right="300x500+1260+300"
for shot in first second; do
    import -window root -crop "$left" "$SCRATCH/$shot-left.ppm" || fail "no $shot screenshot"
    import -window root -crop "$right" "$SCRATCH/$shot-right.ppm" || fail "no $shot screenshot"
    [ "$shot" = first ] && sleep 0.5
done
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"

python3 - "$SCRATCH" <<'PY' || fail "the particles are not as expected"
import sys

def pixels(path):
    """The RGB triples of a binary PPM (P6), scaled to 0..255."""
    data = open(path, "rb").read()
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            while data[i:i + 1] not in (b"\n", b""):
                i += 1
            continue
        start = i
        while not data[i:i + 1].isspace():
            i += 1
        fields.append(data[start:i])
    body = data[i + 1:]
    if fields[0] != b"P6":
        sys.exit(f"{path}: not a binary PPM")
    count = int(fields[1]) * int(fields[2])
    top = int(fields[3])
    size = 1 if top < 256 else 2  # import may write 16-bit samples
    samples = [int.from_bytes(body[size * k:size * k + size], "big") * 255 // top
               for k in range(3 * count)]
    return [tuple(samples[3 * k:3 * k + 3]) for k in range(count)]

def lit(picture):
    return sum(1 for p in picture if max(p) > 16)

scratch = sys.argv[1]
first_left = pixels(f"{scratch}/first-left.ppm")
second_left = pixels(f"{scratch}/second-left.ppm")
changed = sum(1 for a, b in zip(first_left, second_left) if max(abs(x - y) for x, y in zip(a, b)) > 16)
hidden = lit(pixels(f"{scratch}/first-right.ppm")) + lit(pixels(f"{scratch}/second-right.ppm"))
print(f"above the drawn fountain: {lit(first_left)} / {lit(second_left)} lit, {changed} changed;"
      f" above the hidden one: {hidden} lit")
ok = lit(first_left) > 200 and lit(second_left) > 200 and changed > 200 and hidden == 0
sys.exit(0 if ok else 1)
PY
echo "ok"
