#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. unit tests and end-to-end tests (the real binary under Xvfb),
#   2. the unit tests again, built with AddressSanitizer and
#      UndefinedBehaviorSanitizer,
#   3. a minute of fuzzing the level and archetype readers (clang's
#      libFuzzer with both sanitizers) from the seeds in fuzz/corpus and the
#      levels in Data/Levels,
#   4. a short run of each benchmark, so they keep building and running.
# Where clang-format is installed, the sources are checked against
# .clang-format first.
# HALVENOR_SKIP_SANITIZERS=1 leaves out steps 2 and 3 for a quicker local run;
# HALVENOR_SKIP_FUZZ=1 leaves out step 3 only. A fuzzer finding is kept in
# build-fuzz/findings.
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

if [ "${HALVENOR_SKIP_SANITIZERS:-0}" != 1 ] && [ "${HALVENOR_SKIP_FUZZ:-0}" != 1 ]; then
    echo "== fuzzing the level and archetype readers"
    CC=clang CXX=clang++ "$root/scripts/build.sh" "$root/build-fuzz" \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DHALVENOR_FUZZ=ON -DHALVENOR_TESTS=OFF -DHALVENOR_BENCH=OFF
    # The fuzzer grows the corpus it is given and the readers may write into
    # the working directory: both live in a scratch folder, not in the tree.
    fuzz_tmp=$(mktemp -d)
    mkdir "$fuzz_tmp/corpus" "$fuzz_tmp/work"
    cp "$root"/fuzz/corpus/* "$fuzz_tmp/corpus/"
    for level in "$root"/Data/Levels/*.json; do
        [ -e "$level" ] || continue
        cp "$level" "$fuzz_tmp/corpus/data-$(basename "$level")"
    done
    mkdir -p "$root/build-fuzz/findings"
    fuzz_status=0
    (cd "$fuzz_tmp/work" &&
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$root/build-fuzz/fuzz/halvenor_level_fuzzer" -max_total_time=60 -timeout=10 \
            -rss_limit_mb=2048 -max_len=65536 -dict="$root/fuzz/level.dict" \
            -artifact_prefix="$root/build-fuzz/findings/" -verbosity=0 -print_final_stats=1 \
            "$fuzz_tmp/corpus") || fuzz_status=$?
    rm -rf "$fuzz_tmp"
    if [ "$fuzz_status" != 0 ]; then
        echo "fuzzing failed (status $fuzz_status); the input is in $root/build-fuzz/findings" >&2
        exit 1
    fi
fi

if [ -x "$root/build/bench/halvenor_bench" ]; then
    echo "== benchmarks (short run)"
    "$root/build/bench/halvenor_bench" --benchmark_min_time=0.01
fi
if [ -x "$root/build/bench/halvenor_render_bench" ]; then
    echo "== render benchmark (short run, under Xvfb)"
    "$root/tests/with-xvfb.sh" "$root/build/bench/halvenor_render_bench" --benchmark_min_time=0.01
fi
