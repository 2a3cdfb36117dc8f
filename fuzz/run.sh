#!/usr/bin/env bash
# Builds one fuzz target with clang and runs it on a corpus seeded from the shipped files.
#
#   fuzz/run.sh TARGET [SECONDS] [libFuzzer options ...]
#
# SECONDS defaults to 60; 0 runs every seed and regression input once and stops (a quick replay).
# The build goes to $DOUBLEROLL_FUZZ_BUILD (default build/fuzz); the corpus the fuzzer grows is kept
# there between runs, and crashing inputs land in its artifacts/TARGET/ folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${DOUBLEROLL_FUZZ_BUILD:-$root/build/fuzz}
targets=(level_format input_script save_file player_record configuration audio_configuration wav_file)

usage() {
    echo "usage: fuzz/run.sh TARGET [SECONDS] [libFuzzer options ...]" >&2
    echo "targets: ${targets[*]}" >&2
    exit 2
}

[[ $# -ge 1 ]] || usage
target=$1
shift
[[ " ${targets[*]} " == *" $target "* ]] || { echo "fuzz/run.sh: unknown target '$target'" >&2; usage; }
seconds=60
if [[ $# -ge 1 && $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi

# libFuzzer comes with clang; no other compiler has it.
compiler=${DOUBLEROLL_FUZZ_CXX:-}
if [[ -z $compiler ]]; then
    for candidate in clang++-14 clang++; do
        if command -v "$candidate" > /dev/null; then
            compiler=$(command -v "$candidate")
            break
        fi
    done
fi
if [[ -z $compiler ]]; then
    echo "fuzz/run.sh: neither clang++-14 nor clang++ is installed; the fuzz targets need clang's libFuzzer" >&2
    echo "(on Debian: apt-get install clang), or set DOUBLEROLL_FUZZ_CXX to a clang++" >&2
    exit 1
fi

if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DDOUBLEROLL_FUZZ=ON -DDOUBLEROLL_TESTS=OFF -DDOUBLEROLL_DESKTOP=OFF
fi
# Several targets may be started at once; their builds of the shared libraries take turns.
mkdir -p "$build"
if command -v flock > /dev/null; then
    flock "$build/.build-lock" cmake --build "$build" --target "fuzz_$target"
else
    cmake --build "$build" --target "fuzz_$target"
fi

# Seeds: the shipped files each reader meets in the game, and the inputs kept in fuzz/corpus.
seeds=$build/seeds/$target
rm -rf "$seeds"
mkdir -p "$seeds"
copy_seeds() {
    for file in "$@"; do
        [[ -f $file ]] && cp "$file" "$seeds/$(echo "${file#"$root"/}" | tr '/' '_')"
    done
    return 0
}
shopt -s nullglob globstar
case $target in
    level_format) copy_seeds "$root"/assets/levels/*.level "$root"/tests/fixtures/**/*.level ;;
    configuration)
        for file in "$root"/assets/_Configuration/*.json; do
            [[ $(basename "$file") == AudioConfiguration.json ]] || copy_seeds "$file"
        done
        ;;
    audio_configuration) copy_seeds "$root"/assets/_Configuration/AudioConfiguration.json ;;
    save_file) copy_seeds "$root"/fuzz/corpus/player_record/* ;;
esac
copy_seeds "$root"/fuzz/corpus/"$target"/*

corpus=$build/corpus/$target
artifacts=$build/artifacts/$target
mkdir -p "$corpus" "$artifacts"

options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/")
case $target in
    # Level files may be 100 x 100 cells, larger than libFuzzer's usual 4 KiB.
    level_format) options+=(-dict="$root/fuzz/dict/$target.dict" -max_len=16384) ;;
    input_script | wav_file) options+=(-dict="$root/fuzz/dict/$target.dict") ;;
    # Configuration files must be large enough to nest tens of thousands of levels deep, where the
    # stack once overflowed.
    configuration | audio_configuration) options+=(-dict="$root/fuzz/dict/json.dict" -max_len=131072) ;;
    player_record | save_file) options+=(-dict="$root/fuzz/dict/json.dict") ;;
esac
if [[ $seconds -eq 0 ]]; then
    options+=(-runs=0)
else
    options+=(-max_total_time="$seconds" -print_final_stats=1)
fi

# The save file target writes its file atomically (flushed to the disk) on every run: a memory-backed
# temporary folder makes that ten times faster.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi

echo "fuzz/run.sh: $target for ${seconds}s; corpus $corpus; crashes go to $artifacts/" >&2
exec "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$corpus" "$seeds"
