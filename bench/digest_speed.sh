#!/usr/bin/env bash
# Digest speed of kelvash-cli beside its peers: installs the peers when
# missing, builds kelvash-cli (Release) and the peer harness into
# build-bench/, then runs bench/digest_speed.py: every tool on a large file
# on both CPUs and held to one, a sparse file, small files and empty files.
# Options are passed on (--rounds N, --only crc32,sha256, --no-sparse,
# --no-small, --no-empty, --size-mib N, --sparse-mib N, --files N,
# --empty-files N).
# Needs root (or sudo) the first time, to install Debian packages.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$repo/build-bench"
work="$repo/bench/work"

packages=(build-essential cmake python3 strace coreutils openssl rhash b3sum xxhash
          libcrypto++-dev libisal-dev zlib1g-dev libssl-dev)
bash "$repo/scripts/ensure_packages.sh" "${packages[@]}"

echo "Building kelvash-cli and the peer harness in $build..."
mkdir -p "$build/peers"
log="$build/bench-build.log"
if ! { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release \
         -DKELVASH_BUILD_GUI=OFF -DKELVASH_BUILD_TESTS=OFF &&
       cmake --build "$build" -j"$(nproc)" --target kelvash-cli; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "Building kelvash-cli failed (whole log: $log)" >&2
  exit 1
fi
harness="$build/peers/peer_harness"
if [ ! -x "$harness" ] || [ "$repo/bench/peers/peer_harness.cpp" -nt "$harness" ] ||
   [ "$repo/bench/peers/peer_engines.h" -nt "$harness" ]; then
  g++ -std=c++17 -O2 -o "$harness" "$repo/bench/peers/peer_harness.cpp" -lcryptopp -lisal -lz -lcrypto
fi

exec python3 "$repo/bench/digest_speed.py" --cli "$build/cli/kelvash-cli" \
  --harness "$harness" --work "$work" "$@"
