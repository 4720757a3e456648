#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing Quadrant Patrol need,
# and only those that are missing. Silent when everything is there.
#
#   scripts/install-deps.sh               what `make test` (and everything else) needs
#   scripts/install-deps.sh --play        only what `make play` needs to build the game
#   scripts/install-deps.sh --package     only what `make package` needs to build the .deb
#   scripts/install-deps.sh --platforms   also the cross toolchains and runners of
#                                         `make test-platforms` (about 650 MB to download)
#   scripts/install-deps.sh --fuzz        also clang and its sanitizer and libFuzzer
#                                         runtimes, for `make fuzz`
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsdl2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool python3 python3-xlib
  emscripten chromium nodejs
)
only_named=0
if [ "${1:-}" = "--play" ]; then
  packages=(g++ make cmake libsdl2-dev)
  only_named=1
elif [ "${1:-}" = "--package" ]; then
  packages=(g++ make cmake libsdl2-dev libpng-dev dpkg-dev file)
  only_named=1
elif [ "${1:-}" = "--platforms" ]; then
  # x86-64 with clang++; i386 (not g++-multilib, which apt removes when the AArch64 cross
  # compiler comes in); AArch64 under qemu; Windows under wine; WebAssembly under node
  # (emscripten and nodejs are in the list above, for the web page).
  packages+=(
    clang g++-i686-linux-gnu g++-aarch64-linux-gnu qemu-user
    g++-mingw-w64-x86-64 wine64
  )
elif [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
elif [ $# -gt 0 ]; then
  echo "install-deps: unknown option $1 (the options are --play, --package, --platforms and --fuzz)" >&2
  exit 2
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
# Some builds of nodejs carry npm themselves; Debian's does not.
[ $only_named -eq 1 ] || command -v npm >/dev/null 2>&1 || missing+=(npm)

# The page's browser tests drive Chromium through npm's playwright-core,
# pinned in package-lock.json (it downloads no browser).
npm_deps() {
  [ $only_named -eq 1 ] && return 0
  [ -f "$root/node_modules/playwright-core/package.json" ] && return 0
  echo "install-deps: installing the page tests' npm packages (npm ci)"
  (cd "$root" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
}
root=$(cd "$(dirname "$0")/.." && pwd)

if [ ${#missing[@]} -eq 0 ]; then
  npm_deps
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo)
else
  echo "install-deps: these Debian packages are missing and I cannot install them" >&2
  echo "install-deps: (not root, and sudo is not available without a password):" >&2
  printf '  %s\n' "${missing[@]}" >&2
  echo "install-deps: install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# Wait for another package manager run (a second build, an unattended upgrade) rather than fail.
lock=(-o DPkg::Lock::Timeout=900)
"${run[@]}" apt-get "${lock[@]}" update -qq
"${run[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
npm_deps
