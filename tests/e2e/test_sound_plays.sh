#!/usr/bin/env bash
# Sound reaches the output device: the game runs a level with a listener and
# a looping emitter at full level on SDL's disk audio driver, which writes
# what the device would play (16-bit stereo) to a file, and that file must
# hold more than silence.
export SDL_AUDIODRIVER=disk
source "$(dirname "$0")/lib.sh"

# The one-shot sounds' archetypes each carry an emitter of a sound that ships.
python3 - "$DATA" <<'PY' || fail "a one-shot sound archetype is broken"
import json, os, sys
data = sys.argv[1]
for name in ["MenuClic", "StepSound", "JumpSound", "BrazoSound", "VasijaSound"]:
    main = json.load(open(os.path.join(data, "Archtypes", name + ".json")))["..Main"]
    emitters = [c for c in main["comps"] if c[".type"] == "SoundEmitter"]
    assert emitters, name + " has no SoundEmitter"
    emitter = emitters[0]
    assert emitter["filename"].startswith("Data/"), name + ": " + emitter["filename"]
    assert os.path.isfile(os.path.join(data, emitter["filename"][len("Data/"):])), \
        name + ": no file " + emitter["filename"]
    assert 0.0 < emitter["Volume"] <= 1.0, name + ": Volume outside 0..1"
    assert emitter["Play"] is True and emitter["Loop"] is False, name + ": not a one-shot"
PY

make_scratch
export SDL_DISKAUDIOFILE="$SCRATCH/audio.raw"
cp "$DATA/Levels/SoundTest.json" "$SCRATCH/Data/Levels/SarvoltLogo.json"
start_xvfb
start_game
window=$(wait_for_window 30)
sleep 2
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
[ -s "$SDL_DISKAUDIOFILE" ] || fail "the disk audio driver wrote nothing"
python3 - "$SDL_DISKAUDIOFILE" <<'PY' || fail "the game's sound output is silent"
import array, sys
samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    data = f.read()
samples.frombytes(data[: len(data) // 2 * 2])
if sys.byteorder == "big":
    samples.byteswap()
loud = sum(1 for s in samples if abs(s) > 1000)
peak = max((abs(s) for s in samples), default=0)
print("%d samples, %d above 1000, peak %d" % (len(samples), loud, peak))
# A tenth of a second of stereo output well above the noise floor.
assert loud >= 8820, "only %d samples above 1000" % loud
PY
echo "ok"
