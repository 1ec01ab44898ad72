#!/usr/bin/env bash
# The program carries no path of the machine it was built on: not the checkout's, not the build
# folder's (a baked content folder, a source file name in an assert or a log line). Debug sections
# are left out, as the package strips them; everything the program loads is searched.
# Usage: checkout_path_test.sh PROGRAM SOURCE_DIR BUILD_DIR
set -euo pipefail
program="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
objcopy --strip-debug "$program" "$scratch/program"
strings -a "$scratch/program" > "$scratch/strings"
status=0
for path in "$2" "$3"; do
  if grep -F -- "$path" "$scratch/strings" | head -5 > "$scratch/found" && [ -s "$scratch/found" ]; then
    echo "$program holds the build machine's path $path:" >&2
    cat "$scratch/found" >&2
    status=1
  fi
done
[ "$status" = 0 ] && echo ok
exit "$status"
