#!/usr/bin/env bash
# The Windows build: digest/, platform/, core/ and kelvash-cli.exe cross-
# built with mingw-w64 into build-win/, their tests run under Wine by ctest
# (the toolchain file sets Wine as the cross-compiling emulator).
# Usage: bash scripts/windows_check.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure_packages.sh g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 wine googletest cmake

build=build-win
mkdir -p "$build"
# A Wine prefix of the build's own; Wine's chatter off.
export WINEPREFIX="$PWD/$build/wine" WINEDEBUG=-all
export PATH="/usr/lib/wine:$PATH"
log="$PWD/$build/wine.log"

# Wine's service processes outlive the program that started them and keep
# its standard streams open: started here with their output in a file, and
# with the server kept running, they never hold a pipe of ctest's.
mkdir -p "$WINEPREFIX"
# (A server already running for this prefix is kept.)
wineserver -p >"$log" 2>&1 || true
wineboot -i >>"$log" 2>&1 || { echo "wineboot failed (see $log)" >&2; exit 1; }
stop_wine() { wineserver -k >>"$log" 2>&1 || true; }
trap stop_wine EXIT

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >"$build/configure.log" \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)"

result=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600 >"$build/ctest.log" 2>&1 || result=$?
cat "$build/ctest.log"
exit "$result"
