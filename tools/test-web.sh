#!/usr/bin/env bash
# The browser test (ctest's web.page): builds the page (tools/build-web.sh, into build-web/), serves it
# with the promotion server on a free port of 127.0.0.1, takes the desktop program's picture of the
# same moment, and runs tests/web/page_test.js in headless Chromium. Screenshots and figures land in
# build-web/test/.
#   tools/test-web.sh NATIVE_PROGRAM
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$1
out=${WEB_DIR:-$root/build-web}
command -v chromium >/dev/null || { echo "no chromium: the browser test is skipped"; exit 77; }

"$root/tools/build-web.sh"
# The DevTools driver, once, into build-web/node (it downloads no browser).
node_dir=$out/node
if [ ! -f "$node_dir/node_modules/puppeteer-core/package.json" ] || ! cmp -s "$root/tests/web/package.json" "$node_dir/package.json"; then
  mkdir -p "$node_dir"
  cp "$root/tests/web/package.json" "$node_dir/"
  (cd "$node_dir" && npm install --no-audit --no-fund --omit=dev --loglevel=error)
fi

results=$out/test
rm -rf "$results"
mkdir -p "$results"
serverOut=$(mktemp)
python3 "$root/tools/promo_server.py" --port 0 --web "$out" >"$serverOut" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$serverOut"' EXIT
for _ in $(seq 100); do
  grep -q '^PORT ' "$serverOut" && break
  sleep 0.05
done
port=$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$serverOut")
[ -n "$port" ] || { echo "the server did not start" >&2; exit 1; }

# The desktop's picture of the moment the page's is taken: 3 s into the game, offline, 1280x720.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: "$native" \
  --data-dir "$results/native-data" --size 1280x720 --offline --quit-after 3 --screenshot "$results/native-at-3s.png" \
  >"$results/native.log" 2>&1 || { cat "$results/native.log" >&2; exit 1; }

NODE_PATH=$node_dir/node_modules node "$root/tests/web/page_test.js" "http://127.0.0.1:$port/" "$results" \
  "$results/native-at-3s.png"
