#!/usr/bin/env bash
# How a headless run ends for its save: a script without `quit` saves at its end as quitting does;
# a run whose saves could not be written says so and exits 3; a second game on a data folder another
# one holds says the folder is in use, plays, writes nothing and exits 3 (and --clear-data refuses it).
# Usage: unsaved_runs.sh DOUBLEROLL FIXTURES CASE
set -u
bin=$1
fixtures=$2
case_name=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Start the level, roll right over its coin and wait until the coin is counted; no quit.
printf 'frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nwait 2\n' >"$work/script"
level="$fixtures/scenes/coin.level"
saved() { base64 -d <"$1/qxpp" 2>/dev/null; }

case "$case_name" in
    end_of_script)
        "$bin" --headless --seed 1 --data-dir "$work/data" --levels "$level" --script "$work/script" \
            >"$work/out" 2>&1
        rc=$?
        [ "$rc" -eq 0 ] || { echo "exit $rc, wanted 0"; cat "$work/out"; exit 1; }
        saved "$work/data" | grep -q '"coins":1' ||
            { echo "the save does not hold the coin: $(saved "$work/data")"; exit 1; }
        ;;
    no_save_written)
        # A file where the data folder should be: no save can be written.
        : >"$work/file"
        "$bin" --headless --seed 1 --data-dir "$work/file" --levels "$level" --script "$work/script" \
            >"$work/out" 2>&1
        rc=$?
        grep -q "warning: Save file .* not written" "$work/out" || { echo "no warning"; cat "$work/out"; exit 1; }
        [ "$rc" -eq 3 ] || { echo "exit $rc, wanted 3"; cat "$work/out"; exit 1; }
        ;;
    folder_in_use)
        mkdir "$work/data"
        printf 'quit\n' >"$work/first"
        "$bin" --headless --seed 1 --data-dir "$work/data" --levels "$level" --script "$work/first" \
            >/dev/null 2>&1 || { echo "the first run failed"; exit 1; }
        before=$(saved "$work/data")
        # flock holds the folder's lock for as long as the game it starts runs: that game is second.
        flock "$work/data/.lock" "$bin" --headless --seed 1 --data-dir "$work/data" --levels "$level" \
            --script "$work/script" >"$work/out" 2>&1
        rc=$?
        grep -q "warning: Not saving: the data folder .* is in use by another game" "$work/out" ||
            { echo "not told the folder is in use"; cat "$work/out"; exit 1; }
        [ "$(grep -c warning "$work/out")" -eq 1 ] || { echo "told more than once"; cat "$work/out"; exit 1; }
        [ "$rc" -eq 3 ] || { echo "exit $rc, wanted 3"; cat "$work/out"; exit 1; }
        [ "$(saved "$work/data")" = "$before" ] || { echo "the save changed: $(saved "$work/data")"; exit 1; }
        [ ! -e "$work/data/analytics.jsonl" ] || [ "$(wc -l <"$work/data/analytics.jsonl")" -eq 1 ] ||
            { echo "the second game wrote analytics"; exit 1; }
        # Nor are the first game's files cleared from under it.
        flock "$work/data/.lock" "$bin" --clear-data --data-dir "$work/data" >"$work/out" 2>&1
        rc=$?
        grep -q "cannot clear the data: the data folder .* is in use by another game" "$work/out" ||
            { echo "clearing a folder in use was not refused"; cat "$work/out"; exit 1; }
        [ "$rc" -eq 1 ] || { echo "--clear-data: exit $rc, wanted 1"; exit 1; }
        [ "$(saved "$work/data")" = "$before" ] || { echo "the save was cleared"; exit 1; }
        ;;
    *)
        echo "unknown case $case_name"
        exit 2
        ;;
esac
