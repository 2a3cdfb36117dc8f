#!/usr/bin/env bash
# --frame-times: a scripted win in a window of more pixels than the world is drawn with (so the world
# is drawn smaller and stretched over it), each presented frame's wall and CPU time written at exit,
# and the driver refusing nothing on the way.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"

printf 'tap\nidle\nswipe right\nidle\nframes 10\nquit\n' >"$scratch/win.script"
times="$scratch/times.txt"
run_bounded 150 "the timed run" \
    "$game" --window 1200x1000 --data-dir "$scratch/data" --trace --script "$scratch/win.script" \
    --frame-times "$times"
grep -q '"ev":"state".*"to":"GameOverWin"' "$trace" || fail "the script did not win level 1"
if grep -q 'OpenGL driver reported' "$trace"; then
    fail "the driver refused something: $(grep 'OpenGL driver reported' "$trace")"
fi
[[ -s "$times" ]] || fail "no frame times written"
[[ "$(head -n 1 "$times")" == "# frame wall_ms cpu_ms" ]] || fail "the frame times have no header: $(head -n 1 "$times")"
last_frame="$(sed -n 's/^{"frame":\([0-9]*\),.*"ev":"end".*/\1/p' "$trace")"
[[ -n "$last_frame" ]] || fail "the trace has no end line"
# One line a presented frame, numbered as the trace numbers frames, each taking some time.
awk -v last="$last_frame" 'BEGIN { previous = -1 }
    !/^#/ { if (NF != 3 || $1 <= previous || $2 <= 0 || $3 < 0) bad = bad " line " NR; previous = $1; ++lines }
    END {
        if (bad != "") { print "malformed:" bad; exit 1 }
        if (lines < 30 || previous > last) { print lines " frames, the last numbered " previous " of " last; exit 1 }
    }' "$times" || fail "the frame times do not follow the frames"
echo "PASS"
