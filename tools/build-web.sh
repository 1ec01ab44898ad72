#!/usr/bin/env bash
# The game for the browser (make web): the libraries from Debian's source packages
# (tools/build-web-deps.sh, built once into build-web/deps), then the game with emscripten into
# build-web/: index.html, skyway-stunts.js, skyway-stunts.wasm and skyway-stunts.data (the content and
# the fonts). WEB_JOBS compile jobs (default 3); WEB_BUILD_TYPE (default Release, -O2); WEB_WERROR
# (ON or OFF: warnings as errors; ON under CI=true, as the desktop build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${WEB_DIR:-$root/build-web}
jobs=${WEB_JOBS:-3}
if [ "${CI:-}" = true ]; then werror=${WEB_WERROR:-ON}; else werror=${WEB_WERROR:-OFF}; fi
. "$root/tools/web-env.sh"
"$root/tools/build-web-deps.sh" "$out/deps"
# Configured afresh when there is no build yet or it was made with other settings (kept in
# $out/web-settings), so a CI run after a local one turns warnings into errors.
settings="${WEB_BUILD_TYPE:-Release} werror=$werror"
if [ ! -f "$out/build.ninja" ] || [ "$(cat "$out/web-settings" 2>/dev/null)" != "$settings" ]; then
  emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE="${WEB_BUILD_TYPE:-Release}" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DSKYWAY_WEB_DEPS="$out/deps" -DSKYWAY_WERROR="$werror" >/dev/null
  echo "$settings" >"$out/web-settings"
fi
cmake --build "$out" -j "$jobs" --target skyway-stunts
echo "web: the page is $out/index.html (make serve-web serves it)"
