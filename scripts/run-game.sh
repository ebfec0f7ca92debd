#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it from the repository
# root, where its "Data" folder is.
#
#   scripts/run-game.sh [--level FILE] [ARGUMENTS...]
#
# --level FILE starts the game on Data/Levels/FILE instead of the splash: the
# game runs in a fresh copy of Data (build-release/level-trial), with FILE as
# the level it loads first, so nothing in the repository's Data changes. Other
# arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
level=
if [ "${1:-}" = "--level" ]; then
    level=${2:?"--level needs a file of Data/Levels, e.g. Tutorial.json"}
    shift 2
    [ -f "$root/Data/Levels/$level" ] || { echo "no level Data/Levels/$level" >&2; exit 2; }
fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release \
    -DHALVENOR_TESTS=OFF -DHALVENOR_BENCH=OFF
if [ -z "$level" ]; then
    cd "$root"
    exec "$root/build-release/halvenor" "$@"
fi
trial="$root/build-release/level-trial"
rm -rf "$trial"
mkdir -p "$trial"
cp -r "$root/Data" "$trial/Data"
rm -f "$trial/Data/resourcefiles.json"
cp "$root/Data/Levels/$level" "$trial/Data/Levels/SarvoltLogo.json"
cd "$trial"
exec "$root/build-release/halvenor" "$@"
