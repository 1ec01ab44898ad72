#!/usr/bin/env bash
# The program among hostile files: FIFOs in the data files' places, output piped into a reader that
# goes away, and a data folder on a disk that is full. Each run ends on time with the right status and
# leaves the saved progress as it was.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
mounted=""
cleanup() {
  if [ -n "$mounted" ]; then umount "$mounted" || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A FIFO in place of each data file: nothing waits on it (a hung open would hit the timeout).
for name in reminders.json preferences.db preferences.db-wal skyway-stunts.log ad-networks.json analytics-events.log reminders.json.lock; do
  data="$dir/fifo-${name//./-}"
  mkdir -p "$data"
  mkfifo "$data/$name"
  status=0
  timeout 60 "$bin" --headless --offline --quit-after 2 --data-dir "$data" --report "$data/report.json" 2> "$data/stderr" || status=$?
  # 1 where the FIFO stands for a file the run must write (the store: its progress is not saved).
  [ "$status" -le 1 ] || fail "a FIFO as $name: exit $status"
  grep -q "not a regular file" "$data/stderr" "$data/skyway-stunts.log" 2>/dev/null || fail "a FIFO as $name: not said"
done
data="$dir/fifo-deliver"
mkdir -p "$data"
mkfifo "$data/reminders.json"
timeout 60 "$bin" --deliver-reminders --data-dir "$data" 2> "$data/stderr" || fail "--deliver-reminders on a FIFO: exit $?"

# Output into a pipe whose reader has gone: the run still ends as quitting does, report written.
set +o pipefail
"$bin" --headless --offline --quit-after 3 --data-dir "$dir/pipe" --report "$dir/pipe.json" 2>&1 | head -c 1 > /dev/null
status=${PIPESTATUS[0]}
set -o pipefail
[ "$status" -eq 0 ] || fail "output into a closed pipe: exit $status"
test -s "$dir/pipe.json" || fail "output into a closed pipe: no report"
ls "$dir/pipe"/*.part* > /dev/null 2>&1 && fail "output into a closed pipe: half-written files left"

# A full disk (a small tmpfs, where this machine lets us mount one): exit 1 with the reason on
# stderr, the store as it was, the next launch normal.
full="$dir/full"
mkdir -p "$full"
if mount -t tmpfs -o size=2m tmpfs "$full" 2> /dev/null; then
  mounted="$full"
  "$bin" --headless --offline --level 1 --autopilot --quit-after 300 --data-dir "$full" --report "$dir/first.json" 2> /dev/null
  coins=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["totalCoins"])' "$dir/first.json")
  dd if=/dev/zero of="$full/fill" bs=4k 2> /dev/null || true
  status=0
  "$bin" --headless --offline --level 1 --autopilot --quit-after 3000 --data-dir "$full" --report "$dir/full.json" 2> "$dir/full.err" || status=$?
  [ "$status" -eq 1 ] || fail "a full disk: exit $status, not 1"
  grep -q "No space left on device" "$dir/full.err" || fail "a full disk: no reason on stderr"
  rm -f "$full/fill"  # SQLite needs room for its index even to read a store
  python3 - "$full/preferences.db" "$coins" <<'PY'
import sqlite3, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
assert db.execute("PRAGMA quick_check").fetchone()[0] == "ok"
coins = dict(db.execute("SELECT key, value FROM prefs")).get("totalCoins", 0)
assert coins == int(sys.argv[2]), (coins, sys.argv[2])
PY
  "$bin" --headless --offline --level 1 --autopilot --quit-after 300 --data-dir "$full" --report "$dir/next.json" 2> "$dir/next.err" || fail "the launch after a full disk: exit $?"
  python3 - "$dir/next.json" "$coins" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["outcome"] == "complete" and r["totalCoins"] > int(sys.argv[2]), r
PY
else
  echo "no tmpfs can be mounted here: the full-disk run is left out (the log's own test covers the fault)"
fi
echo "hostile files: all runs as expected"
