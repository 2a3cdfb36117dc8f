#!/usr/bin/env bash
# Runs one desktop test script on a virtual X server of its own: run_in_xvfb.sh TEST DOUBLEROLL SAMPLE.
# Exit code 77 (CTest's skip) only when the machine has no Xvfb at all.
set -euo pipefail

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "desktop test skipped: Xvfb is not installed (Debian package xvfb)"
    exit 77
fi
test_script="$1"
shift
export LIBGL_ALWAYS_SOFTWARE=1

# Tests run side by side under ctest -j (and beside other programs' servers): the server picks a
# free display itself and names it on the descriptor it is given, so two never race for a number.
folder="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$folder"
}
trap cleanup EXIT
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! read -r -t 30 display_number <"$folder/display"; then
    echo "FAIL: Xvfb did not start: $(cat "$folder/xvfb.log")" >&2
    exit 1
fi
export DISPLAY=":$display_number"
bash "$test_script" "$@"
