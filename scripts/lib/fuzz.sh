# shellcheck shell=bash
# Building and running the libFuzzer targets in fuzz/: one clang build folder for all of them, the
# seeds and options each target is run with, and a runner that starts several targets at once and
# reports, per target, its executions and anything it found.
#
# Sourced by fuzz/run.sh (runs on request) and scripts/test (a bounded run of every target on a copy
# of the committed corpus, failing on any finding).

DOUBLEROLL_FUZZ_TARGETS=(level_format input_script save_file player_record configuration audio_configuration wav_file stars_file)

# Prints the clang++ to build with: $DOUBLEROLL_FUZZ_CXX, else clang++, else clang++-14. libFuzzer
# comes with clang; no other compiler has it.
doubleroll_fuzz_compiler() {
    local candidate
    if [[ -n ${DOUBLEROLL_FUZZ_CXX:-} ]]; then
        printf '%s\n' "$DOUBLEROLL_FUZZ_CXX"
        return 0
    fi
    for candidate in clang++ clang++-14; do
        if command -v "$candidate" >/dev/null; then
            command -v "$candidate"
            return 0
        fi
    done
    echo "fuzz: neither clang++ nor clang++-14 is installed; the fuzz targets need clang's libFuzzer" >&2
    echo "(on Debian: apt-get install clang libclang-rt-14-dev), or set DOUBLEROLL_FUZZ_CXX to a clang++" >&2
    return 1
}

# doubleroll_fuzz_build ROOT BUILD [TARGET ...]: configures BUILD (always, so that a folder made with
# another compiler is noticed) and builds the named targets, or all of them.
doubleroll_fuzz_build() {
    local root=$1 build=$2 compiler
    shift 2
    compiler=$(doubleroll_fuzz_compiler) || return 1
    local targets=("$@")
    ((${#targets[@]} != 0)) || targets=(fuzz_targets)
    mkdir -p "$build"
    # Several run.sh may be started at once; their builds of the shared libraries take turns.
    (
        if command -v flock >/dev/null; then
            flock 9
        fi
        CXX=$compiler cmake -S "$root" -B "$build" -G Ninja \
            -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DDOUBLEROLL_FUZZ=ON -DDOUBLEROLL_TESTS=OFF -DDOUBLEROLL_DESKTOP=OFF >/dev/null &&
            cmake --build "$build" --target "${targets[@]}" --parallel "${DOUBLEROLL_FUZZ_BUILD_JOBS:-$(nproc)}"
    ) 9>"$build/.build-lock"
}

# doubleroll_fuzz_seeds ROOT TARGET DIR: fills DIR afresh with the shipped files the target's reader
# meets in the game and the inputs kept in fuzz/corpus/TARGET. The repository is only read.
doubleroll_fuzz_seeds() {
    local root=$1 target=$2 seeds=$3 file
    rm -rf "$seeds"
    mkdir -p "$seeds"
    copy_seeds() {
        for file in "$@"; do
            [[ -f $file ]] && cp "$file" "$seeds/$(echo "${file#"$root"/}" | tr '/' '_')"
        done
        return 0
    }
    local nullglob globstar
    nullglob=$(shopt -p nullglob || true) globstar=$(shopt -p globstar || true)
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
    eval "$nullglob; $globstar"
    unset -f copy_seeds
}

# doubleroll_fuzz_options ROOT TARGET: prints, one a line, the libFuzzer options the target is always
# run with (dictionary, input size, limits).
doubleroll_fuzz_options() {
    local root=$1 target=$2
    printf '%s\n' -timeout=10 -rss_limit_mb=2048
    case $target in
        # Level files may be 100 x 100 cells, larger than libFuzzer's usual 4 KiB.
        level_format) printf '%s\n' -dict="$root/fuzz/dict/$target.dict" -max_len=16384 ;;
        input_script | wav_file) printf '%s\n' -dict="$root/fuzz/dict/$target.dict" ;;
        # Configuration files must be large enough to nest tens of thousands of levels deep, where
        # the stack once overflowed.
        configuration | audio_configuration) printf '%s\n' -dict="$root/fuzz/dict/json.dict" -max_len=131072 ;;
        player_record | save_file | stars_file) printf '%s\n' -dict="$root/fuzz/dict/json.dict" ;;
    esac
}

