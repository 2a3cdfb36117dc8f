#!/usr/bin/env bash
# Without a display the game opens no invisible window: it says what to do and fails, and so does
# scripts/play, before it installs or builds anything.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"
play="$(cd "$(dirname "$0")/../.." && pwd)/scripts/play"

for command in "$game --data-dir $scratch/data" "$play --data-dir $scratch/data"; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 $command >"$scratch/out" 2>&1 || status=$?
    ((status == 1)) || { cat "$scratch/out" >&2; fail "'$command' with no display answered $status, not 1"; }
    grep -q "xvfb-run scripts/play" "$scratch/out" || { cat "$scratch/out" >&2; fail "'$command' did not advise xvfb-run"; }
    grep -q -- "--headless" "$scratch/out" || fail "'$command' did not advise --headless"
done
echo "PASS"
