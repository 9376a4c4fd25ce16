#!/usr/bin/env bash
# Runs a window test program on a display of its own (Xvfb) with a real
# window manager (openbox), which draws frames and maximizes windows as a
# desktop does; the offscreen platform does neither.
# Usage: run_under_openbox.sh PROGRAM [ARGS...]. Exit 77 (skipped) when
# Xvfb or openbox is missing.
set -euo pipefail
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (Debian: xvfb, openbox; scripts/setup.sh installs them)"
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
if [[ ! -s $work/display ]]; then
  echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1
fi
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# A configuration of its own, so no user's settings change what is tested.
export XDG_CONFIG_HOME=$work/config HOME=$work
# openbox runs the start-up command once it manages the screen.
openbox --sm-disable --startup "touch $work/ready" >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  [[ -e $work/ready ]] && break
  sleep 0.1
done
if [[ ! -e $work/ready ]]; then
  echo "openbox did not start:"; cat "$work/openbox.log"; exit 1
fi

status=0
"$@" || status=$?
if ((status != 0)); then echo "--- openbox:"; cat "$work/openbox.log"; fi
exit "$status"
