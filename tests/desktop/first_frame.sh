#!/usr/bin/env bash
# The window's very first frame, drawn before the level's board is built, already shows the first
# theme's background, not a bare white plane: a launch does not open on a white flash.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"

shot="$scratch/first.png"
menu_shot "$game" 1 "$shot"

background="$(theme_colour BgMaterial)"
share="$(fraction_near "$shot" "540x960+0+0" "$background" 12%)"
brightness="$(convert "$shot" -colorspace gray -format '%[fx:mean]' info:)"
echo "background $background: $share of the first frame; mean brightness $brightness"
at_least "$share" 0.9 || fail "the first frame is not the theme's background $background"
at_least 0.5 "$brightness" || fail "the first frame is bright (mean $brightness): a white flash"
echo "PASS"
