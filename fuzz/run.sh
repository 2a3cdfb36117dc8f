#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them on a corpus seeded from the shipped files.
#
#   fuzz/run.sh TARGET [SECONDS] [libFuzzer options ...]   one target, in the foreground
#   fuzz/run.sh --minutes N [TARGET]                       every target (or the one) at once, for N
#                                                          minutes; prints each one's executions
#                                                          (kept in BUILD/executions.txt)
#
# SECONDS defaults to 60; 0 runs every seed and regression input once and stops (a quick replay).
# The build goes to $DOUBLEROLL_FUZZ_BUILD (default build/fuzz); the corpus the fuzzer grows is kept
# there between runs, and crashing inputs land in its artifacts/TARGET/ folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../scripts/lib/fuzz.sh
source "$root/scripts/lib/fuzz.sh"
build=${DOUBLEROLL_FUZZ_BUILD:-$root/build/fuzz}
targets=("${DOUBLEROLL_FUZZ_TARGETS[@]}")

usage() {
    echo "usage: fuzz/run.sh TARGET [SECONDS] [libFuzzer options ...]" >&2
    echo "       fuzz/run.sh --minutes N [TARGET]" >&2
    echo "targets: ${targets[*]}" >&2
    exit 2
}

known() {
    [[ " ${targets[*]} " == *" $1 "* ]] || {
        echo "fuzz/run.sh: unknown target '$1'" >&2
        usage
    }
}

[[ $# -ge 1 ]] || usage

if [[ $1 == --minutes ]]; then
    [[ $# -ge 2 && $2 =~ ^[0-9]+$ && $2 -gt 0 ]] || usage
    minutes=$2
    shift 2
    if [[ $# -ge 1 ]]; then
        known "$1"
        targets=("$1")
        shift
    fi
    [[ $# -eq 0 ]] || usage
    doubleroll_fuzz_build "$root" "$build" "${targets[@]/#/fuzz_}"
    echo "fuzz/run.sh: ${targets[*]} for $minutes min; corpus $build/corpus/; crashes go to $build/artifacts/" >&2
    # The executions of each target are kept beside the corpus too, for docs/RELIABILITY.md.
    doubleroll_fuzz_run "$root" "$build" "$build" $((minutes * 60)) "${targets[@]}" | tee "$build/executions.txt"
    exit
fi

target=$1
shift
known "$target"
seconds=60
if [[ $# -ge 1 && $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi

doubleroll_fuzz_build "$root" "$build" "fuzz_$target"

seeds=$build/seeds/$target
doubleroll_fuzz_seeds "$root" "$target" "$seeds"
corpus=$build/corpus/$target
artifacts=$build/artifacts/$target
mkdir -p "$corpus" "$artifacts"

mapfile -t options < <(doubleroll_fuzz_options "$root" "$target")
options+=(-artifact_prefix="$artifacts/")
if [[ $seconds -eq 0 ]]; then
    options+=(-runs=0)
else
    options+=(-max_total_time="$seconds" -print_final_stats=1)
fi

doubleroll_fuzz_tmpdir
echo "fuzz/run.sh: $target for ${seconds}s; corpus $corpus; crashes go to $artifacts/" >&2
exec "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$corpus" "$seeds"
