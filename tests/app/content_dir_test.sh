#!/usr/bin/env bash
# The program finds its content from its own folder, whatever the working directory; a flag or the
# SKYWAY_CONTENT_DIR variable names another folder; a folder without content is one line naming
# where the program looked, exit 2; --help and --version answer even then.
# Usage: content_dir_test.sh PROGRAM CONTENT_DIR
set -euo pipefail
program="$(realpath "$1")"
content="$(realpath "$2")"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
run() { "$@" --headless --quit-after 0.2 --data-dir "$dir/data" --report "$dir/report.json"; }

# The build's own program from an unrelated working directory: the checkout's content, one up.
(cd "$dir" && run "$program" 2> /dev/null)
test -s "$dir/report.json"

# A copy of the program with no content anywhere near it.
mkdir -p "$dir/bare/bin"
objcopy --strip-debug "$program" "$dir/bare/bin/skyway-stunts"  # a copy, without its bulk
alone="$dir/bare/bin/skyway-stunts"
expect_missing() {  # WHERE ARGS...: exit 2 and one line that names WHERE
  local where="$1"
  shift
  set +e
  (cd "$dir" && "$@" > "$dir/out" 2> "$dir/err")
  local rc=$?
  set -e
  [ "$rc" -eq 2 ] || { echo "'$*' exited $rc, expected 2" >&2; cat "$dir/err" >&2; exit 1; }
  [ "$(wc -l < "$dir/err")" -eq 1 ] || { echo "'$*' printed other than one line:" >&2; cat "$dir/err" >&2; exit 1; }
  grep -qF "$where" "$dir/err" || { echo "'$*' did not name $where:" >&2; cat "$dir/err" >&2; exit 1; }
  [ ! -s "$dir/out" ] || { echo "'$*' wrote to stdout" >&2; exit 1; }
}
expect_missing "$dir/bare/share/games/skyway-stunts" env -u SKYWAY_CONTENT_DIR "$alone" --headless --quit-after 0.2
expect_missing "$dir/nowhere" "$alone" --content-dir "$dir/nowhere" --headless --quit-after 0.2
expect_missing "$dir/nowhere" env SKYWAY_CONTENT_DIR="$dir/nowhere" "$alone" --headless --quit-after 0.2
# The flag wins over the variable, both ways round.
expect_missing "$dir/nowhere" env SKYWAY_CONTENT_DIR="$content" "$alone" --content-dir="$dir/nowhere" --headless
SKYWAY_CONTENT_DIR="$dir/nowhere" run "$alone" --content-dir "$content" 2> /dev/null
SKYWAY_CONTENT_DIR="$content" run "$alone" 2> /dev/null

# Content beside an install: prefix/games/PROGRAM reads prefix/share/games/skyway-stunts.
mkdir -p "$dir/prefix/games" "$dir/prefix/share/games"
objcopy --strip-debug "$program" "$dir/prefix/games/skyway-stunts"
cp -r "$content" "$dir/prefix/share/games/skyway-stunts"
rm -f "$dir/report.json"
(cd / && run "$dir/prefix/games/skyway-stunts" 2> /dev/null)
test -s "$dir/report.json"

# --version names the version and the commit; it and --help need no content.
"$alone" --version > "$dir/version"
grep -qE '^skyway-stunts [0-9]+\.[0-9]+\.[0-9]+ \(commit [^ )]+\)$' "$dir/version" || { cat "$dir/version" >&2; exit 1; }
"$alone" --help | grep -q -- "--content-dir DIR"
echo ok
