#!/usr/bin/env bash
# Builds and runs the in-memory engine bench (see bench/README.md).
# Usage: bench/engines/run.sh [--rounds N] [--only crc32,sha512,...]
# Needs root (or sudo) the first time, to install Debian packages.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../work/engines-build"
bash "$here/../../scripts/ensure_packages.sh" build-essential cmake libcrypto++-dev libisal-dev \
  zlib1g-dev libssl-dev
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target engine_speed >/dev/null
"$build/engine_speed" "$@"
