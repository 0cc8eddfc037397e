#!/usr/bin/env bash
# Installs the Debian packages Tarvona builds and tests with, but only when one of them is missing.
# Runs apt-get as root, or through sudo; says clearly what to do when neither is possible.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev python3 sqlite3
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libegl-dev libgles-dev libgl-dev libegl1 libegl-mesa0 libgl1-mesa-dri
  libbullet-dev libstb-dev libpng-dev libfreetype-dev fonts-dejavu-core
  libsqlite3-dev libcurl4-openssl-dev libglm-dev nlohmann-json3-dev libcli11-dev
  libsodium-dev xvfb xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo -n)
else
  echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
  echo "install-deps: run this script as root or give this user sudo, or install them yourself:" >&2
  echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