# The save file target writes its file atomically (flushed to the disk) on every run: a memory-backed
# temporary folder makes that ten times faster.
doubleroll_fuzz_tmpdir() {
    if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
        export TMPDIR=/dev/shm
    fi
}

# doubleroll_fuzz_run ROOT BUILD WORK SECONDS TARGET ...: fuzzes every TARGET at once for SECONDS,
# each on WORK/corpus/TARGET (kept, and grown) plus fresh seeds, its log in WORK/logs/TARGET.log and
# its findings in WORK/artifacts/TARGET/. Prints a line per target with its executions, and for a
# target that found something its artifacts and the end of its log. Fails if any target did.
doubleroll_fuzz_run() {
    local root=$1 build=$2 work=$3 seconds=$4
    shift 4
    local target pids=() status=0
    doubleroll_fuzz_tmpdir
    mkdir -p "$work/logs"
    # Findings of earlier runs stay where they are; only this run's count.
    touch "$work/logs/.start"
    for target in "$@"; do
        local corpus=$work/corpus/$target artifacts=$work/artifacts/$target options
        mkdir -p "$corpus" "$artifacts"
        doubleroll_fuzz_seeds "$root" "$target" "$work/seeds/$target"
        mapfile -t options < <(doubleroll_fuzz_options "$root" "$target")
        # The outer timeout catches a fuzzer stuck where its own -timeout cannot see (start-up, exit).
        UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
            timeout --kill-after=10 $((seconds + 120)) \
            "$build/fuzz/fuzz_$target" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$artifacts/" "$corpus" "$work/seeds/$target" \
            >"$work/logs/$target.log" 2>&1 &
        pids+=($!)
    done
    local index=0 code executions found
    for target in "$@"; do
        code=0
        wait "${pids[index]}" || code=$?
        index=$((index + 1))
        executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/logs/$target.log" | tail -n 1)
        found=$(find "$work/artifacts/$target" -type f -newer "$work/logs/.start" | sort)
        if ((code == 0)) && [[ -z $found ]]; then
            printf 'fuzz: %-20s ok, %s executions in %ss\n' "$target" "${executions:-?}" "$seconds"
            continue
        fi
        status=1
        if ((code == 124 || code == 137)); then
            printf 'fuzz: %-20s FAILED: still running after %ss (hung)\n' "$target" $((seconds + 120)) >&2
        else
            printf 'fuzz: %-20s FAILED (exit %s), %s executions\n' "$target" "$code" "${executions:-?}" >&2
        fi
        local artifact
        while IFS= read -r artifact; do
            if [[ -n $artifact ]]; then printf 'fuzz: %-20s   artifact: %s\n' "$target" "$artifact" >&2; fi
        done <<<"$found"
        echo "fuzz: $target: end of $work/logs/$target.log:" >&2
        tail -n 40 "$work/logs/$target.log" | sed 's/^/    /' >&2
    done
    return "$status"
}

# doubleroll_fuzz_check ROOT [SECONDS]: the test step. Builds every target once, then fuzzes all of
# them at once for SECONDS (default 25) on a fresh copy of the committed corpus under build/fuzz/check;
# fails on any crash, leak, hang or sanitizer report, naming the target and the input left behind.
doubleroll_fuzz_check() {
    local root=$1 seconds=${2:-25} build=$1/build/fuzz
    doubleroll_fuzz_build "$root" "$build" || {
        echo "fuzz: the build of the fuzz targets failed" >&2
        return 1
    }
    rm -rf "$build/check"
    doubleroll_fuzz_run "$root" "$build" "$build/check" "$seconds" "${DOUBLEROLL_FUZZ_TARGETS[@]}"
}
