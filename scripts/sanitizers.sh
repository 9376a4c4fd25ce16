#!/usr/bin/env bash
# Builds the tests with sanitizers (clang) and runs them:
#   build-asan: every test with AddressSanitizer and UndefinedBehaviorSanitizer;
#   build-tsan: ThreadSanitizer over the tests labelled "threads": those of
#               code that runs on threads of its own (read-ahead, CRC-32 in
#               two halves, many files at once).
# Any report fails the run. Usage: bash scripts/sanitizers.sh [asan|tsan]...
set -euo pipefail
cd "$(dirname "$0")/.."
export CC=clang CXX=clang++
jobs=$(nproc)
((${#@})) || set -- asan tsan

# A build type of its own: -O1 and line tables only compile fast enough for
# CI, and assertions stay on.
configure() {  # configure FOLDER FLAGS
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Sanitize \
        -DCMAKE_CXX_FLAGS="$2 -O1 -gline-tables-only -fno-omit-frame-pointer" \
        -DCMAKE_EXE_LINKER_FLAGS="$2" >/dev/null
}

for kind in "$@"; do
  case $kind in
    asan)
      configure build-asan "-fsanitize=address,undefined -fno-sanitize-recover=undefined"
      cmake --build build-asan -j"$jobs"
      ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
      LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      QT_QPA_PLATFORM=offscreen \
        ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900
      ;;
    tsan)
      configure build-tsan "-fsanitize=thread"
      # Only the programs of the tests labelled "threads" are built
      # (tests/CMakeLists.txt, KELVASH_THREAD_TESTS).
      cmake --build build-tsan -j"$jobs" --target thread_tests
      TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizers/tsan.supp \
        ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 900 -L threads
      ;;
    *) echo "unknown: $kind (asan or tsan)" >&2; exit 2 ;;
  esac
done
