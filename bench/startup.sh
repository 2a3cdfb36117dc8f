#!/usr/bin/env bash
# Start-up and peak memory of the desktop game against our bare window, as whole processes.
#
#   bench/startup.sh BUILD_DIR [--quick]
#
# Both programs run under one virtual X server (Mesa's software renderer), each from its start to
# its first presented frame and its exit: the game with --frames 1, the bare window
# (doubleroll-bare-window) as it is. Each is run once to warm the disk cache, the game's font cache
# and the driver's shader cache, then RUNS times each, in turns (3 with --quick, 11 otherwise).
# Prints one JSON object on standard output:
#   {"game_startup_s": median, "bare_startup_s": median, "game_peak_mib": x, "bare_peak_mib": y, "runs": n}
# with the median wall time and the median of the runs' peak resident memory. Nothing is judged
# here. Anything missing (a program, Xvfb, GNU time) is said on standard error with exit code 2.
set -euo pipefail
shopt -s inherit_errexit

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=SCRIPTDIR/../scripts/lib/window_bench.sh
source "$source_dir/scripts/lib/window_bench.sh"
# One X server for every run.
doubleroll_window_bench bench/startup.sh "" "$@"
runs=$((quick ? 3 : 11))

# run_once LABEL PROGRAM ARGS...: prints "seconds kib" of one run; a failed run stops the bench.
run_once() {
    local label="$1"
    shift
    local start end
    start="$(date +%s%N)"
    if ! /usr/bin/time -f '%M' -o "$scratch/time" "$@" >"$scratch/out" 2>&1; then
        echo "bench/startup.sh: the $label run failed:" >&2
        tail -n 20 "$scratch/out" >&2
        exit 1
    fi
    end="$(date +%s%N)"
    echo "$(((end - start) / 1000)) $(tail -n 1 "$scratch/time")"
}

# median FILE: prints "median_seconds median_mib" of the "micros kib" lines of FILE.
median() {
    local middle=$(((runs + 1) / 2))
    local micros kib
    micros="$(cut -d' ' -f1 "$1" | sort -n | sed -n "${middle}p")"
    kib="$(cut -d' ' -f2 "$1" | sort -n | sed -n "${middle}p")"
    awk -v us="$micros" -v kib="$kib" 'BEGIN { printf "%.4f %.1f\n", us / 1e6, kib / 1024 }'
}

game_command=("$game" --frames 1 --data-dir "$scratch/data")
# A warm-up of each, then the two in turns, so a shared machine's load from moment to moment
# falls on both alike rather than on one block of runs.
run_once game "${game_command[@]}" >/dev/null
run_once "bare window" "$bare" >/dev/null
: >"$scratch/game_runs"
: >"$scratch/bare_runs"
for ((i = 0; i < runs; ++i)); do
    run_once game "${game_command[@]}" >>"$scratch/game_runs"
    run_once "bare window" "$bare" >>"$scratch/bare_runs"
done
game_result="$(median "$scratch/game_runs")"
bare_result="$(median "$scratch/bare_runs")"
read -r game_s game_mib <<<"$game_result"
read -r bare_s bare_mib <<<"$bare_result"
printf '{"game_startup_s": %s, "bare_startup_s": %s, "game_peak_mib": %s, "bare_peak_mib": %s, "runs": %d}\n' \
    "$game_s" "$bare_s" "$game_mib" "$bare_mib" "$runs"
