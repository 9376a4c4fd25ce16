#!/usr/bin/env bash
# Builds and runs the lane engine bench (see bench/README.md), once free and
# once held to one CPU (taskset -c 0).
# Usage: bench/engines/run_lanes.sh [--rounds N] [--only md5,sha256,...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../work/engines-build"
bash "$here/../../scripts/ensure_packages.sh" build-essential cmake zlib1g-dev libssl-dev
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target lane_speed >/dev/null
echo "== free =="
"$build/lane_speed" "$@"
echo
echo "== held to one CPU (taskset -c 0) =="
taskset -c 0 "$build/lane_speed" "$@"
