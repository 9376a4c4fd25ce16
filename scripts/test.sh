#!/usr/bin/env bash
# Sets up (packages, build) and runs every test headless; then the tests
# again under the sanitizers, each fuzz target for 30 seconds, and the
# Windows build's tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
# The Debian package: built, installed, checked and removed.
bash scripts/check_package.sh

# Sanitizers (build-asan, build-tsan) and fuzzing (build-fuzz).
bash scripts/sanitizers.sh
bash tests/fuzz/run.sh 30

# The Windows build (mingw-w64) and its tests under Wine, in build-win.
bash scripts/windows_check.sh
