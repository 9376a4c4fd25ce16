#!/usr/bin/env bash
# Sets up (packages, build) and starts Kelvash with any files or folders given.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -x build/app/kelvash ]; then
  exec build/app/kelvash "$@"
fi
# Without the window (no Qt): the command-line tool on the given paths, or
# on this project's README as a sample.
[ $# -gt 0 ] || set -- README.md
exec build/cli/kelvash-cli -a sha256 "$@"
