#!/usr/bin/env bash
# Builds and runs the window benchmark headless: the time to show, scroll
# and sort the list with 100,000 rows. Usage: bench/window/run.sh [ROWS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../work/window-build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target window_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/window_bench" "$@"
