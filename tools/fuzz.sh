#!/usr/bin/env bash
# The fuzzing harnesses of tests/fuzz (libFuzzer, with ASan and UBSan), in a clang build of their own.
#   tools/fuzz.sh build DIR              configure DIR with clang and build the harnesses alone
#   tools/fuzz.sh run DIR NAME SECONDS   run fuzz_NAME for SECONDS: seeds from tests/fuzz/corpus/NAME,
#                                        new inputs kept in DIR/corpus/NAME, a finding in DIR/findings/
#   tools/fuzz.sh list                   the harness names
# A finding (crash, sanitizer report, leak, an input over 10 s) ends the run with a failure; the input
# is written beside the others in DIR/findings/ and replays with `DIR/fuzz_NAME FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."

names() { for f in tests/fuzz/Fuzz*.cpp; do n=$(basename "$f" .cpp); echo "${n#Fuzz}"; done; }

case "${1:-}" in
  list) names ;;
  build)
    dir="${2:?build DIR}"
    mkdir -p "$dir"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Fuzz \
      -DSKYWAY_FUZZ=ON -DSKYWAY_BUILD_TESTS=OFF -DSKYWAY_BUILD_BENCH=OFF >"$dir/configure.log" 2>&1 \
      || { cat "$dir/configure.log" >&2; exit 1; }
    cmake --build "$dir" --target fuzzers -j "${JOBS:-$(nproc)}"
    ;;
  run)
    dir="${2:?run DIR NAME SECONDS}" name="${3:?run DIR NAME SECONDS}" seconds="${4:-30}"
    seeds="tests/fuzz/corpus/$name"
    [ -d "$seeds" ] || { echo "fuzz: no seed corpus $seeds" >&2; exit 1; }
    mkdir -p "$dir/corpus/$name" "$dir/findings"
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" "$dir/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$name-" "$dir/corpus/$name" "$seeds"
    ;;
  *) sed -n '2,9p' "$0" >&2; exit 2 ;;
esac
