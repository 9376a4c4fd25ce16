#!/usr/bin/env bash
# Digest speed of kelvash-cli beside its peers: installs the peers when
# missing, builds kelvash-cli (Release) and the peer harness into
# build-bench/, then runs bench/digest_speed.py. Options are passed on
# (--rounds N, --only crc32,sha256, --no-small, --size-mib N, --files N).
# Needs root (or sudo) the first time, to install Debian packages.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$repo/build-bench"
work="$repo/bench/work"

packages=(build-essential cmake python3 strace coreutils openssl rhash
          libcrypto++-dev libisal-dev zlib1g-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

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
if [ ! -x "$harness" ] || [ "$repo/bench/peers/peer_harness.cpp" -nt "$harness" ]; then
  g++ -std=c++17 -O2 -o "$harness" "$repo/bench/peers/peer_harness.cpp" -lcryptopp -lisal -lz
fi

exec python3 "$repo/bench/digest_speed.py" --cli "$build/cli/kelvash-cli" \
  --harness "$harness" --work "$work" "$@"
