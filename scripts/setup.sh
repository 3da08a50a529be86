#!/usr/bin/env bash
# Installs the Debian packages Brevik needs, only those that are missing.
# `setup.sh --list` prints the list instead (the suite checks the build against it).
set -euo pipefail

packages=(cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite libqt6sql6-psql
          qt6-charts-dev libqt6opengl6-dev libsqlite3-dev libicu-dev qt6-svg-dev libgl-dev libx11-dev libxkbcommon-dev libxtst-dev
          libfontconfig-dev libarchive-dev nettle-dev fonts-liberation valgrind
          fonts-droid-fallback
          postgresql openssl zip unzip
          xvfb xauth xdotool x11-xkb-utils xkb-data x11-utils desktop-file-utils appstream dpkg-dev file)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
