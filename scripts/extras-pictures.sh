#!/usr/bin/env bash
# Draws the documentation's pictures of what the table offers beyond EVEN and ODD, with the game
# itself, headless and offscreen: the day's gift, the side-bet spots with notes on them, and the
# history box (a page, and one turn whole), the box also in Vietnamese and on an upright screen.
# Usage: scripts/extras-pictures.sh [PATH/TO/tarvona] [OUTPUT_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$top/build/src/app/tarvona}
out=${2:-$top/docs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TARVONA_ADS=none

shrink() { if command -v convert >/dev/null; then convert "$1" -colors 256 "PNG8:$1"; fi; echo "$1"; }

# The gift of a first day, as the table opens.
mkdir -p "$work/gift"
TARVONA_TODAY=2027-03-01 "$game" --headless --scene GameMain --mode computer --seed 7 --seconds 1 \
  --screenshot "$out/table-gift.png" --screenshot-at 0.6 --data-dir "$work/gift" >/dev/null 2>&1
shrink "$out/table-gift.png"

# Side bets on: a note on EVEN, then notes on the four spots along the near edge.
mkdir -p "$work/side"
"$game" --data-dir "$work/side" prefs set sideBets 1 --type int >/dev/null
"$game" --data-dir "$work/side" prefs set moneyTotal 100 >/dev/null 2>&1 || true
cat >"$work/side.txt" <<'SCRIPT'
at 0.5 pointer down 2 478
at 0.55 pointer up 2 478
at 0.8 pointer down 250 200
at 0.85 pointer up 250 200
at 1.0 pointer down 215 100
at 1.05 pointer up 215 100
at 1.2 pointer down 340 100
at 1.25 pointer up 340 100
at 1.4 pointer down 340 100
at 1.45 pointer up 340 100
at 1.6 pointer down 460 100
at 1.65 pointer up 460 100
at 1.8 pointer down 585 100
at 1.85 pointer up 585 100
SCRIPT
"$game" --headless --scene GameMain --mode computer --seed 7 --seconds 3.5 --script "$work/side.txt" \
  --screenshot "$out/table-side-bets.png" --screenshot-at 3.2 --data-dir "$work/side" >/dev/null 2>&1
shrink "$out/table-side-bets.png"

# The history box after the 24 turns of tests/scripts/history-24-turns.txt: a page, a turn.
session=$top/tests/scripts/history-24-turns.txt
end=$(sed -n 's/^# run: .*--seconds \([0-9.]*\).*/\1/p' "$session")
box() {  # NAME LANGUAGE WIDTH HEIGHT [ROW]
  local data="$work/$1"
  mkdir -p "$data"
  "$game" --data-dir "$data" prefs set strLang "$2" --type int >/dev/null
  {
    cat "$session"
    echo "at $end screen $3 $4"
    echo "at $(python3 -c "print($end + 0.2)") click History"
    if [ -n "${5:-}" ]; then echo "at $(python3 -c "print($end + 0.9)") click HistoryRow$5"; fi
  } >"$work/$1.txt"
  "$game" --headless --scene GameMenu --seed 7 --seconds "$(python3 -c "print($end + 2)")" --screenshot "$out/$1.png" \
    --script "$work/$1.txt" --data-dir "$data" >/dev/null 2>&1
  shrink "$out/$1.png"
}
box history-box 0 800 480
box history-box-turn 0 800 480 0
box history-box-vn 1 800 480
box history-box-480x640 0 480 640
