#!/usr/bin/env bash
# A second copy started while one runs exits with -1 (255) at once and opens
# no window; the first copy is unaffected.
source "$(dirname "$0")/lib.sh"
make_scratch
start_xvfb
start_game
window=$(wait_for_window 30)

set +e
(cd "$SCRATCH" && timeout 10 "$GAME" >"$SCRATCH/second.out" 2>&1)
second=$?
set -e
[ "$second" = 255 ] || fail "second copy exited with $second, expected 255"
windows=$(xdotool search --name '^Halvenor$' 2>/dev/null | wc -l)
[ "$windows" = 1 ] || fail "$windows windows titled Halvenor, expected 1"
[ ! -f "$SCRATCH/exit" ] || fail "the first copy ended"

press_alt_f4 "$window"
code=$(wait_for_exit 20)
[ "$code" = 0 ] || fail "first copy's exit code $code, expected 0"
echo "ok"
