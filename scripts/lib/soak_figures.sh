# shellcheck shell=bash
# The soak figures docs/RELIABILITY.md states, played again: each row of its table of checked runs,
#
#   | PRESET | `soak: seed S: N sessions, F frames, C invariant checks, 0 failures` |
#
# is the line `build/PRESET/doubleroll --headless --bot random --sessions N --seed S` must print, so a
# figure on the page cannot drift from the code. Sourced by scripts/test.

# doubleroll_soak_figures ROOT PRESET: plays the page's rows for PRESET; fails, naming the row, when
# a run prints anything else, fails or finds a fault.
doubleroll_soak_figures() {
    local root=$1 preset=$2 row line seed sessions got failed=0 rows=0
    while IFS= read -r row; do
        line=${row#*\`}
        line=${line%\`*}
        seed=$(sed -E 's/^soak: seed ([0-9]+):.*/\1/' <<<"$line")
        sessions=$(sed -E 's/^soak: seed [0-9]+: ([0-9]+) sessions,.*/\1/' <<<"$line")
        rows=$((rows + 1))
        got=$("$root/build/$preset/doubleroll" --headless --bot random --sessions "$sessions" --seed "$seed" 2>&1 |
            tail -n 1)
        if [[ $got != "$line" ]]; then
            echo "soak figures: $preset, seed $seed: the page says" >&2
            echo "  $line" >&2
            echo "but the game printed" >&2
            echo "  $got" >&2
            failed=1
        fi
    done < <(grep -E "^\| $preset \| \`soak: seed [0-9]+: [0-9]+ sessions" "$root/docs/RELIABILITY.md")
    if ((rows == 0)); then
        echo "soak figures: docs/RELIABILITY.md has no row for $preset" >&2
        return 1
    fi
    ((failed == 0)) && echo "soak figures: $preset: the page's $rows runs print its figures"
    return "$failed"
}
