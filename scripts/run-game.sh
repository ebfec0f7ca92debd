#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it from the repository
# root, where its "Data" folder is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release \
    -DHALVENOR_TESTS=OFF -DHALVENOR_BENCH=OFF
cd "$root"
exec "$root/build-release/halvenor"
