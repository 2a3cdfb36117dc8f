#!/usr/bin/env bash
# Runs one desktop test script on a virtual X server: run_in_xvfb.sh TEST DOUBLEROLL SAMPLE.
# Exit code 77 (CTest's skip) only when the machine has no xvfb-run at all.
set -euo pipefail

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "desktop test skipped: xvfb-run is not installed (Debian package xvfb)"
    exit 77
fi
test_script="$1"
shift
export LIBGL_ALWAYS_SOFTWARE=1
# Tests run side by side under ctest -j: each starts its search for a free display at its own
# place, so two rarely race for the same number.
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" bash "$test_script" "$@"
