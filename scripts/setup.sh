#!/usr/bin/env bash
# Installs what Kelvash needs on Debian 12 (when missing), then configures
# and builds into build/. Run as root, or with sudo available, for the
# package step.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config googletest libgtest-dev libgmock-dev
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev fonts-ipafont-gothic xvfb xauth)
# Qt's Japanese texts; making and checking the Debian package (check_package.sh).
packages+=(qt6-translations-l10n file desktop-file-utils appstream lintian)
# GIO's view of the desktop entries (the file managers of GNOME, Cinnamon,
# MATE and Xfce ask it): gio, its Python bindings, the MIME database.
packages+=(libglib2.0-bin python3-gi gir1.2-glib-2.0 shared-mime-info)
# Display widths of the tables (ICU); the HTML export opened in a browser by a test.
packages+=(libicu-dev chromium)
# kelvash-cli's tests check what rhash writes (SFV, BSD tags).
packages+=(rhash)
# The BLAKE3 and XXH3-128 engines are checked against b3sum and xxhsum.
packages+=(b3sum xxhash)
# The digest tests compare the newer algorithms with their own tools (b2sum
# is in coreutils); the speed bench runs them side by side.
packages+=(openssl b3sum xxhash)
# The window tests under a real window manager (tests/window_manager), which
# ask it for states as a desktop does (xcb).
packages+=(openbox libxcb1-dev)
# The sanitizer builds and the fuzz targets (scripts/sanitizers.sh, tests/fuzz).
packages+=(clang libclang-rt-dev)
# The English interface: lrelease builds its catalogue, lupdate collects texts.
packages+=(qt6-l10n-tools)
bash scripts/ensure_packages.sh "${packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
