#!/usr/bin/env bash
# The program end to end: a headless run quits on time with a report; the autopilot finishes level 1
# from the command line, the same way twice; bad flags exit 2; outputs that cannot be written fail the
# run; a killed run leaves its log; a hang-up ends the run cleanly.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

"$bin" --headless --quit-after 2 --data-dir "$dir/data" --report "$dir/report.json" 2> "$dir/stderr"
python3 - "$dir/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"], r
assert abs(r["gameSeconds"] - 2.0) < 0.05, r
assert 0 <= r["wallSeconds"] < 60, r
PY
test -s "$dir/data/skyway-stunts.log"
# A plain start reaches the menu once the start scene has handed over, and says which page shows.
"$bin" --headless --offline --quit-after 12 --data-dir "$dir/menu" --report "$dir/menu.json" 2> /dev/null
python3 - "$dir/menu.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "Menu" and r["page"] == "menu", r
PY
test -s "$dir/data/preferences.db"
if grep -Ei "error|critical" "$dir/stderr"; then echo "alarming output in a plain headless run" >&2; exit 1; fi

# Level 1 from the command line, the autopilot driving: complete, its reward paid, the same report
# twice from the same store (fresh each time), and a replay on the first store pays again.
content="$(cd "$(dirname "$0")/../../content" && pwd)"
for run in 1 2; do
  "$bin" --level 1 --car 0 --autopilot --headless --quit-after 180 --data-dir "$dir/level$run" --report "$dir/level$run.json" 2> /dev/null
done
"$bin" --level 1 --car 0 --autopilot --headless --quit-after 180 --data-dir "$dir/level1" --report "$dir/replay.json" 2> /dev/null
python3 - "$content/levels.json" "$dir/level1.json" "$dir/level2.json" "$dir/replay.json" <<'PY'
import json, sys
reward = json.load(open(sys.argv[1]))["levelScore"][0]
a, b, replay = (json.load(open(p)) for p in sys.argv[2:])
assert a["scene"] == "InGame1" and a["level"] == 1 and a["car"] == 0, a
assert a["outcome"] == "complete", a
assert a["totalCoins"] == reward, (a, reward)  # from an empty store
assert a["levelUnlocked"] == 2, a              # seeded 1 as the menu seeds it; completing level 1 opens 2
assert a["stars"] >= 1, a
assert replay["outcome"] == "complete" and replay["totalCoins"] == 2 * reward, replay
assert replay["levelUnlocked"] == 2, replay
a.pop("wallSeconds"); b.pop("wallSeconds")
assert a == b, (a, b)  # same flags, same store, same run, to the bit
PY

# The ad test scene: reached through the start sequence in place of the menu, its autopilot presses
# every page and button, and the simulated networks put adverts on screen.
"$bin" --headless --scene AdTest --autopilot --quit-after 90 --data-dir "$dir/adtest" --report "$dir/adtest.json" 2> /dev/null
python3 - "$dir/adtest.json" "$dir/adtest/skyway-stunts.log" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
assert r["scene"] == "AdTest", r
log = open(sys.argv[2]).read()
for line in ("progression start My_Menu0", "progression start My_Upgrade0", "progression complete My_LevelComplete1",
             "progression fail My_LevelFail1", "ad test autopilot presses Rate", "advert on screen"):
    assert line in log, line
PY

# No display and no flag that ends the run: the program says so instead of running unseen.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$bin" --data-dir "$dir/data" > /dev/null 2> "$dir/err"
rc=$?
set -e
[ "$rc" -eq 1 ] || { echo "a plain start without a display exited $rc, expected 1" >&2; cat "$dir/err" >&2; exit 1; }
grep -q "skyway-stunts: .*display" "$dir/err" || { echo "no word about the display" >&2; cat "$dir/err" >&2; exit 1; }

for args in "--level 999" "--car 10" "--level 0" "--bogus" "--quit-after nope" "--size 1x" "-headless" "--report $dir/missing/r.json" "--headless --screenshot $dir/s.png"; do
  set +e
  # shellcheck disable=SC2086
  "$bin" $args > /dev/null 2> "$dir/err"
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || { echo "'$args' exited $rc, expected 2" >&2; exit 1; }
  [ "$(wc -l < "$dir/err")" -eq 1 ] || { echo "'$args' printed more than one line" >&2; exit 1; }
