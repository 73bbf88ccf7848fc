#!/usr/bin/env bash
# Installs the Debian packages the game needs to build (with --web, to build
# the web edition too; with --test, to build and run every test, the web
# edition's included), only those that are missing, and, with --test or
# --test-web, the browser tests' node modules (tests/web, from its lock file).
# Run by play.sh, test.sh and web.sh.
set -euo pipefail

build_packages=(pkg-config libsdl2-dev libx11-dev libxext-dev libxfixes-dev libxtst-dev libfreetype-dev fonts-dejavu-core
  fonts-dejavu-extra libpng-dev)
test_packages=(xvfb openbox xdotool wmctrl imagemagick x11-utils x11-apps x11-xserver-utils dpkg-dev file lintian
  desktop-file-utils appstream devscripts)
# Taken without the packages they only recommend: devscripts (for
# hardening-check) would bring some ninety more.
lean_packages=(devscripts)
# The web edition: Debian's emscripten (with its node modules) and python3
# for the page's build steps; its tests drive Debian's chromium from node.
web_packages=(emscripten python3)
web_test_packages=(chromium)

wanted=("${build_packages[@]}")
node_modules=false
case "${1:-}" in
  --web) wanted+=("${web_packages[@]}") ;;
  --test-web)
    wanted+=("${web_packages[@]}" "${web_test_packages[@]}")
    node_modules=true
    ;;
  --test)
    wanted+=("${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}")
    node_modules=true
    ;;
esac
# node and npm come with the machine; where they do not, Debian's are taken.
if $node_modules && ! command -v npm >/dev/null; then wanted+=(nodejs npm); fi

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
  lean=() full=()
  for p in "${missing[@]}"; do
    if [[ " ${lean_packages[*]} " == *" $p "* ]]; then lean+=("$p"); else full+=("$p"); fi
  done
  if ((${#full[@]})); then DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${full[@]}" >/dev/null; fi
  if ((${#lean[@]})); then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${lean[@]}" >/dev/null
  fi
fi

if $node_modules; then
  # puppeteer-core, exactly as the lock file pins it; it downloads no browser.
  web_tests=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/web" && pwd)
  if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.package-lock.json.installed" 2>/dev/null; then
    echo "Installing the browser tests' node modules (npm ci)"
    (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$web_tests/package-lock.json" "$web_tests/node_modules/.package-lock.json.installed"
  fi
fi
