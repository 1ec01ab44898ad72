#!/usr/bin/env bash
# Installs the Debian packages the game and its tests build on, only those still missing.
# Works as root or through sudo, never asks a question.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev libturbojpeg0-dev fonts-dejavu-core
  libepoxy-dev libbullet-dev libpugixml-dev libcurl4-openssl-dev libsqlite3-dev
  libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev zlib1g-dev
  libgl1-mesa-dri libegl1 libegl-mesa0 xvfb xauth
  libnotify-bin openssl ca-certificates
  clang-format clang-tidy clang libclang-rt-dev
  gettext
  dpkg-dev help2man lintian desktop-file-utils appstream
  # The browser build (make web) and its tests: emscripten with Debian's node modules, tclsh for
  # SQLite's amalgamation, Chromium to run the page.
  emscripten node-acorn tcl chromium
)
# npm fetches the tests' DevTools driver (tests/web/package.json); a node installed from elsewhere
# brings its own npm, which Debian's package would fight.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo -n)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
