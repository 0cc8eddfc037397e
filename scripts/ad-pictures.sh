#!/usr/bin/env bash
# Writes the documentation's pictures of the house ads: the menu with its banner, the interstitial
# the menu asks for, and a rewarded ad's countdown at the table. Usage: scripts/ad-pictures.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$top/build}/src/app/tarvona
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --data-dir "$work/menu" --scene GameMenu --seconds 2.5 --screenshot "$top/docs/ads-menu-banner.png"
# Loads that finish before the menu's half-second call, so its interstitial is ready; unpaced, as the
# pacing holds every interstitial back in the first minute of a launch.
TARVONA_AD_PACING=off TARVONA_AD_LOAD_SECONDS=0.2 "$game" --headless --data-dir "$work/inter" --scene GameMenu --seconds 1.6 \
  --screenshot "$top/docs/ads-interstitial.png"
"$game" --headless --data-dir "$work/reward" --scene GameMain --script "$top/tests/scripts/table-rewarded-ad.txt" \
  --seconds 3.6 --screenshot "$top/docs/ads-rewarded.png"
