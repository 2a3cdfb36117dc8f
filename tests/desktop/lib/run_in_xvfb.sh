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

# shellcheck source=SCRIPTDIR/../../../scripts/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/xvfb.sh"
folder="$(mktemp -d)"
cleanup() {
    doubleroll_stop_xvfb
    rm -rf "$folder"
}
trap cleanup EXIT
if ! doubleroll_start_xvfb "$folder" 30; then
    echo "FAIL: Xvfb did not start: $(cat "$folder/xvfb.log")" >&2
    exit 1
fi
bash "$test_script" "$@"
