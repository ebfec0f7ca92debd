#!/usr/bin/env bash
# run-pose-check.sh TOOL PYTHON COMPARE EXPORT_DIR JSON ATLAS OUT
# Poses the export in EXPORT_DIR with skeleton-pose (the state runs use the
# reference's animation pairs), writes the result to OUT and compares it with
# EXPORT_DIR/reference.json. Fails when the tool fails or anything differs.
set -u
if [ "$#" -ne 7 ]; then
    echo "usage: $0 TOOL PYTHON COMPARE EXPORT_DIR JSON ATLAS OUT" >&2
    exit 2
fi
tool=$1 python=$2 compare=$3 dir=$4 json=$5 atlas=$6 out=$7
reference="$dir/reference.json"

mkdir -p "$(dirname "$out")" || exit 2
if ! "$tool" "$dir/$json" "$dir/$atlas" --pairs-from "$reference" >"$out"; then
    echo "skeleton-pose failed on $dir/$json" >&2
    exit 1
fi
exec "$python" "$compare" "$reference" "$out"
