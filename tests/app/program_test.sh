#!/usr/bin/env bash
# The program end to end: a headless run quits on time with a report; bad flags exit 2.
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
