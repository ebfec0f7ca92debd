# Shared steps of the end-to-end tests: a private X server, a scratch working
# directory holding a copy of Data, and the game started as a player would.
# Each test script is called as: test_x.sh <halvenor binary> <Data folder>

set -euo pipefail

GAME=$1
DATA=$2
# The tests' shared Python helpers (levelcompare.py) live beside this file.
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export PYTHONPATH="$E2E_DIR${PYTHONPATH:+:$PYTHONPATH}"
SCRATCH=$(mktemp -d /tmp/halvenor-e2e.XXXXXX)
XVFB_PID=
GAME_PID=

fail() {
    echo "FAIL: $*" >&2
    [ -f "$SCRATCH/stderr" ] && { echo "--- game's standard error:" >&2; cat "$SCRATCH/stderr" >&2; }
    exit 1
}

cleanup() {
    [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$SCRATCH"
}
trap cleanup EXIT

# A scratch working directory with its own copy of Data and its own lock
# folder, so a game the developer is running does not get in the way.
make_scratch() {
    cp -r "$DATA" "$SCRATCH/Data"
    rm -f "$SCRATCH/Data/resourcefiles.json"
    mkdir -p "$SCRATCH/lock"
    export HALVENOR_LOCK_DIR="$SCRATCH/lock"
    export HALVENOR_NONINTERACTIVE=1
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
}

start_xvfb() {
    command -v Xvfb >/dev/null || fail "Xvfb is not installed"
    local fifo="$SCRATCH/display"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" 2>"$SCRATCH/xvfb.log" &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || fail "Xvfb did not start"
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
}

# Starts the game in the scratch directory, with the arguments given (e.g.
# --editor); its exit code lands in $SCRATCH/exit when it ends (also a failing
# one: the subshell inherits set -e).
start_game() {
    (cd "$SCRATCH" && { code=0; "$GAME" "$@" >"$SCRATCH/stdout" 2>"$SCRATCH/stderr" || code=$?; echo $code >"$SCRATCH/exit"; }) &
    GAME_PID=$!
}

# The id of the window titled exactly "Halvenor", waiting up to $1 seconds.
wait_for_window() {
    local deadline=$((SECONDS + ${1:-30}))
    while [ $SECONDS -lt $deadline ]; do
        local id
        id=$(xdotool search --onlyvisible --name '^Halvenor$' 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        [ -f "$SCRATCH/exit" ] && fail "the game ended early with code $(cat "$SCRATCH/exit")"
        sleep 0.2
    done
    fail "no window titled Halvenor appeared"
}

# Alt+F4 as a person presses it: Alt held, F4 pressed and released, Alt let go.
press_alt_f4() {
    local window=$1
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool keydown Alt_L
    sleep 0.15
    xdotool keydown F4
    sleep 0.15
    xdotool keyup F4
    sleep 0.1
    xdotool keyup Alt_L
}

# Waits up to $1 seconds for the game to end and prints its exit code.
wait_for_exit() {
    local deadline=$((SECONDS + ${1:-20}))
    while [ $SECONDS -lt $deadline ]; do
        if [ -f "$SCRATCH/exit" ]; then
            GAME_PID=
            cat "$SCRATCH/exit"
            return 0
        fi
        sleep 0.1
    done
    fail "the game did not end within ${1:-20} seconds"
}
