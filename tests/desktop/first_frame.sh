#!/usr/bin/env bash
# The window's very first frame, drawn before the level's board is built, already shows the
# background of the player's theme, not a bare white plane: a launch does not open on a white
# flash, nor on another theme's colour than the one it goes on with.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
game="$1"

# first_frame_shows NAME COLOUR [DATA]: the first frame (save folder DATA, else a fresh one) is COLOUR.
first_frame_shows() {
    local shot="$scratch/$1.png" share brightness
    menu_shot "$game" 1 "$shot" "${3:-}"
    share="$(fraction_near "$shot" "540x960+0+0" "$2" 3%)"
    brightness="$(convert "$shot" -colorspace gray -format '%[fx:mean]' info:)"
    echo "$1: $share of the first frame is $2; mean brightness $brightness"
    at_least "$share" 0.9 || fail "$1: the first frame is not the background $2"
    at_least 0.5 "$brightness" || fail "$1: the first frame is bright (mean $brightness): a white flash"
}

# A new player starts on level 1, in the first theme.
first_frame_shows new-player "$(theme_colour BgMaterial 1)"

# A player on level 11 (themes change every five levels) is in the third theme from the first frame.
saved="$scratch/saved"
mkdir -p "$saved"
printf '%s' '{"Level":10,"globalLevelDoneCount":10,"tutorialDone":true,"startingUnits":1,"coins":0,"musicOn":true,"sfxOn":true,"hapticOn":true,"appQuitTime":0.0,"finishedTutorials":0,"antiResurection":false}' |
    base64 -w0 >"$saved/qxpp"
first_frame_shows level-11 "$(theme_colour BgMaterial 3)" "$saved"
echo "PASS"
