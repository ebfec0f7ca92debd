#!/usr/bin/env bash
# A jar breaks beside the player and a guard hears it: the game runs on SDL's
# disk audio driver, which writes what the device would play to a file.
#   - A player standing beside a jar breaks it at once: the output holds the
#     breaking sound, and "HiJson" (written at the quit) shows the jar where
#     it stood with the broken picture, the spawned "VasijaSound_1" at it, and
#     the guard that started 4 units beyond it waiting at the jar's x.
#   - The same level with the jar out of the player's reach stays silent, and
#     the jar, whole, and the guard keep their places.
export SDL_AUDIODRIVER=disk
source "$(dirname "$0")/player.sh"
FIXTURES="$(cd "$(dirname "$0")/fixtures" && pwd)"

# Runs LEVEL long enough for the guard to turn (about 1 s) and walk there
# (3 s), and quits while it waits at the noise (4 s); the output lands in
# $SCRATCH/audio.raw.
run_jar_level() {
    LEVEL="$FIXTURES/$1"
    start_level_with_audio
    sleep 4.5
    quit_game
}

start_level_with_audio() {
    if [ -n "${WINDOW:-}" ]; then
        cleanup
        SCRATCH=$(mktemp -d /tmp/halvenor-e2e.XXXXXX)
        XVFB_PID=
        GAME_PID=
        WINDOW=
    fi
    export SDL_DISKAUDIOFILE="$SCRATCH/audio.raw"
    start_level
}

# The count of 16-bit samples in the output louder than 1000.
loud_samples() {
    python3 - "$SDL_DISKAUDIOFILE" <<'PY'
import array, sys
samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    data = f.read()
samples.frombytes(data[: len(data) // 2 * 2])
if sys.byteorder == "big":
    samples.byteswap()
print(sum(1 for s in samples if abs(s) > 1000))
PY
}

# --- the jar beside the player --------------------------------------------------------
run_jar_level JarBeside.json
# SDL's disk driver announces itself there; nothing else may.
! grep -v -e "disk i/o audio driver" -e "Writing to file" "$SCRATCH/stderr" >/dev/null ||
    fail "the level's load or play wrote to standard error"
[ -s "$SDL_DISKAUDIOFILE" ] || fail "the disk audio driver wrote nothing"
loud=$(loud_samples)
echo "beside the jar: $loud samples above 1000"
[ "$loud" -ge 2000 ] || fail "the break is not in the output ($loud loud samples)"
check_world '
def one(prefix):
    found = named(prefix)
    assert len(found) == 1, "expected one %s, found %d" % (prefix, len(found))
    return found[0]

def renderable(obj):
    return [c for c in obj["comps"] if c[".type"] == "Renderable"][0]

start_of = {c[".name"]: position(c) for c in level["children"]}
jar, guard = one("Jar_"), one("Guard_")
sounds = [c for c in world["children"] if c[".name"] == "VasijaSound_1"]
print("jar at", position(jar), "guard at", position(guard),
      "sounds", [position(s) for s in sounds])
def near(a, b, tolerance=1e-4):
    return abs(a[0] - b[0]) <= tolerance and abs(a[1] - b[1]) <= tolerance

assert near(position(jar), start_of["Jar"]), "the jar moved to %s" % (position(jar),)
assert renderable(jar)["filenameDay"] == "Data/Sprites/Jar_Broken.png", "the jar is not broken"
assert len(sounds) == 1, "no VasijaSound_1"
assert near(position(sounds[0]), start_of["Jar"]), "the sound is not at the jar"
assert abs(start_of["Guard"][0] - start_of["Jar"][0]) == 4.0, "the fixture moved its guard"
assert abs(position(guard)[0] - start_of["Jar"][0]) <= 0.15, \
    "the guard stands at x %.2f, not at the jar" % position(guard)[0]
assert abs(position(guard)[1] - start_of["Guard"][1]) <= 1e-4, "the guard left its height"
' "the jar did not break, or the guard did not go to it"

# --- the jar out of reach ---------------------------------------------------------------
run_jar_level JarOutOfReach.json
[ -s "$SDL_DISKAUDIOFILE" ] || fail "the disk audio driver wrote nothing"
loud=$(loud_samples)
echo "out of reach: $loud samples above 1000"
[ "$loud" -le 20 ] || fail "a level with no jar broken is not silent ($loud loud samples)"
check_world '
start_of = {c[".name"]: position(c) for c in level["children"]}
jar, guard = named("Jar_")[0], named("Guard_")[0]
print("jar at", position(jar), "guard at", position(guard))
sprite = [c for c in jar["comps"] if c[".type"] == "Renderable"][0]
assert sprite["filenameDay"] == "Data/Sprites/Jar.png", "the jar broke"
assert not [c for c in world["children"] if c[".name"].startswith("VasijaSound")], "a sound spawned"
assert abs(position(jar)[0] - start_of["Jar"][0]) <= 1e-4 and \
    abs(position(jar)[1] - start_of["Jar"][1]) <= 1e-4, "the jar moved"
assert abs(position(guard)[0] - start_of["Guard"][0]) < 1e-3, "the guard left its post"
' "the jar out of reach changed"
echo "ok"
