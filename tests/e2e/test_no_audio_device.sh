#!/usr/bin/env bash
# With no audio device the game runs silent and still ends normally.
export SDL_AUDIODRIVER=no-such-driver
source "$(dirname "$0")/lib.sh"
make_scratch
start_xvfb
start_game
window=$(wait_for_window 30)
sleep 1
[ ! -f "$SCRATCH/exit" ] || fail "the game ended without a sound device"
press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "exit code $code, expected 0"
echo "ok"
