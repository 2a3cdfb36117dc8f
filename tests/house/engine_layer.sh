#!/usr/bin/env bash
# engine_layer.sh ENGINE_DIR: the engine layer knows nothing of the game and nothing of a platform.
# Fails, naming file and line, on an include that leaves the engine (a quoted path not under engine/,
# or SDL, GL, CLI11 or emscripten headers) and on a text that belongs to the game's content.
set -uo pipefail

engine_dir="${1:?usage: engine_layer.sh ENGINE_DIR}"
cd "$engine_dir/.." || exit 2
engine="$(basename "$engine_dir")"

# Texts the game owns: its particle looks, its layer names and its analytics reports. Each lives in
# the game and reaches the engine as data.
game_names=(confetti chest_burst TransparentFX 'Ignore Raycast' game_started game_finished)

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

if ((status == 0)); then
    echo "the engine layer includes only itself and names none of the game's content"
fi
exit "$status"
