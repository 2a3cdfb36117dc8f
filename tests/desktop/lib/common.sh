# shellcheck shell=bash
# Helpers of the desktop tests: failing with a reason, waiting on a trace, the level-1 theme colours.

# The folder of the running test's scratch files, removed when the test ends.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A window test never counts on how fast frames come (a loaded machine under the software renderer
# may take a tenth of a second a frame, or more): before each step it waits for the state that step
# needs, read from the trace as it grows, and every wait has a bound and says what did not happen.

# The game under test, once started with start_game: its process, trace and standard error.
game_pid=""
trace="$scratch/trace.jsonl"
game_stderr="$scratch/stderr"

# start_game PROGRAM ARGS...: starts the game in the background with its trace in $trace.
start_game() {
    "$@" --trace >"$trace" 2>"$game_stderr" &
    game_pid=$!
}

# What the game said, for a failure's message.
show_game() {
    if [[ -s "$trace" ]]; then
        echo "--- the last lines of the trace:" >&2
        tail -n 40 "$trace" >&2 || true
    fi
    if [[ -s "$game_stderr" ]]; then
        echo "--- the game's standard error:" >&2
        tail -n 20 "$game_stderr" >&2 || true
    fi
}

# wait_until SECONDS WHAT COMMAND...: until COMMAND succeeds; fails saying WHAT did not happen within
# SECONDS, or at once if the game under test has ended meanwhile.
wait_until() {
    local seconds="$1" what="$2" deadline=$((SECONDS + $1))
    shift 2
    until "$@"; do
        if [[ -n "$game_pid" ]] && ! kill -0 "$game_pid" 2>/dev/null; then
            "$@" && return 0
            show_game
            fail "the game ended while the test waited for $what"
        fi
        if ((SECONDS >= deadline)); then
            show_game
            fail "waited ${seconds}s in vain for $what"
        fi
        sleep 0.1
    done
}

# count_of FILE PATTERN: the number of lines of FILE that match the extended regular expression.
count_of() {
    local n
    n="$(grep -Ec -- "$2" "$1" 2>/dev/null)" || true
    echo "${n:-0}"
}

has_line() {
    grep -Eq -- "$2" "$1" 2>/dev/null
}

more_lines_than() {
    (($(count_of "$1" "$2") > $3))
}

# wait_for FILE PATTERN SECONDS WHAT: until a line of FILE matches the extended regular expression.
wait_for() {
    wait_until "$3" "$4 (no line matching '$2' in $(basename "$1"))" has_line "$1" "$2"
}

# wait_for_more FILE PATTERN COUNT SECONDS WHAT: until FILE has more than COUNT matching lines (the
# count taken before the step whose line is awaited).
wait_for_more() {
    wait_until "$4" "$5 (no new line matching '$2' in $(basename "$1"))" more_lines_than "$1" "$2" "$3"
}

# run_bounded SECONDS WHAT COMMAND...: runs the game in the foreground, its standard output in $trace
# and its standard error in $game_stderr; fails saying WHAT did not finish within SECONDS, or what it
# exited with.
run_bounded() {
    local seconds="$1" what="$2" status=0
    shift 2
    timeout "$seconds" "$@" >"$trace" 2>"$game_stderr" || status=$?
    ((status != 124)) || { show_game; fail "waited ${seconds}s in vain for $what to finish"; }
    ((status == 0)) || { show_game; fail "$what exited with $status"; }
}

# menu_shot GAME FRAMES PICTURE [DATA]: the game's menu in a 540x960 window after FRAMES frames (a
# fixed frame step: the picture is the same however fast frames come), saved to PICTURE, with the
# cache folder of $XDG_CACHE_HOME and the save folder DATA as it is, or else a fresh one.
menu_shot() {
    local data="${4:-$scratch/data}"
    [[ -n "${4:-}" ]] || rm -rf "$data"
    run_bounded 150 "the run to the screenshot $(basename "$3")" \
        "$1" --data-dir "$data" --window 540x960 --screenshot "$3" --frames "$2"
    [[ -s "$3" ]] || fail "no screenshot $(basename "$3") was written"
}

# focus WINDOW WHAT: gives WINDOW the keyboard and waits until it has it.
focus() {
    timeout 30 xdotool windowfocus --sync "$1" 2>/dev/null || fail "$2 did not get the focus within 30s"
}

ended() {
    ! kill -0 "$1" 2>/dev/null
}

# wait_exit PID SECONDS WHAT: until the process ends; fails unless it ends within SECONDS with 0.
wait_exit() {
    local pid="$1" status=0 watched="$game_pid"
    # Its ending is what is awaited here, not a reason to stop waiting.
    game_pid=""
    wait_until "$2" "$3 to end" ended "$pid"
    game_pid="$watched"
    wait "$pid" || status=$?
    ((status == 0)) || { show_game; fail "$3 exited with $status"; }
}

# The colour "#rrggbb" of a material of the THEME-th colour theme, the first (the theme of level 1)
# when not given: theme_colour FloorMaterial [THEME]. Read from the shipped assets, so a new palette
# needs no test change.
theme_colour() {
    local assets="${DOUBLEROLL_ASSETS:?DOUBLEROLL_ASSETS names the assets folder}"
    local file="$assets/_Configuration/AssetsConfiguration.json" name
    name="$(grep -o "\"$1\": *\"[^\"]*\"" "$file" | sed -n "${2:-1}p" | sed 's/.*: *"\([^"]*\)"/\1/')"
    [[ -n "$name" ]] || fail "no $1 in theme ${2:-1} of $file"
    grep -m1 -o "\"$name\": *{ *\"color\": *\"#[0-9A-Fa-f]\{6\}" "$file" | grep -o '#[0-9A-Fa-f]\{6\}' ||
        fail "no colour for the material $name in $file"
}

# fraction_near IMAGE GEOMETRY COLOUR FUZZ: the share of the pixels of a part of the image that are
# within FUZZ of COLOUR (shading moves lit colours a little off the material's own). The matches are
# marked in the alpha channel, so pixels that were white already do not count as matches.
fraction_near() {
    convert "$1" -crop "$2" +repage -alpha off -fuzz "$4" -transparent "$3" -alpha extract -negate \
        -format "%[fx:mean]" info:
}

# at_least A B: A >= B, for the fractions above.
at_least() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'
}

# The window of a process: waits until it is mapped and answers its id.
window_of() {
    local pid="$1" id="" deadline=$((SECONDS + 60))
    until [[ -n "$id" ]]; do
        id="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)"
        [[ -n "$id" ]] && break
        kill -0 "$pid" 2>/dev/null || { show_game; fail "the program ended before its window appeared"; }
        ((SECONDS < deadline)) || { show_game; fail "no window appeared for the program within 60s"; }
        sleep 0.2
    done
    echo "$id"
}
