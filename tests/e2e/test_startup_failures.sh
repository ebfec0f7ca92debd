#!/usr/bin/env bash
# Each way the window or the GL context can fail to come up ends the game with
# exit code 1 and the reason on standard error, without hanging.
source "$(dirname "$0")/lib.sh"
make_scratch
start_xvfb

# environment that provokes the failure | message expected on standard error
# (SDL's offscreen driver opens windows through EGL, while GLEW wants GLX)
cases=(
    "SDL_VIDEODRIVER=no-such-driver|Couldn't initialize SDL"
    "SDL_VIDEODRIVER=offscreen SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1|Couldn't open the window"
    "MESA_GL_VERSION_OVERRIDE=3.3|Couldn't create a context"
    "SDL_VIDEODRIVER=offscreen|Couldn't initialize glew"
)
for entry in "${cases[@]}"; do
    read -r -a setting <<<"${entry%%|*}"
    message=${entry#*|}
    set +e
    (cd "$SCRATCH" && env "${setting[@]}" timeout 20 "$GAME" >"$SCRATCH/stdout" 2>"$SCRATCH/stderr")
    code=$?
    set -e
    [ "$code" = 1 ] || fail "${setting[*]}: exit code $code, expected 1"
    grep -qF "$message" "$SCRATCH/stderr" || fail "${setting[*]}: standard error lacks \"$message\""
done
echo "ok"
