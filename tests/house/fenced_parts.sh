#!/usr/bin/env bash
# fenced_parts.sh ROOT: docs/ARCHITECTURE.md's list of the parts present for completeness is true.
# Its "Components run by no frame:" line must name exactly the game's components that no source
# under src/ adds to a scene; each header of its "Headers nothing
# includes:" line must be included by no source. Fails naming what is missing from the list or
# wrongly on it.
set -uo pipefail

root="${1:?usage: fenced_parts.sh ROOT}"
cd "$root" || exit 2
doc=docs/ARCHITECTURE.md

# The backticked names on the line of the doc that begins with `label`.
listed() {
    # shellcheck disable=SC2016 # the backticks are the doc's, not the shell's
    grep -m1 "^$1" "$doc" | grep -oE '`[A-Za-z0-9_]+`' | tr -d '`' | sort -u
}

# Sources of the game (not the engine, which the game builds on, nor the frontends' tests).
game_sources() {
    find src -path src/engine -prune -o \( -name '*.h' -o -name '*.cpp' \) -print
}

status=0
report() {
    echo "$1" >&2
    status=1
}

fenced="$(listed 'Components run by no frame:')"
[[ -n "$fenced" ]] || report "$doc: no line 'Components run by no frame:' naming the fenced components"

# Every component class of the game, and whether any source adds it.
while IFS= read -r class; do
    adders="$(game_sources | xargs grep -lE "add_component<$class>" 2>/dev/null)"
    on_list=0
    grep -qx "$class" <<<"$fenced" && on_list=1
    if [[ -z "$adders" && $on_list == 0 ]]; then
        report "$class: no scene or template adds it, but $doc does not list it as run by no frame"
    elif [[ -n "$adders" && $on_list == 1 ]]; then
        report "$class: $doc lists it as run by no frame, but $(head -1 <<<"$adders") adds it"
    fi
done < <(game_sources | xargs grep -hoE '^class [A-Za-z0-9_]+ (final )?: public (engine::Behaviour|engine::Component|SingletonBehaviour<)' |
    awk '{print $2}' | grep -vx SingletonBehaviour | sort -u)

# A listed component that is no component (renamed, removed) is a stale entry.
while IFS= read -r class; do
    [[ -n "$class" ]] || continue
    game_sources | xargs grep -qE "^class $class (final )?: public" ||
        report "$class: $doc lists it as run by no frame, but no such component exists"
done <<<"$fenced"

while IFS= read -r header; do
    [[ -n "$header" ]] || continue
    includers="$(game_sources | grep -vE "/$header\.cpp$" | xargs grep -lE "#include \"[a-z]+/$header\.h\"" 2>/dev/null)"
    [[ -z "$includers" ]] || report "$header.h: $doc says nothing includes it, but $(head -1 <<<"$includers") does"
done < <(listed 'Headers nothing includes:')

if ((status == 0)); then
    echo "the parts present for completeness are listed as they are: $(wc -l <<<"$fenced") components"
fi
exit "$status"
