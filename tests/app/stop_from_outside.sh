#!/usr/bin/env bash
# A headless run stopped from outside mid-script (a closed terminal, a kill, Ctrl-C) ends the way
# quitting does: the save is written, the trace gets its end line, and the run exits 0.
# Usage: stop_from_outside.sh DOUBLEROLL
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The tap starts the first level once the menu is up; the last wait (an hour of game time, the
# longest a script may ask for) is far longer than the test lasts, so the run is mid-wait when the
# signal comes.
printf 'wait 2\ntap\nwait 3600\n' >"$work/script"
failed=0
for sig in HUP TERM INT; do
    data="$work/data_$sig"
    mkdir "$data"
    "$bin" --headless --seed 1 --data-dir "$data" --script "$work/script" --trace \
        >"$work/out_$sig" 2>"$work/err_$sig" &
    pid=$!
    # The level's start report reaches analytics.jsonl mid-script, when the run is already listening
    # for stops; the save is removed then, so a save found after the signal is the quit save.
    for _ in $(seq 1 600); do
        [ -s "$data/analytics.jsonl" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$data/analytics.jsonl" ]; then
        echo "SIG$sig: the run never started its level"; cat "$work/err_$sig"; kill "$pid"; exit 1
    fi
    rm -f "$data/qxpp"
    kill -s "$sig" "$pid"
    wait "$pid"
    rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "SIG$sig: exit $rc, wanted 0"; cat "$work/err_$sig"; failed=1
    fi
    if [ ! -s "$data/qxpp" ]; then
        echo "SIG$sig: no save written"; failed=1
    fi
    if ! tail -n 1 "$work/out_$sig" | grep -q '"end"'; then
        echo "SIG$sig: the trace has no end line"; failed=1
    fi
done
exit "$failed"
