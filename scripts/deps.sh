#!/usr/bin/env bash
# Installs the Debian packages the game needs to build (with --web, to build
# the web edition too; with --test, to build and run every test, the web
# edition's included), only those that are missing, and the node modules
# from their lock files: with --web the web build's (hosts/web), with --test
# or --test-web the browser tests' too (tests/web); with --arches, the cross
# compilers and emulator of scripts/arches.sh with the test packages.
# Run by play.sh, test.sh, web.sh and arches.sh.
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
# The other processors (scripts/arches.sh): Debian's cross compilers,
# qemu-user to run what they build, Google Test's sources to build for them,
# and what the emulated game's test and the package need.
arches_packages=(g++-aarch64-linux-gnu g++-i686-linux-gnu g++-s390x-linux-gnu qemu-user googletest)

wanted=("${build_packages[@]}")
build_modules=false test_modules=false
case "${1:-}" in
  --web)
    wanted+=("${web_packages[@]}")
    build_modules=true
    ;;
  --test-web)
    wanted+=("${web_packages[@]}" "${web_test_packages[@]}")
    build_modules=true test_modules=true
    ;;
  --arches)
    wanted+=("${test_packages[@]}" "${arches_packages[@]}")
    ;;
  --test)
    wanted+=("${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}")
    build_modules=true test_modules=true
    ;;
esac
# node and npm come with the machine; where they do not, Debian's are taken.
if $build_modules && ! command -v npm >/dev/null; then wanted+=(nodejs npm); fi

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

# A folder's node modules, exactly as its lock file pins them, installed
# again only when the lock file changed.
node_modules() {
  local folder what=$2
  folder=$(cd "$(dirname "${BASH_SOURCE[0]}")/../$1" && pwd)
  if ! cmp -s "$folder/package-lock.json" "$folder/node_modules/.package-lock.json.installed" 2>/dev/null; then
    echo "Installing $what (npm ci)"
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$folder/package-lock.json" "$folder/node_modules/.package-lock.json.installed"
  fi
}
# terser, for the web page's script.
if $build_modules; then node_modules hosts/web "the web build's node modules"; fi
# puppeteer-core; it downloads no browser.
if $test_modules; then node_modules tests/web "the browser tests' node modules"; fi
