#!/usr/bin/env bash
# Another window taking the focus pauses the game, which writes the save; focus back resumes it.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"
other_program="$2"

save="$scratch/data/qxpp"
start_game "$game" --data-dir "$scratch/data"
window="$(window_of "$game_pid")"
wait_for "$trace" '"ev":"level_loaded"' 60 "the title screen of level 1"
focus "$window" "the game's window"
[[ -s "$save" ]] || fail "no save file was written at first start"
# Each write replaces the file with a new one (a new inode), so no wait for the clock's next second.
save_stamp() { stat -c '%i %.9Y' "$save"; }
first_save="$(save_stamp)"
save_rewritten() { [[ "$(save_stamp)" != "$first_save" ]]; }

# Any other window will do; the frontend's sample scene is at hand.
"$other_program" --data-dir "$scratch/other" --window 180x320 >/dev/null 2>&1 &
other_pid=$!
other="$(window_of "$other_pid")"
focus "$other" "the other window"
wait_for "$trace" 'application pause' 30 "the game pausing when its window lost the focus"
# The pause is logged as it begins; the save follows in the same frame.
wait_until 30 "the pause writing the save" save_rewritten

focus "$window" "the game's window"
wait_for "$trace" 'application resume' 30 "the game resuming when its window had the focus again"

kill -TERM "$other_pid" "$game_pid"
wait_exit "$game_pid" 30 "the game"
wait "$other_pid" || true
echo "PASS"
