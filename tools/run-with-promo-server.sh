#!/usr/bin/env bash
# Runs the game against the local promotion server: the server starts on a free port with the
# pictures in ART_DIR, the game is pointed at it, and the server is stopped (by its process id) when
# the game ends.
#   tools/run-with-promo-server.sh ART_DIR GAME [GAME FLAGS...]
set -euo pipefail
art="$1"
shift
game="$1"
shift
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mktemp)"
python3 "$here/promo_server.py" --port 0 --dir "$art" > "$out" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 100); do
  grep -q '^PORT ' "$out" && break
  sleep 0.05
done
port="$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$out")"
[ -n "$port" ] || { echo "the promotion server did not start" >&2; exit 1; }
echo "promotion server on http://127.0.0.1:$port/AdsetupXML.xml" >&2
"$game" --config-url "http://127.0.0.1:$port/AdsetupXML.xml" "$@"
