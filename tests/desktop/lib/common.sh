# shellcheck shell=bash
# Helpers of the desktop tests: failing with a reason, waiting on a trace, the level-1 theme colours.

# The folder of the running test's scratch files, removed when the test ends.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for FILE PATTERN SECONDS: until a line of FILE matches the extended regular expression.
wait_for() {
    local file="$1" pattern="$2" seconds="$3" waited=0
    until grep -Eq -- "$pattern" "$file" 2>/dev/null; do
        sleep 0.2
        waited=$((waited + 1))
        if ((waited > seconds * 5)); then
            echo "--- $file:" >&2
            tail -n 40 "$file" >&2 || true
            fail "no line matching '$pattern' in $file after ${seconds}s"
        fi
    done
}

# The colour "#rrggbb" of a material of the first colour theme (the theme of level 1):
# theme_colour FloorMaterial. Read from the shipped assets, so a new palette needs no test change.
theme_colour() {
    local assets="${DOUBLEROLL_ASSETS:?DOUBLEROLL_ASSETS names the assets folder}"
    local file="$assets/_Configuration/AssetsConfiguration.json" name
    name="$(grep -m1 -o "\"$1\": *\"[^\"]*\"" "$file" | sed 's/.*: *"\([^"]*\)"/\1/')"
    [[ -n "$name" ]] || fail "no $1 in $file"
    grep -m1 -o "\"$name\": *{ *\"color\": *\"#[0-9A-Fa-f]\{6\}" "$file" | grep -o '#[0-9A-Fa-f]\{6\}' ||
        fail "no colour for the material $name in $file"
}

# fraction_near IMAGE GEOMETRY COLOUR FUZZ: the share of the pixels of a part of the image that are
# within FUZZ of COLOUR (shading moves lit colours a little off the material's own).
fraction_near() {
    convert "$1" -crop "$2" +repage -alpha off -fuzz "$4" -fill white -opaque "$3" -fill black +opaque white \
        -format "%[fx:mean]" info:
}

# at_least A B: A >= B, for the fractions above.
at_least() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'
}

# The window of a process: waits until it is mapped and answers its id.
window_of() {
    local pid="$1" id=""
    for _ in $(seq 1 150); do
        id="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)"
        [[ -n "$id" ]] && break
        kill -0 "$pid" 2>/dev/null || fail "the game ended before its window appeared"
        sleep 0.2
    done
    [[ -n "$id" ]] || fail "no window appeared for the game in 30 s"
    echo "$id"
}
