#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. unit tests and end-to-end tests (the real binary under Xvfb),
#   2. the unit tests again, built with AddressSanitizer and
#      UndefinedBehaviorSanitizer,
#   3. a short run of each benchmark, so they keep building and running.
# Where clang-format is installed, the sources are checked against
# .clang-format first.
# HALVENOR_SKIP_SANITIZERS=1 leaves out step 2 for a quicker local run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/install-deps.sh"

if command -v clang-format >/dev/null; then
    echo "== formatting"
    (cd "$root" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror)
fi

echo "== build"
"$root/scripts/build.sh" "$root/build" -DHALVENOR_WERROR=ON

echo "== unit and end-to-end tests"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

if [ "${HALVENOR_SKIP_SANITIZERS:-0}" != 1 ]; then
    echo "== unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
    "$root/scripts/build.sh" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug \
        -DHALVENOR_SANITIZE=ON -DHALVENOR_BENCH=OFF -DHALVENOR_WERROR=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -L unit
fi

if [ -x "$root/build/bench/halvenor_bench" ]; then
    echo "== benchmarks (short run)"
    "$root/build/bench/halvenor_bench" --benchmark_min_time=0.01
fi
