#!/usr/bin/env bash
# Builds and runs the list-row benchmark: memory per row and the time to
# sort 100,000 rows by each column, then the digest cache with as many.
# Usage: bench/rows/run.sh [ROWS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../work/rows-build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target rows_bench cache_bench >/dev/null
"$build/rows_bench" "$@"
echo
"$build/cache_bench" "$@"
