# shellcheck shell=bash
# What bench's instruction counts share (bench/cast_instructions.sh, bench/solver_instructions.sh):
# the checks before valgrind runs, a scratch folder, and one benchmark run under callgrind. Sourced.

# callgrind_prepare SCRIPT BUILD_DIR PROGRAM: sets `script` (the name messages give), `program`
# (BUILD_DIR/bench/PROGRAM) and `work` (a scratch folder, removed at exit); exits 1 when the program
# is not built or valgrind is not installed.
callgrind_prepare() {
    script="$1"
    program="$2/bench/$3"
    [[ -x "$program" ]] || {
        echo "$script: $program is not built" >&2
        exit 1
    }
    command -v valgrind >/dev/null || {
        echo "$script: valgrind is not installed" >&2
        exit 1
    }
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
}

# callgrind_count NAME BENCHMARK COLLECT [FLAGS...]: runs BENCHMARK alone under callgrind with FLAGS,
# collecting inside the functions COLLECT names; its output in $work/NAME.out, what the benchmark
# printed in $work/NAME.stdout. A run that fails shows the end of its log and exits 1.
callgrind_count() {
    local name="$1" benchmark="$2" collect="$3"
    shift 3
    valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" --toggle-collect="$collect" \
        "$program" --benchmark_filter="^$benchmark\$" "$@" >"$work/$name.stdout" 2>"$work/$name.log" || {
        echo "$script: $benchmark failed under valgrind:" >&2
        tail -n 20 "$work/$name.log" >&2
        exit 1
    }
}
