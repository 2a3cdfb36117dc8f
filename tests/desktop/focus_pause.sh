#!/usr/bin/env bash
# Another window taking the focus pauses the game, which writes the save; focus back resumes it.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"
other_program="$2"

trace="$scratch/trace.jsonl"
save="$scratch/data/qxpp"
"$game" --data-dir "$scratch/data" --trace >"$trace" 2>"$scratch/stderr" &
pid=$!
window="$(window_of "$pid")"
wait_for "$trace" '"ev":"level_loaded"' 30
xdotool windowfocus --sync "$window"
[[ -s "$save" ]] || fail "no save file was written at first start"
first_save="$(stat -c %Y.%N "$save")"
sleep 1.1

# Any other window will do; the frontend's sample scene is at hand.
"$other_program" --data-dir "$scratch/other" --window 180x320 >/dev/null 2>&1 &
other_pid=$!
other="$(window_of "$other_pid")"
xdotool windowfocus --sync "$other"
wait_for "$trace" 'application pause' 20
[[ "$(stat -c %Y.%N "$save")" != "$first_save" ]] || fail "the pause did not write the save"

xdotool windowfocus --sync "$window"
wait_for "$trace" 'application resume' 20

kill -TERM "$other_pid" "$pid"
wait "$pid" || fail "the game did not exit cleanly"
wait "$other_pid" || true
echo "PASS"
