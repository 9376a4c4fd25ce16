#!/usr/bin/env bash
# Installs what Kelvash needs on Debian 12 (when missing), then configures
# and builds into build/. Run as root, or with sudo available, for the
# package step.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config googletest libgtest-dev libgmock-dev
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev fonts-ipafont-gothic xvfb xauth)
# The window tests under a real window manager (tests/window_manager).
packages+=(openbox)
# The sanitizer builds and the fuzz targets (scripts/sanitizers.sh, tests/fuzz).
packages+=(clang libclang-rt-dev)
bash scripts/ensure_packages.sh "${packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
