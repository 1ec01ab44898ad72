#!/usr/bin/env bash
# Every level's autopilot run (each with another car) and the test track's, recorded with --record
# and driven again from the recording in another process with --replay: each replay must verify.
set -euo pipefail
bin="$1"
content="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

levels="$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["levels"]))' "$content/levels.json")"
failed=0
for n in $(seq 0 "$levels"); do
  if [ "$n" -eq 0 ]; then run=(--scene TestTrack); else run=(--level "$n" --car $((n % 10))); fi
  "$bin" --headless --offline "${run[@]}" --autopilot --quit-after 200 --data-dir "$dir/play$n" \
    --record "$dir/run$n.ghost" 2> /dev/null
  "$bin" --headless --offline --replay "$dir/run$n.ghost" --data-dir "$dir/replay$n" --report "$dir/replay$n.json" 2> /dev/null
  if ! python3 - "$dir/replay$n.json" "$n" "$(stat -c %s "$dir/run$n.ghost")" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
print(f"level {sys.argv[2]}: {r['outcome']}, {r['stars']} stars, {r['runSeconds']} s, "
      f"{sys.argv[3]} bytes, verified {r['replayVerified']}")
sys.exit(0 if r["replayVerified"] and r["outcome"] == "complete" else 1)
PY
  then failed=1; fi
done
exit "$failed"
