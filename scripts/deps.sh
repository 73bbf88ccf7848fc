#!/usr/bin/env bash
# Installs the Debian packages the game needs to build (and, with --test, to
# run its tests), only those that are missing. Sourced by play.sh and test.sh.
set -euo pipefail

build_packages=(pkg-config libsdl2-dev libx11-dev libxfixes-dev libxtst-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra libpng-dev)
test_packages=(xvfb openbox xdotool wmctrl imagemagick x11-utils x11-apps dpkg-dev file lintian desktop-file-utils appstream devscripts)

wanted=("${build_packages[@]}")
if [[ "${1:-}" == "--test" ]]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
