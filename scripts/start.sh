#!/usr/bin/env bash
# Sets up (packages, build) and starts Kelvash with any files or folders given.
set -euo pipefail
source "$(dirname "$0")/absolute_names.sh"
# The names are typed relative to where the user stands, not to the project.
absolute_names names "$@"
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -x build/app/kelvash ]; then
  exec build/app/kelvash "${names[@]}"
fi
# Without the window (no Qt): the command-line tool on the given paths, or
# on this project's README as a sample.
((${#names[@]})) || names=(README.md)
exec build/cli/kelvash-cli -a sha256 "${names[@]}"
