#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to tarvona.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" "$top/build" -DTARVONA_TESTS=OFF -DTARVONA_BENCH=OFF
exec "$top/build/src/app/tarvona" "$@"
