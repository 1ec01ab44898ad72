#!/usr/bin/env bash
# The tree's static checks: the include layers (tools/check-includes.py), clang-format (the style of
# .clang-format) and clang-tidy (the checks of .clang-tidy) over every C++ file in git. Needs a
# configured build for its compile commands.
# Usage: tools/lint.sh [BUILD_DIR] (default build); FIX=1 applies the format instead of checking it;
# SINCE=REV checks only the files changed since REV (a quick look at a branch; the full run is the gate).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
jobs="${JOBS:-$(nproc)}"

# The include layers first: quick, and a fault there is worth seeing before the slow checks.
layers=1
python3 tools/check-includes.py || layers=0

if [ -n "${SINCE:-}" ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=d "$SINCE" -- '*.cpp' '*.h')
  mapfile -t sources < <(git diff --name-only --diff-filter=d "$SINCE" -- '*.cpp')
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
  mapfile -t sources < <(git ls-files '*.cpp')
fi
formatted=1
if [ "${#files[@]}" = 0 ]; then
  :
elif [ "${FIX:-0}" = 1 ]; then
  clang-format -i "${files[@]}"
else
  # Reported, then the static checks still run, so one pass shows every finding.
  clang-format --dry-run -Werror "${files[@]}" || formatted=0
fi

[ -f "$build/compile_commands.json" ] || { echo "lint: no $build/compile_commands.json; run make build first" >&2; exit 1; }
: >"$build/lint.log"
# Sources only: headers are checked through the sources that include them (HeaderFilterRegex).
# The browser build's own files (any */web/*.cpp) are compiled by emscripten alone: the native compile
# database has nothing to check them with. clang-format still checks them.
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | grep -v -e '/web/' -e '^$' || true)
[ "${#sources[@]}" = 0 ] || printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2>&1 \
  | grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^$' \
  | tee "$build/lint.log" || true
status=0
if grep -q -E 'warning:|error:' "$build/lint.log"; then
  echo "lint: clang-tidy found the problems above" >&2
  status=1
fi
if [ "$layers" = 0 ]; then
  echo "lint: includes against the layer order above (tools/check-includes.py)" >&2
  status=1
fi
if [ "$formatted" = 0 ]; then
  echo "lint: clang-format wants the changes above (FIX=1 tools/lint.sh applies them)" >&2
  status=1
fi
[ "$status" = 0 ] || exit 1
echo "lint: clean"
