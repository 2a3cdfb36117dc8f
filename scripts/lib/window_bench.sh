# shellcheck shell=bash
# What the benchmarks of the desktop window share (bench/frame.sh, bench/startup.sh): the game and the
# bare window they time, the check that those and the tools they run under are there, and one
# virtual X server on Mesa's software renderer for every run, with caches of the run's own.

doubleroll_window_bench_lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=SCRIPTDIR/xvfb.sh
source "$doubleroll_window_bench_lib/xvfb.sh"

# doubleroll_window_bench BENCH WxH BUILD_DIR [--quick]: reads the bench's own arguments, BUILD_DIR
# and --quick (anything else prints BENCH's usage line, exit code 2), setting `quick` to 1 or 0;
# sets `game` and `bare` (the two programs in BUILD_DIR) and `scratch` (a folder of this run, removed
# at exit with the X server stopped), and starts the X server (its screen WxH, or the default one
# for ""). Anything missing is said as "BENCH: ..." on standard error, with exit code 2.
# shellcheck disable=SC2034 # quick, game and bare are the sourcing bench's to read
doubleroll_window_bench() {
    local bench="$1" screen="$2"
    shift 2
    if (($# < 1)); then
        echo "usage: $bench BUILD_DIR [--quick]" >&2
        exit 2
    fi
    local build_dir="$1" argument
    shift
    quick=0
    for argument in "$@"; do
        case "$argument" in
            --quick) quick=1 ;;
            *)
                echo "usage: $bench BUILD_DIR [--quick]" >&2
                exit 2
                ;;
        esac
    done
    game="$build_dir/doubleroll"
    bare="$build_dir/bench/doubleroll-bare-window"
    doubleroll_window_bench_missing() {
        echo "$bench: $1" >&2
        exit 2
    }
    [[ -x "$game" ]] || doubleroll_window_bench_missing "no game program at $game (build the desktop frontend)"
    [[ -x "$bare" ]] ||
        doubleroll_window_bench_missing "no bare window program at $bare (build with -DDOUBLEROLL_BENCH=ON)"
    command -v Xvfb >/dev/null 2>&1 || doubleroll_window_bench_missing "Xvfb is not installed (Debian package xvfb)"
    [[ -x /usr/bin/time ]] || doubleroll_window_bench_missing "GNU time is not installed (Debian package time)"

    scratch="$(mktemp -d)"
    trap 'doubleroll_stop_xvfb; rm -rf "$scratch"' EXIT
    doubleroll_start_xvfb "$scratch" 20 ${screen:+"$screen"} ||
        doubleroll_window_bench_missing "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    export LIBGL_ALWAYS_SOFTWARE=1
    export DOUBLEROLL_ASSETS="$doubleroll_window_bench_lib/../../assets"
    # The game keeps its font cache (and each bench its save) in folders of this run, never the
    # person's own.
    export XDG_CACHE_HOME="$scratch/cache"
    mkdir -p "$XDG_CACHE_HOME"
}
