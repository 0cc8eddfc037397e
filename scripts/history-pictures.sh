#!/usr/bin/env bash
# Draws the documentation's pictures of the results board with the game itself, headless and
# offscreen: a player opens the table against the computer from the menu, plays 24 turns staking on
# EVEN, and the board (the bead road of the last 20 results, the EVEN/ODD share, the record money
# and the turn's seal) is drawn at four window shapes, in English and in Vietnamese.
# Usage: scripts/history-pictures.sh [PATH/TO/tarvona] [OUTPUT_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$top/build/src/app/tarvona}
out=${2:-$top/docs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No ads in the pictures.
export TARVONA_ADS=none

# The session (tests/scripts/history-24-turns.txt) at the default 800 x 480 screen; where it ends,
# the window takes the picture's shape.
session=$top/tests/scripts/history-24-turns.txt
end=$(sed -n 's/^# run: .*--seconds \([0-9.]*\).*/\1/p' "$session")

# picture NAME LANGUAGE WIDTH HEIGHT
picture() {
  local data="$work/$1"
  mkdir -p "$data"
  "$game" --data-dir "$data" prefs set strLang "$2" --type int >/dev/null
  { cat "$session"; echo "at $end screen $3 $4"; } >"$work/$1.txt"
  "$game" --headless --scene GameMenu --seed 7 --seconds "$(python3 -c "print($end + 1.5)")" --screenshot "$out/$1.png" \
    --script "$work/$1.txt" --data-dir "$data" >/dev/null 2>&1
  # 256 colours, as the other pictures in docs/, where ImageMagick is at hand.
  if command -v convert >/dev/null; then convert "$out/$1.png" -colors 256 "PNG8:$out/$1.png"; fi
  echo "$out/$1.png"
}

for shape in 480x640 800x480 1280x800 1920x1080; do
  picture "history-$shape" 0 "${shape%x*}" "${shape#*x}"
  picture "history-$shape-vn" 1 "${shape%x*}" "${shape#*x}"
done
