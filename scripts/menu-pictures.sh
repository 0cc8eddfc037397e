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

scripts=$top/tests/scripts

# picture NAME SECONDS LANGUAGE DISH [SCRIPT]: SCRIPT is a file of tests/scripts
picture() {
  local data="$work/$1"
  mkdir -p "$data"
  "$game" --data-dir "$data" prefs set strLang "$3" --type int >/dev/null
  "$game" --data-dir "$data" prefs set intTypeDis "$4" --type int >/dev/null
  "$game" --headless --scene GameMenu --seconds "$2" --screenshot "$out/$1.png" ${5:+--script "$scripts/$5"} \
    --data-dir "$data" >/dev/null 2>&1
  echo "$out/$1.png"
}

picture menu-en 2 0 2
picture menu-vn 2 1 2
picture menu-settings 2 0 2 menu-settings.txt
picture menu-settings-vn 2 1 2 menu-settings.txt
picture menu-information 2.2 0 2 menu-information.txt
picture menu-quit 2 0 2 menu-quit.txt
for style in 1 2 3; do
  picture "table-dish-$style" 4 0 "$style" menu-to-table.txt
done
