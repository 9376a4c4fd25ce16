#!/usr/bin/env bash
# Builds and runs the window benchmarks headless: the time to show, scroll
# and sort the list with 100,000 rows, then the fill (tick gaps while a
# 4 GiB file is digested, the stop, 20,000 small files).
# Usage: bench/window/run.sh [ROWS [FILES]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../work/window-build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target window_bench fill_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/window_bench" ${1:+"$1"}
echo
QT_QPA_PLATFORM=offscreen "$build/fill_bench" ${2:+"$2"}
