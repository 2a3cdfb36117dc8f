#!/usr/bin/env bash
# The game starts in a window, draws the menu of level 1, and --screenshot saves it: a picture of the
# window's size that is neither blank nor one colour, with the board's colours where the board is.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"

shot="$scratch/menu.png"
menu_shot "$game" 60 "$shot"

size="$(identify -format '%wx%h' "$shot")"
[[ "$size" == "540x960" ]] || fail "the screenshot is $size, not the window's 540x960"

colours="$(convert "$shot" -format '%k' info:)"
spread="$(convert "$shot" -colorspace gray -format '%[fx:standard_deviation]' info:)"
((colours > 200)) || fail "the screenshot has only $colours colours"
at_least "$spread" 0.05 || fail "the screenshot is nearly uniform (deviation $spread)"

# Level 1's board sits in the middle of the portrait screen: its middle band shows the theme's floor
# and walls (lit, so only near the materials' own colours).
floor="$(theme_colour FloorMaterial)"
outer="$(theme_colour OuterWallMaterial)"
band="540x192+0+384"
floor_share="$(fraction_near "$shot" "$band" "$floor" 10%)"
wall_share="$(fraction_near "$shot" "$band" "$outer" 12%)"
echo "floor $floor: $floor_share of the board band; outer wall $outer: $wall_share"
at_least "$floor_share" 0.02 || fail "the floor colour $floor is missing where the board is"
at_least "$wall_share" 0.10 || fail "the wall colour $outer is missing where the board is"
echo "PASS"
