#!/usr/bin/env bash
# Draws, with the game itself (headless, offscreen), what a player meets at three screen shapes
# (480x640 held upright, 800x480, 1920x1080) in both languages: a result at the moment it is
# read, the menu's interstitial, the rewarded ad at the table, the out-of-money grant's ad and
# the settings box. Usage: scripts/screen-pictures.sh [PATH/TO/tarvona] [OUTPUT_DIR]
# Writes OUTPUT_DIR/<what>-<W>x<H>-<en|vn>.png when OUTPUT_DIR is given; in every case the README's
# docs/shapes-<W>x<H>.png, one sheet a shape (English above, Vietnamese below; imagemagick).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$top/build/src/app/tarvona}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${2:-$work/shapes}
mkdir -p "$out"
# Every ad the pictures ask for is shown (no pacing), and loads quickly.
export TARVONA_AD_PACING=off TARVONA_AD_LOAD_SECONDS=0.2

# fresh NAME LANGUAGE: an empty data folder in that language (0 English, 1 Vietnamese)
fresh() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  "$game" --data-dir "$work/$1" prefs set strLang "$2" --type int >/dev/null
  echo "$work/$1"
}
# centre NAME W H: where the menu's 3D button NAME is on a W x H screen
centre() {
  local d
  d=$(fresh probe 0)
  printf 'at 0 screen %s %s\n' "$2" "$3" >"$work/probe.txt"
  TARVONA_ADS=none "$game" --headless --data-dir "$d" --scene GameMenu --script "$work/probe.txt" --seconds 1 \
    --dump-state 2>/dev/null | python3 -c "import json,sys; c=json.load(sys.stdin)['menu']['buttons3d']['$1']['center']; print(int(c[0]), int(c[1]))"
}

for shape in "480 640" "800 480" "1920 1080"; do
  set -- $shape
  w=$1 h=$2
  for lang in 0 1; do
    tag=$([ "$lang" = 1 ] && echo vn || echo en)
    name() { echo "$out/$1-${w}x${h}-$tag.png"; }

    # A result at the moment it is read: the bowl drawn slowly to the right after a shake.
    s=$work/result.txt
    cx=$((w / 2)) cy=$((h / 2 + h / 12))
    { echo "at 0 screen $w $h"; echo "at 0.5 shake 2"; echo "at 2.5 pointer down $cx $cy"
      for i in $(seq 1 40); do echo "at $(python3 -c "print(2.5 + $i * 0.02)") pointer move $((cx + i * w / 400)) $cy"; done
    } >"$s"
    d=$(fresh result $lang)
    TARVONA_ADS=none "$game" --headless --data-dir "$d" --scene GameMain --seed 3 --script "$s" --seconds 3.4 \
      --screenshot "$(name result)" >/dev/null 2>&1

    # The menu's interstitial, its close button showing.
    printf 'at 0 screen %s %s\n' "$w" "$h" >"$work/screen.txt"
    d=$(fresh inter $lang)
    "$game" --headless --data-dir "$d" --scene GameMenu --script "$work/screen.txt" --seconds 2.8 \
      --screenshot "$(name interstitial)" >/dev/null 2>&1

    # The rewarded ad at the table, counting down.
    { echo "at 0 screen $w $h"; grep -v '^#' "$top/tests/scripts/table-rewarded-ad.txt"; } >"$work/reward.txt"
    d=$(fresh reward $lang)
    "$game" --headless --data-dir "$d" --scene GameMain --script "$work/reward.txt" --seconds 3.6 \
      --screenshot "$(name rewarded)" >/dev/null 2>&1

    # The grant's ad: the whole wallet staked at once ($100 notes), a second press on the empty
    # wallet opens the out-of-money box, and OK takes the grant with its ad.
    d=$(fresh grant $lang)
    "$game" --data-dir "$d" prefs set moneyBet 100 --type float >/dev/null
    { echo "at 0 screen $w $h"
      echo "at 0.8 pointer down 2 $((h - 2))"; echo "at 0.85 pointer up 2 $((h - 2))"
      echo "at 1.0 pointer down $((w * 3 / 10)) $((h * 2 / 5))"; echo "at 1.05 pointer up $((w * 3 / 10)) $((h * 2 / 5))"
      echo "at 1.4 pointer down $((w * 3 / 10)) $((h * 2 / 5))"; echo "at 1.45 pointer up $((w * 3 / 10)) $((h * 2 / 5))"
      echo "at 2.6 click ShowADS"
    } >"$work/grant.txt"
    "$game" --headless --data-dir "$d" --scene GameMain --script "$work/grant.txt" --seconds 3.2 \
      --screenshot "$(name grant)" >/dev/null 2>&1

    # The settings box.
    read -r bx by < <(centre BtnPlaySetting "$w" "$h")
    { echo "at 0 screen $w $h"; echo "at 0.8 pointer down $bx $by"; echo "at 0.85 pointer up $bx $by"; } >"$work/set.txt"
    d=$(fresh settings $lang)
    TARVONA_ADS=none "$game" --headless --data-dir "$d" --scene GameMenu --script "$work/set.txt" --seconds 2 \
      --screenshot "$(name settings)" >/dev/null 2>&1
  done
done
for shape in 480x640 800x480 1920x1080; do
  sheet=()
  for tag in en vn; do
    for what in result interstitial rewarded grant settings; do sheet+=("$out/$what-$shape-$tag.png"); done
  done
  montage -geometry 400x300+4+4 -tile 5x2 "${sheet[@]}" "$work/sheet.png"
  convert "$work/sheet.png" -resize 1200x -colors 200 "$top/docs/shapes-$shape.png"
  echo "$top/docs/shapes-$shape.png"
done
