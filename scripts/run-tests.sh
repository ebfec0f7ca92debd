#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. unit tests and end-to-end tests (the real binary under Xvfb),
#   2. the unit tests again, built with AddressSanitizer and
#      UndefinedBehaviorSanitizer, and in that build 100 loads of the
#      shipped levels and the end-to-end fixtures, checked for leaks
#      (LeakSanitizer), open files and per-space lists left behind,
#   3. a minute each of fuzzing the level and archetype readers and the
#      skeleton and atlas readers (clang's libFuzzer with both sanitizers)
#      from the seeds in fuzz/ and the files in Data,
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

    echo "== level reloads with AddressSanitizer and LeakSanitizer"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$root/build-sanitize/tests/reliability/halvenor_level_reloads" \
        "$root/Data" "$root/tests/e2e/fixtures"
fi

# run_fuzzer NAME DICT SEED... : a minute of libFuzzer on the harness NAME
# from copies of the seeds, in a scratch folder (the fuzzer grows the corpus
# it is given and the readers may write into the working directory).
run_fuzzer() {
    local name=$1 dict=$2
    shift 2
    local fuzz_tmp
    fuzz_tmp=$(mktemp -d)
    mkdir "$fuzz_tmp/corpus" "$fuzz_tmp/work"
    local seed
    for seed in "$@"; do
        [ -f "$seed" ] || continue
        cp "$seed" "$fuzz_tmp/corpus/$(echo "$seed" | tr '/' '_')"
    done
    mkdir -p "$root/build-fuzz/findings"
    local dict_flag=()
    [ -n "$dict" ] && dict_flag=(-dict="$dict")
    local fuzz_status=0
    (cd "$fuzz_tmp/work" &&
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$root/build-fuzz/fuzz/$name" -max_total_time=60 -timeout=10 \
            -rss_limit_mb=2048 -max_len=65536 "${dict_flag[@]}" \
            -artifact_prefix="$root/build-fuzz/findings/" -verbosity=0 -print_final_stats=1 \
            "$fuzz_tmp/corpus") || fuzz_status=$?
    rm -rf "$fuzz_tmp"
    if [ "$fuzz_status" != 0 ]; then
        echo "fuzzing $name failed (status $fuzz_status); the input is in $root/build-fuzz/findings" >&2
        exit 1
    fi
}

if [ "${HALVENOR_SKIP_SANITIZERS:-0}" != 1 ] && [ "${HALVENOR_SKIP_FUZZ:-0}" != 1 ]; then
    CC=clang CXX=clang++ "$root/scripts/build.sh" "$root/build-fuzz" \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DHALVENOR_FUZZ=ON -DHALVENOR_TESTS=OFF -DHALVENOR_BENCH=OFF
    echo "== fuzzing the level and archetype readers"
    run_fuzzer halvenor_level_fuzzer "$root/fuzz/level.dict" "$root"/fuzz/corpus/* "$root"/Data/Levels/*.json
    if [ -x "$root/build-fuzz/fuzz/halvenor_skeleton_fuzzer" ]; then
        echo "== fuzzing the skeleton and atlas readers"
        run_fuzzer halvenor_skeleton_fuzzer "" "$root"/fuzz/skeleton-corpus/* \
            "$root"/Data/Spine/*/export/*.json "$root"/Data/Spine/*/export/*.atlas
    fi
fi

if [ -x "$root/build/bench/halvenor_bench" ]; then
    echo "== benchmarks (short run)"
    # From the root: the skeleton benchmark reads Data/Spine.
    (cd "$root" && "$root/build/bench/halvenor_bench" --benchmark_min_time=0.01)
fi
if [ -x "$root/build/bench/halvenor_render_bench" ]; then
    echo "== render benchmark (short run, under Xvfb)"
    "$root/tests/with-xvfb.sh" "$root/build/bench/halvenor_render_bench" --benchmark_min_time=0.01
fi
