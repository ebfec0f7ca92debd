#!/usr/bin/env bash
# The options' Music slider silences the menu's looping music: on SDL's disk
# audio driver the output holds music before the options are opened; Options,
# Music, Left held for 3 s and Backspace then leave only silence once the
# last menu click has died away.
export SDL_AUDIODRIVER=disk
source "$(dirname "$0")/menu.sh"
make_scratch
export SDL_DISKAUDIOFILE="$SCRATCH/audio.raw"
start_xvfb
start_game
WINDOW=$(wait_for_window 30)
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
wait_for_destroyed Logo 15 || fail "the splash did not give way to the main menu within 15 s"
sleep 1.5
before=$(stat -c %s "$SDL_DISKAUDIOFILE")

# Options is the second item of the main menu, Music the fourth of the options.
hold_key Down 0.2
hold_key Return 0.15
hold_key Down 0.6
hold_key Return 0.15
hold_key Left 3
hold_key BackSpace 0.15
sleep 2

press_alt_f4 "$WINDOW"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
python3 - "$SDL_DISKAUDIOFILE" "$before" <<'PY' || fail "the music slider did not silence the music"
import array, sys
samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    data = f.read()
samples.frombytes(data[: len(data) // 2 * 2])
if sys.byteorder == "big":
    samples.byteswap()
menu = samples[: int(sys.argv[2]) // 2]
second = 2 * 44100  # one second of 16-bit stereo at the mixer's rate
loud_menu = sum(1 for s in menu if abs(s) > 1000)
tail = samples[-second:]
loud_tail = sum(1 for s in tail if abs(s) > 200)
print("menu: %d samples, %d above 1000; last second: %d above 200"
      % (len(menu), loud_menu, loud_tail))
assert loud_menu >= 8820, "no music in the main menu"
assert len(samples) - len(menu) > 3 * second, "too little output after the options"
assert loud_tail == 0, "the last second still holds sound"
PY
echo "ok"
