#!/usr/bin/env bash
# The one script that installs packages: the Debian packages the game needs
# to build, and with one group option those of one need more, only those
# that are missing, and the node modules from their lock files.
#   (none)      the game and its build tools: what scripts/play.sh needs
#   --quick     the game and the suites that need no display, browser, Wine or
#               emulator (Google Test, python3 and node for the checks)
#   --web       the web edition (emscripten), and its build's node modules
#   --test-web  the web edition and its browser tests (chromium, puppeteer-core)
#   --test      every test: the quick set's, the end-to-end tests' and the web
#               edition's packages (scripts/test.sh asks for --windows too)
#   --windows   the Windows edition: the cross compiler, Wine, Google Test's sources
#   --valgrind  every test's packages, and valgrind
#   --bench     every test's packages, and the benchmarks' library
#   --fuzz      clang with libFuzzer and the sanitizer runtimes
#   --arches    every test's packages, and the cross compilers, qemu-user and
#               Google Test's sources of scripts/arches.sh
# Every script of scripts/ asks it for what it needs. Nothing is taken for
# granted beyond what the smallest Debian 12 or 13 (mmdebstrap's minbase
# variant) has, and git; the packages below have the same names on both
# (tests/fresh/test_fresh.sh tries the game's and the quick set's).
set -euo pipefail

# The compiler, CMake and its build tool, then the game's libraries, fonts and
# the picture decoder's header.
build_packages=(g++ cmake make pkg-config libsdl2-dev libx11-dev libxext-dev libxfixes-dev libxtst-dev libfreetype-dev fonts-dejavu-core
  fonts-dejavu-extra libpng-dev libstb-dev)
# The headless suites (Google Test) and the checks of the repository: python3,
# git (which files are stored) and node (the web edition's wire, read from
# its sources).
quick_packages=(libgtest-dev python3 git)
test_packages=("${quick_packages[@]}" xvfb openbox xdotool wmctrl imagemagick x11-utils x11-apps x11-xserver-utils dpkg-dev file lintian
  desktop-file-utils appstream devscripts mmdebstrap)
# mmdebstrap makes the fresh test's minimal systems (tests/fresh/test_fresh.sh).
# Taken without the packages they only recommend: devscripts (for
# hardening-check) would bring some ninety more.
lean_packages=(devscripts)
# The web edition: Debian's emscripten (with its node modules) and python3
# for the page's build steps; its tests drive Debian's chromium, firefox-esr
# and WebKitGTK (WebKitWebDriver with libwebkit2gtk's MiniBrowser, under Xvfb).
web_packages=(emscripten python3)
web_test_packages=(chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb openbox)
# The Windows edition: Debian's cross compiler (the POSIX threads flavour),
# Wine for its tests and benchmark, Google Test's sources to cross-build the
# suites, python3 to pack the zip.
windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 googletest python3)
valgrind_packages=(valgrind xdotool)
bench_packages=("${quick_packages[@]}" libbenchmark-dev)
# clang; libFuzzer and the sanitizer runtimes come in libclang-rt-N-dev, N
# the version of clang, added once clang is there.
fuzz_packages=(clang)
# Without the packages they only recommend (Wine would bring some hundred).
lean_packages+=("${windows_packages[@]}" "${valgrind_packages[@]}" "${fuzz_packages[@]}")
# The other processors (scripts/arches.sh): Debian's cross compilers,
# qemu-user to run what they build, Google Test's sources to build for them,
# and what the emulated game's test and the package need.
arches_packages=("${quick_packages[@]}" g++-aarch64-linux-gnu g++-i686-linux-gnu g++-s390x-linux-gnu qemu-user googletest)

wanted=("${build_packages[@]}")
build_modules=false test_modules=false need_node=false
case "${1:-}" in
  --quick)
    wanted+=("${quick_packages[@]}")
    need_node=true
    ;;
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
    need_node=true
    build_modules=true test_modules=true
    ;;
  --windows)
    wanted+=("${windows_packages[@]}")
    ;;
  --valgrind)
    wanted+=("${test_packages[@]}" "${valgrind_packages[@]}")
    ;;
  --bench)
    wanted+=("${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}" "${bench_packages[@]}")
    build_modules=true test_modules=true
    ;;
  --fuzz)
    wanted+=("${fuzz_packages[@]}")
    ;;
  "") ;;
  *)
    echo "usage: scripts/deps.sh [--quick | --web | --test-web | --test | --windows | --valgrind | --bench | --fuzz | --arches]" >&2
    exit 2
    ;;
esac
# node and npm may come with the machine; where they do not, Debian's are
# taken. npm fetches the modules over https: the certificate authorities too.
if $need_node && ! command -v node >/dev/null; then wanted+=(nodejs); fi
if $build_modules; then
  command -v npm >/dev/null || wanted+=(nodejs npm)
  wanted+=(ca-certificates)
fi
# The valgrind, soak and bench scripts run the end-to-end tests' X probe,
# built with the tests.
case "${1:-}" in --valgrind) wanted+=("${quick_packages[@]}") ;; esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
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

# libFuzzer and the sanitizer runtimes of the clang installed.
if [[ "${1:-}" == --fuzz ]]; then
  version=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
  if ! dpkg-query -W -f='${Status}' "libclang-rt-$version-dev" 2>/dev/null | grep -q "install ok installed"; then
    echo "Installing: libclang-rt-$version-dev"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "libclang-rt-$version-dev" >/dev/null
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
