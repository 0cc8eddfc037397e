#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly, WebGL2) into build-web/site/: index.html and the
# tarvona.js, .wasm, .data and worker files it loads. Everything comes from Debian: Debian's
# emscripten, and the libraries built for WebAssembly from their Debian sources (scripts/web-libs.sh,
# kept under build-web/deps/ so a second run only builds the game again).
#
#   bash scripts/web.sh                 build the site
#   bash scripts/web.sh --serve [PORT]  build it, then serve it on http://127.0.0.1:PORT/ (default
#                                       8022) with the headers a threaded page needs
#
# JOBS=N sets how many compile jobs run at once (default: one a core). BUILD_WEB=DIR builds
# elsewhere than build-web/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${BUILD_WEB:-$top/build-web}")
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
serve=0 port=8022
while [ $# -gt 0 ]; do
  case $1 in
    --serve)
      serve=1
      if [ $# -gt 1 ] && [[ $2 =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

# --- Debian packages: the toolchain, the tools the libraries' builds need, the header-only
# libraries and fonts the game takes as the desktop does, and the browser the web test drives.
PACKAGES=(emscripten cmake make g++ python3 dpkg-dev autoconf automake libtool tcl
  fonts-dejavu-core libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev googletest chromium)
# The browser test installs playwright-core with npm. Debian's nodejs (which emscripten brings) comes
# without it; a machine whose Node came with its own npm keeps that one.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# `apt-get source` needs a deb-src entry: a copy of the machine's own Debian entry, for sources.
has_sources() { grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; }
if [ ${#missing[@]} -gt 0 ] || ! has_sources; then
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO=(sudo -n)
  else
    echo "web.sh: needs root or sudo for apt: missing ${missing[*]:-no packages}$(has_sources || echo ', and a deb-src entry')" >&2
    exit 1
  fi
  if ! has_sources; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${SUDO[@]}" tee /etc/apt/sources.list.d/tarvona-deb-src.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${SUDO[@]}" tee /etc/apt/sources.list.d/tarvona-deb-src.list >/dev/null
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  echo "web.sh: apt: ${missing[*]:-(sources only)}"
  "${SUDO[@]}" apt-get update -q >/dev/null
  [ ${#missing[@]} -eq 0 ] || "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

# --- The libraries (cached).
bash "$top/scripts/web-libs.sh" "$out/deps"

# --- The game, from the same CMake project as the desktop. Debian's emscripten runs under Node:
# see web-libs.sh for these two.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
echo "web.sh: the game ($(date +%T))"
emcmake cmake -S "$top" -B "$out/game" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DTARVONA_WEB_SYSROOT=$out/deps/sysroot" -DTARVONA_TESTS=ON >/dev/null
cmake --build "$out/game" -j"$jobs"

site=$out/site
rm -rf "$site"
mkdir -p "$site"
cp "$top/web/index.html" "$site/"
for f in tarvona.js tarvona.wasm tarvona.data tarvona.worker.js; do
  [ -f "$out/game/src/app/$f" ] && cp "$out/game/src/app/$f" "$site/"
done
echo "web.sh: the site is $site ($(du -sh "$site" | cut -f1); gzip -9: $(cat "$site"/tarvona.{js,wasm,data,worker.js} 2>/dev/null | gzip -9 | wc -c) bytes)"

if [ "$serve" = 1 ]; then
  exec python3 "$top/web/serve.py" "$site" "$port"
fi
