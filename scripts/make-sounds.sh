#!/usr/bin/env bash
# Builds the sound generator and rewrites Data/Music with it:
# scripts/make-sounds.sh [BUILD_DIR]  (default: build). Needs libvorbis-dev;
# the game itself does not.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
cmake --build "$dir" --target soundgen
"$dir/tools/soundgen/soundgen" "$root/Data/Music"
