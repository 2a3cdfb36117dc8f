#!/usr/bin/env bash
# A mouse press on the title starts level 1 and the same drag moves the ball, an arrow key swipes
# too, Escape reaches the game as the back key (pausing and resuming), and closing the game ends it
# cleanly.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"

start_game "$game" --data-dir "$scratch/data"
window="$(window_of "$game_pid")"
wait_for "$trace" '"ev":"level_loaded"' 60 "the title screen of level 1"

eval "$(xdotool getwindowgeometry --shell "$window")"
cx=$((X + WIDTH / 2))
cy=$((Y + HEIGHT / 2))
# The press starts the level; the finger stays down until the level plays, so the swipe that
# follows is the level's, however many frames the start takes.
xdotool mousemove "$cx" "$cy"
xdotool mousedown 1
wait_for "$trace" '"ev":"state".*"to":"Gameplay"' 30 "the press on the title starting level 1"
# Left in the steps a finger would take, 180 pixels in all (a swipe is 80), then released once
# the move is seen: the game takes at most one pointer event a frame, so none is lost in a slow one.
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((cx - step * 30)) "$cy"
done
wait_for "$trace" '"ev":"move","dir":"left"' 30 "the drag moving the ball left"
xdotool mouseup 1
wait_for "$trace" '"ev":"slide_end"' 30 "the ball coming to rest after the drag"

focus "$window" "the game's window"
forward='"ev":"move","dir":"forward"'
forward_before="$(count_of "$trace" "$forward")"
xdotool key Up
wait_for_more "$trace" "$forward" "$forward_before" 30 "the Up key swiping the ball forward"

# The back key in play is the Pause button, and on the pause card its Resume button. xdotool's key
# is down and up again well within one frame: each press still counts, once.
pause_shown='"ev":"panel","name":"Pause","shown":true'
pause_hidden='"ev":"panel","name":"Pause","shown":false'
xdotool key Escape
wait_for "$trace" "$pause_shown" 30 "Escape reaching the game as the back key (the pause card)"
xdotool key Escape
wait_for "$trace" "$pause_hidden" 30 "a second Escape resuming the game"
[ "$(count_of "$trace" "$pause_shown")" -eq 1 ] || fail "one press of Escape opened the pause card more than once"

# Asked to stop, the game quits as when its window is closed: the trace ends with the end line.
kill -TERM "$game_pid"
wait_exit "$game_pid" 30 "the game"
tail -n 1 "$trace" | grep -q '"ev":"end"' || fail "the trace does not end with the end line"
echo "PASS"
