#!/usr/bin/env bash
# Builds the sprite generator and rewrites Data/Sprites with it:
# scripts/make-sprites.sh [BUILD_DIR]  (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
cmake --build "$dir" --target spritegen
"$dir/tools/spritegen/spritegen" "$root/Data/Sprites"