done
# A report that cannot be written at the end (a full disk) fails the run, with the reason.
set +e
"$bin" --headless --quit-after 0.2 --data-dir "$dir/data" --report /dev/full > /dev/null 2> "$dir/err"
rc=$?
set -e
[ "$rc" -ne 0 ] || { echo "a report to a full disk exited 0" >&2; exit 1; }
grep -q "cannot write the report to /dev/full: No space left on device" "$dir/err" || { cat "$dir/err" >&2; exit 1; }
if grep -q "\] report written" "$dir/err"; then echo "a failed report claimed to be written" >&2; exit 1; fi

# The same for a screenshot, drawn off screen without any display.
set +e
SDL_VIDEODRIVER=offscreen "$bin" --quit-after 0.2 --data-dir "$dir/data" --screenshot /dev/full > /dev/null 2> "$dir/err"
rc=$?
set -e
[ "$rc" -ne 0 ] || { echo "a screenshot to a full disk exited 0" >&2; exit 1; }
grep -q "cannot write /dev/full: No space left on device" "$dir/err" || { cat "$dir/err" >&2; exit 1; }
if grep -q "\] screenshot written" "$dir/err"; then echo "a failed screenshot claimed to be written" >&2; exit 1; fi

# Killed 1.5 s after start, with a damaged store to set aside: the log holds the start and the damage.
mkdir -p "$dir/killed"
echo "not a database" > "$dir/killed/preferences.db"
"$bin" --headless --data-dir "$dir/killed" 2> /dev/null &
pid=$!
sleep 1.5
kill -KILL "$pid"
wait "$pid" 2> /dev/null || true
grep -q "starting" "$dir/killed/skyway-stunts.log" || { echo "a killed run left no start line in its log" >&2; exit 1; }
grep -q "is damaged" "$dir/killed/skyway-stunts.log" || { echo "a killed run lost the store's damage line" >&2; exit 1; }

# A hang-up, like an interrupt or a terminate, ends the run as quitting does: report, store closed.
for sig in HUP TERM INT; do
  data="$dir/signal-$sig"
  "$bin" --headless --data-dir "$data" --report "$data.json" 2> /dev/null &
  pid=$!
  for _ in $(seq 100); do grep -qs "starting" "$data/skyway-stunts.log" && break; sleep 0.1; done
  kill -"$sig" "$pid"
  set +e
  wait "$pid"
  rc=$?
  set -e
  [ "$rc" -eq 0 ] || { echo "SIG$sig: exited $rc, expected 0" >&2; exit 1; }
  test -s "$data.json" || { echo "SIG$sig: no report" >&2; exit 1; }
  [ ! -e "$data/preferences.db-wal" ] || { echo "SIG$sig: the store was not closed" >&2; exit 1; }
done
# Three commits in the journal of a killed run, the second damaged: the game starts with what SQLite can
# still read, sets the store, its journal and its index aside together and names them in the log.
mkdir -p "$dir/journal"
python3 - "$dir/journal/preferences.db" <<'PY' || true
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA journal_mode=WAL")
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID")
db.execute("INSERT INTO prefs VALUES ('totalCoins', 1234)")
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
for coins in (2000, 3000, 5555):
    db.execute("INSERT INTO prefs VALUES ('totalCoins', ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value", (coins,))
os.kill(os.getpid(), 9)
PY
python3 - "$dir/journal/preferences.db-wal" <<'PY'
import sys
wal = bytearray(open(sys.argv[1], "rb").read())
page = int.from_bytes(wal[8:12], "big")
assert len(wal) == 32 + 3 * (24 + page), len(wal)
wal[32 + (24 + page) + 24 + 100] ^= 0xFF  # in the second commit's page
open(sys.argv[1], "wb").write(wal)
PY
"$bin" --headless --quit-after 0.2 --data-dir "$dir/journal" 2> "$dir/err"
grep -q "preferences journal .*preferences.db-wal is damaged" "$dir/journal/skyway-stunts.log" || { cat "$dir/err" >&2; exit 1; }
for f in "" -wal -shm; do
  ls "$dir/journal/"preferences.db.corrupt-*"$f" > /dev/null || { echo "no set-aside copy of preferences.db$f" >&2; exit 1; }
done
python3 - "$dir/journal/preferences.db" <<'PY'
import sqlite3, sys
coins = sqlite3.connect(sys.argv[1]).execute("SELECT value FROM prefs WHERE key = 'totalCoins'").fetchone()[0]
assert coins == 2000, coins  # the first commit of the journal, before the damage
PY
echo ok
