#!/usr/bin/env bash
# A mouse drag across the window starts level 1 and moves the ball, an arrow key swipes too, Escape
# reaches the game as the back key, and closing the game ends it cleanly.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"

trace="$scratch/trace.jsonl"
"$game" --data-dir "$scratch/data" --trace >"$trace" 2>"$scratch/stderr" &
pid=$!
window="$(window_of "$pid")"
wait_for "$trace" '"ev":"level_loaded"' 30

eval "$(xdotool getwindowgeometry --shell "$window")"
cx=$((X + WIDTH / 2))
cy=$((Y + HEIGHT / 2))
# Press, move left in steps a finger would take, release.
xdotool mousemove "$cx" "$cy"
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
    sleep 0.05
    xdotool mousemove $((cx - step * 30)) "$cy"
done
sleep 0.05
xdotool mouseup 1
wait_for "$trace" '"ev":"state".*"to":"Gameplay"' 20
wait_for "$trace" '"ev":"move","dir":"left"' 20
wait_for "$trace" '"ev":"slide_end"' 20

xdotool windowfocus --sync "$window" 2>/dev/null || true
swipes_before="$(grep -c '"ev":"move"' "$trace")"
xdotool key Up
wait_for "$trace" '"ev":"move","dir":"forward"' 20
[[ "$(grep -c '"ev":"move"' "$trace")" -gt "$swipes_before" ]] || fail "the arrow key made no swipe"

# The back key reopens the panel before the gameplay panel: the menu.
panels_before="$(grep -c '"ev":"panel","name":"Menu","shown":true' "$trace")"
xdotool key Escape
for _ in $(seq 1 100); do
    [[ "$(grep -c '"ev":"panel","name":"Menu","shown":true' "$trace")" -gt "$panels_before" ]] && break
    sleep 0.2
done
[[ "$(grep -c '"ev":"panel","name":"Menu","shown":true' "$trace")" -gt "$panels_before" ]] ||
    fail "Escape did not reach the game as the back key"

# Asked to stop, the game quits as when its window is closed: the trace ends with the end line.
kill -TERM "$pid"
wait "$pid" || fail "the game did not exit cleanly"
tail -n 1 "$trace" | grep -q '"ev":"end"' || fail "the trace does not end with the end line"
echo "PASS"
