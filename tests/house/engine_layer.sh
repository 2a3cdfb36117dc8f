#!/usr/bin/env bash
# engine_layer.sh ENGINE_DIR: the engine layer knows nothing of the game and nothing of a platform.
# Fails, naming file and line, on an include that leaves the engine (a quoted path not under engine/,
# or SDL, GL, CLI11 or emscripten headers), on a text that belongs to the game's content, on a word
# of the game (its name, its pieces) and on the name of one of the game's classes.
set -uo pipefail

engine_dir="${1:?usage: engine_layer.sh ENGINE_DIR}"
cd "$engine_dir/.." || exit 2
engine="$(basename "$engine_dir")"

# Texts the game owns: its particle looks, its layer names and its analytics reports. Each lives in
# the game and reaches the engine as data.
game_names=(confetti chest_burst TransparentFX 'Ignore Raycast' game_started game_finished)

# Words of the game, in code or comments, as whole words in any case: the program's name (its data
# folder is the program's to name) and the things on its boards (where the ground lies, which random
# sequence a tool's files were made with: the game passes those in).
game_words=(doubleroll board boards balls coin coins chest chests swipe swipes qxpp)

# The game's classes, one a header of its folders beside the engine, as whole words: an engine file
# that names one is written for that class. Names the engine has of its own are left out.
engine_own=(AudioClip Layers Listener)
game_classes=()
while IFS= read -r header; do
    class="$(basename "$header" .h)"
    [[ " ${engine_own[*]} " == *" $class "* ]] || game_classes+=("$class")
done < <(find . -mindepth 2 -name '*.h' -not -path "./$engine/*" | sort)

status=0
report() {
    echo "$1" >&2
    status=1
}

while IFS= read -r hit; do
    report "$hit: includes a header outside the engine"
done < <(grep -rnE '^\s*#\s*include\s*"' --include='*.h' --include='*.cpp' "$engine" |
    grep -vE '#\s*include\s*"engine/')

while IFS= read -r hit; do
    report "$hit: includes a platform header; only the frontends talk to the platform"
done < <(grep -rnE '^\s*#\s*include\s*<(SDL|GL|GLES[0-9]*|CLI|emscripten)' --include='*.h' --include='*.cpp' "$engine")

for name in "${game_names[@]}"; do
    while IFS= read -r hit; do
        report "$hit: names the game's \"$name\"; the game hands it to the engine as data"
    done < <(grep -rnF "$name" --include='*.h' --include='*.cpp' "$engine")
done

for word in "${game_words[@]}"; do
    while IFS= read -r hit; do
        report "$hit: speaks of the game's \"$word\"; the engine is told such things by the program"
    done < <(grep -rniwF "$word" --include='*.h' --include='*.cpp' "$engine")
done

for class in "${game_classes[@]}"; do
    while IFS= read -r hit; do
        report "$hit: names the game's class $class"
    done < <(grep -rnwF "$class" --include='*.h' --include='*.cpp' "$engine")
done

if ((status == 0)); then
    echo "the engine layer includes only itself and names none of the game's content, words or ${#game_classes[@]} classes"
fi
exit "$status"
