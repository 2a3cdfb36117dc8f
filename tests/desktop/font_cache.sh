#!/usr/bin/env bash
# The font's baked atlases are kept in the cache folder: a later launch draws exactly what a baking
# launch drew, and a damaged cache or one that cannot be written changes nothing the player sees.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"

# shoot NAME: the menu after a fixed number of frames, with the cache folder of $XDG_CACHE_HOME.
shoot() {
    menu_shot "$game" 20 "$scratch/$1.png"
}

same_picture() {
    local differing
    differing="$(compare -metric AE "$scratch/$1.png" "$scratch/$2.png" null: 2>&1)" || true
    [[ "$differing" == 0 ]] || fail "$2 differs from $1 in $differing pixels"
}

export XDG_CACHE_HOME="$scratch/cache"
shoot baked
atlases=("$XDG_CACHE_HOME"/doubleroll/font-*.atlas)
((${#atlases[@]} == 2)) || fail "expected an atlas file for each of the two faces, found: ${atlases[*]}"
sizes="$(stat -c %s "${atlases[@]}")"

shoot cached
same_picture baked cached

for atlas in "${atlases[@]}"; do
    head -c 1000 "$atlas" >"$atlas.cut" && mv "$atlas.cut" "$atlas"
done
shoot after_damage
same_picture baked after_damage
[[ "$(stat -c %s "${atlases[@]}")" == "$sizes" ]] || fail "the damaged atlases were not baked over"

# A file where the cache folder should be: the game bakes every time and plays the same.
export XDG_CACHE_HOME="$scratch/blocker"
echo x >"$XDG_CACHE_HOME"
shoot unwritable
same_picture baked unwritable
echo "PASS"
