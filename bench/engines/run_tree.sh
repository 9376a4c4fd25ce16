#!/usr/bin/env bash
# Builds and runs the BLAKE3 / XXH3-128 bench (see bench/README.md), once
# free and once held to one CPU (taskset -c 0).
# Usage: bench/engines/run_tree.sh [--rounds N] [--only blake3,xxh128] [--mib M]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../work/engines-build"
bash "$here/../../scripts/ensure_packages.sh" build-essential cmake zlib1g-dev libssl-dev b3sum xxhash
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target tree_speed >/dev/null
echo "== free =="
"$build/tree_speed" "$@"
echo
echo "== held to one CPU (taskset -c 0) =="
taskset -c 0 "$build/tree_speed" "$@"
