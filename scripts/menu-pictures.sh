#!/usr/bin/env bash
# Draws the documentation's pictures of the menu with the game itself, headless and offscreen:
# the menu in English and in Vietnamese, the settings box, an information page, the quit box, and
# the table with each of the three dish styles chosen in the menu.
# Usage: scripts/menu-pictures.sh [PATH/TO/tarvona] [OUTPUT_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$top/build/src/app/tarvona}
out=${2:-$top/docs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No ads in the pictures.
export TARVONA_ADS=none

# Where the menu's 3D buttons show, from the game's own state dump.
"$game" --headless --scene GameMenu --frames 3 --dump-state --data-dir "$work/probe" >"$work/buttons.json" 2>/dev/null
centre() {
  python3 -c 'import json,sys; c=json.load(open(sys.argv[1]))["menu"]["buttons3d"][sys.argv[2]]["center"]; print(round(c[0]), round(c[1]))' \
    "$work/buttons.json" "$1"
}
tap() { # tap TIME BUTTON
  read -r x y < <(centre "$2")
  printf 'at %s pointer down %s %s\nat %s pointer up %s %s\n' "$1" "$x" "$y" "$(python3 -c "print($1 + 0.05)")" "$x" "$y"
}

# picture NAME SECONDS LANGUAGE DISH SCRIPT_TEXT
picture() {
  local data="$work/$1"
  mkdir -p "$data"
  "$game" --data-dir "$data" prefs set strLang "$3" --type int >/dev/null
  "$game" --data-dir "$data" prefs set intTypeDis "$4" --type int >/dev/null
  printf '%s' "$5" >"$work/$1.txt"
  "$game" --headless --scene GameMenu --seconds "$2" --screenshot "$out/$1.png" --script "$work/$1.txt" \
    --data-dir "$data" >/dev/null 2>&1
  echo "$out/$1.png"
}

picture menu-en 2 0 2 ""
picture menu-vn 2 1 2 ""
picture menu-settings 2 0 2 "$(tap 0.8 BtnPlaySetting)"
picture menu-settings-vn 2 1 2 "$(tap 0.8 BtnPlaySetting)"
picture menu-information 2.2 0 2 "$(tap 0.8 BtnPlayInfor)"
picture menu-quit 2 0 2 "at 0.8 back
"
for style in 1 2 3; do
  picture "table-dish-$style" 4 0 "$style" "$(tap 0.8 BtnPlayWidthFriend)"
done
