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

# Where the menu's button to play against the computer shows, from the game's own state dump.
"$game" --headless --scene GameMenu --frames 3 --dump-state --data-dir "$work/probe" >"$work/buttons.json" 2>/dev/null
read -r bx by < <(python3 -c 'import json,sys; c=json.load(open(sys.argv[1]))["menu"]["buttons3d"]["BtnPlayWidthComputer"]["center"]; print(round(c[0]), round(c[1]))' "$work/buttons.json")

# The session at the default 800 x 480 screen, then the window takes its shape for the picture.
# session TURNS WIDTH HEIGHT
session() {
  python3 - "$1" "$2" "$3" "$bx" "$by" <<'EOF'
import sys
turns, w, h, bx, by = (int(a) for a in sys.argv[1:])
print(f"at 0.8 pointer down {bx} {by}\nat 0.85 pointer up {bx} {by}")
t = 3.0
for _ in range(turns):
    # a note on EVEN, shake, drag the bowl aside, wait for the result, put the bowl back
    print(f"at {t:.2f} pointer down 170 150\nat {t + 0.1:.2f} pointer up 170 150")
    print(f"at {t + 0.5:.2f} shake 2")
    t += 2.5
    for dt, x, y in ((0, 400, 250), (0.1, 500, 262), (0.2, 600, 275), (0.3, 655, 285)):
        print(f"at {t + dt:.2f} pointer {'down' if dt == 0 else 'move'} {x} {y}")
    print(f"at {t + 0.5:.2f} pointer up 655 285")
    t += 2.5
    print(f"at {t:.2f} click ResetPosition")
    t += 0.5
print(f"at {t:.2f} screen {w} {h}")
print(f"# end {t + 1.5:.2f}")
EOF
}

# picture NAME LANGUAGE WIDTH HEIGHT
picture() {
  local data="$work/$1"
  mkdir -p "$data"
  "$game" --data-dir "$data" prefs set strLang "$2" --type int >/dev/null
  session 24 "$3" "$4" >"$work/$1.txt"
  local end
  end=$(sed -n 's/^# end //p' "$work/$1.txt")
  "$game" --headless --scene GameMenu --seed 7 --seconds "$end" --screenshot "$out/$1.png" --script "$work/$1.txt" \
    --data-dir "$data" >/dev/null 2>&1
  # 256 colours, as the other pictures in docs/, where ImageMagick is at hand.
  if command -v convert >/dev/null; then convert "$out/$1.png" -colors 256 "PNG8:$out/$1.png"; fi
  echo "$out/$1.png"
}

for shape in 480x640 800x480 1280x800 1920x1080; do
  picture "history-$shape" 0 "${shape%x*}" "${shape#*x}"
  picture "history-$shape-vn" 1 "${shape%x*}" "${shape#*x}"
done
