# shellcheck shell=bash
# A virtual X server of the caller's own, for the desktop tests and the window's benchmarks.
#
# Sourced by tests/desktop/lib/run_in_xvfb.sh and scripts/lib/window_bench.sh. Runs beside other
# servers (and side by side under ctest -j): the server picks a free display itself and names it on
# the descriptor it is given, so two never race for a number.

doubleroll_xvfb_pid=""

# doubleroll_start_xvfb FOLDER SECONDS [WxH]: starts Xvfb (its screen 1280x1024, or WxH), its log in
# FOLDER/xvfb.log, and exports DISPLAY. Answers 1 when it has named no display within SECONDS; the
# log says why.
doubleroll_start_xvfb() {
    local folder="$1" seconds="$2" screen="${3:-1280x1024}" number
    mkfifo "$folder/display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    doubleroll_xvfb_pid=$!
    read -r -t "$seconds" number <"$folder/display" || return 1
    export DISPLAY=":$number"
}

# Stops the server doubleroll_start_xvfb started, if any.
doubleroll_stop_xvfb() {
    if [[ -n "$doubleroll_xvfb_pid" ]]; then
        kill "$doubleroll_xvfb_pid" 2>/dev/null || true
        wait "$doubleroll_xvfb_pid" 2>/dev/null || true
        doubleroll_xvfb_pid=""
    fi
}
