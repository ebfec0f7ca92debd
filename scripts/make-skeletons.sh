#!/usr/bin/env bash
# Builds the skeleton-export generator and rewrites Data/Spine with it:
# scripts/make-skeletons.sh [BUILD_DIR]  (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
cmake --build "$dir" --target skeletongen
rm -rf "$root/Data/Spine"
"$dir/tools/skeletongen/skeletongen" "$root/Data/Spine"
