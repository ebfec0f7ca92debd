#!/usr/bin/env bash
# Runs the renderer, transform and level-load benchmarks side by side in one
# run and prints the ratios that say how they scale:
#   - a frame against the minimal loop of the same quads (vs_minimal_loop),
#   - a frame of particles against a frame of as many sprites (vs_sprites),
#   - the transform update per object at 10,000 against 1,000 objects,
#   - a level load against a bare parse of the same text (vs_bare_parse).
# Each figure is the median of the repetitions.
#
#   bench/ratios.sh [BUILD_DIR] [REPETITIONS]     (defaults: build, 3)
#
# The render benchmark needs a display; it runs under tests/with-xvfb.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
repetitions=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

flags=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
       --benchmark_format=json)
(cd "$root" && "$build/bench/halvenor_bench" \
    --benchmark_filter='BM_LoadLevel|BM_BareParse|BM_UpdateAllTransforms' "${flags[@]}" \
    >"$out/level.json")
"$root/tests/with-xvfb.sh" "$build/bench/halvenor_render_bench" "${flags[@]}" \
    >"$out/render.json"

python3 - "$out/level.json" "$out/render.json" <<'PY'
import json
import sys

# The medians; with a single repetition there are none, and the one run
# stands for itself.
medians = {}
singles = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for run in json.load(f)["benchmarks"]:
            if run.get("aggregate_name") == "median":
                medians[run["run_name"]] = run
            elif run.get("run_type") == "iteration":
                singles.setdefault(run["run_name"], run)
for name, run in singles.items():
    medians.setdefault(name, run)

def counter(name, key):
    run = medians.get(name)
    return run.get(key) if run else None

def show(label, value, goal=""):
    text = "missing" if value is None else f"{value:.2f}"
    print(f"{label:<58} {text:>8}  {goal}")

print("medians of the repetitions (the run itself when there was one)")
frame = {n: counter(f"BM_RenderFrame/{n}", "vs_minimal_loop") for n in (100, 1000, 5000)}
for n, ratio in frame.items():
    show(f"RenderFrame vs minimal loop, {n} sprites", ratio,
         "goal <= 1.5" if n != 100 else "")
if frame[100] is not None and frame[5000] is not None:
    show("RenderFrame ratio at 5,000 over the ratio at 100", frame[5000] / frame[100],
         "goal <= 1.0")

for n in (120, 1000):
    name = f"BM_RenderParticles/{n}"
    show(f"RenderParticles ns per particle, {n}", counter(name, "ns_per_particle"))
    show(f"RenderParticles ns per sprite of as many sprites, {n}", counter(name, "ns_per_sprite"))
    show(f"RenderParticles per particle over per sprite, {n}", counter(name, "vs_sprites"))

small = counter("BM_UpdateAllTransforms/1000", "ns_per_object")
large = counter("BM_UpdateAllTransforms/10000", "ns_per_object")
show("UpdateAllTransforms ns per object, 1,000", small)
show("UpdateAllTransforms ns per object, 10,000", large)
if small and large is not None:
    show("UpdateAllTransforms per object, 10,000 over 1,000", large / small, "goal <= 1.5")

for name in ("BM_LoadLevel", "BM_LoadLevelSharedName"):
    for n in (1000, 10000):
        show(f"{name[3:]} vs bare parse, {n} objects", counter(f"{name}/{n}", "vs_bare_parse"),
             "goal <= 1.5")
PY
