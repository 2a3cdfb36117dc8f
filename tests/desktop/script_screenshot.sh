#!/usr/bin/env bash
# An input script plays in the window: level 1 is won by one swipe to the right, and the screenshot
# of the win comes out after it.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"

printf 'tap\nidle\nswipe right\nidle\n' >"$scratch/win.script"
shot="$scratch/win.png"
# The script plays on the fixed step of a screenshot run, so it meets the same frames on any machine.
run_bounded 150 "the scripted run" \
    "$game" --data-dir "$scratch/data" --trace --script "$scratch/win.script" --screenshot "$shot" --frames 30
grep -q '"ev":"state".*"to":"GameOverWin"' "$trace" || fail "the script did not win level 1"
grep -q '"ev":"panel","name":"GameoverWin","shown":true' "$trace" || fail "no win panel"
tail -n 1 "$trace" | grep -q '"ev":"end","state":"GameOverWin"' || fail "the trace does not end won"
[[ -s "$shot" ]] || fail "no screenshot after the script"
echo "PASS"
