#!/usr/bin/env bash
# The program end to end: a headless run quits on time with a report; the autopilot finishes the test
# track, the same way twice; bad flags exit 2.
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
test -s "$dir/data/preferences.db"
if grep -Ei "error|critical" "$dir/stderr"; then echo "alarming output in a plain headless run" >&2; exit 1; fi

for run in 1 2; do
  "$bin" --headless --autopilot --quit-after 40 --data-dir "$dir/data" --report "$dir/auto$run.json" 2> /dev/null
done
python3 - "$dir/auto1.json" "$dir/auto2.json" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:])
assert a["outcome"] == "complete", a
assert a["outcomeSeconds"] < 40, a
a.pop("wallSeconds"); b.pop("wallSeconds")
assert a == b, (a, b)  # same flags, same run, to the bit
PY

# No display and no flag that ends the run: the program says so instead of running unseen.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$bin" --data-dir "$dir/data" > /dev/null 2> "$dir/err"
rc=$?
set -e
[ "$rc" -eq 1 ] || { echo "a plain start without a display exited $rc, expected 1" >&2; cat "$dir/err" >&2; exit 1; }
grep -q "skyway-stunts: .*display" "$dir/err" || { echo "no word about the display" >&2; cat "$dir/err" >&2; exit 1; }

for args in "--bogus" "--quit-after nope" "--size 1x"; do
  set +e
  # shellcheck disable=SC2086
  "$bin" $args > /dev/null 2> "$dir/err"
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || { echo "'$args' exited $rc, expected 2" >&2; exit 1; }
  [ "$(wc -l < "$dir/err")" -eq 1 ] || { echo "'$args' printed more than one line" >&2; exit 1; }
done
echo ok
