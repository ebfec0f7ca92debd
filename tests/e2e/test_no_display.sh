#!/usr/bin/env bash
# Without a display the game cannot open its window: exit code 1 and the
# reason on standard error.
source "$(dirname "$0")/lib.sh"
make_scratch
unset DISPLAY WAYLAND_DISPLAY
set +e
(cd "$SCRATCH" && timeout 20 "$GAME" >"$SCRATCH/stdout" 2>"$SCRATCH/stderr")
code=$?
set -e
[ "$code" = 1 ] || fail "exit code $code, expected 1"
# Which step fails depends on the video drivers SDL finds (without X it may
# fall back to an offscreen one); each says so on standard error.
grep -qE "^halvenor: Couldn't (initialize SDL|open the window|create a context|initialize glew): .+" \
    "$SCRATCH/stderr" || fail "standard error does not say why"
echo "ok"
