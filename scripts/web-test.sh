#!/usr/bin/env bash
# The web build tested in a real browser: builds the site (or reuses it; scripts/web.sh only
# rebuilds what changed), runs the pure unit tests as WebAssembly under node (they must give the
# desktop's results), serves the site on loopback and drives Debian's Chromium headless through
# playwright-core (from npm; the browser is Debian's, never downloaded) through a player's visit.
# It ends with a report: the download's size, the page's first frame and frame times, and the
# desktop build's frame time at the same table in the same run.
#
#   bash scripts/web-test.sh          JOBS=N as for web.sh; BUILD_WEB=DIR as for web.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${BUILD_WEB:-$top/build-web}")
site=$out/site

bash "$top/scripts/web.sh"

echo "== web: the pure unit tests as WebAssembly under node =="
(cd "$out/game" && ctest --output-on-failure -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}")

echo "== web: the game in Debian's Chromium =="
# playwright-core only (it drives a browser given by path and downloads none), kept under
# build-web/ and installed without a lockfile.
npm_dir=$out/npm
if [ ! -f "$npm_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$npm_dir"
  (cd "$npm_dir" && npm install --no-package-lock --no-save --no-audit --no-fund playwright-core@1.66 >/dev/null)
fi
port_file=$(mktemp)
python3 "$top/web/serve.py" "$site" 0 > "$port_file" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$port_file"' EXIT
for _ in $(seq 50); do grep -q serving "$port_file" && break; sleep 0.1; done
url=$(sed -n 's/.* on \(http[^ ]*\)$/\1/p' "$port_file")
[ -n "$url" ] || { echo "web-test: the server did not start" >&2; exit 1; }
results=$out/test
rm -rf "$results"
NODE_PATH=$npm_dir/node_modules node "$top/web/test/web_test.js" "$url" "$results"

echo "== web: report =="
python3 "$top/web/test/report.py" "$site" "$results/report.json" "${TARVONA_DESKTOP:-$top/build-test/src/app/tarvona}"
