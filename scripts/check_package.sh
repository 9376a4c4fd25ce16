#!/usr/bin/env bash
# Builds the Debian package from build/ (scripts/setup.sh has built it),
# installs it on this machine, checks what the menus and a user meet, and
# removes it again. Needs root or sudo; KELVASH_SKIP_PACKAGE_CHECK=1 skips
# it on a machine where installing is unwanted. A kelvash package installed
# before is replaced and then removed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${KELVASH_SKIP_PACKAGE_CHECK:-0}" = 1 ]; then
  echo "check_package: skipped (KELVASH_SKIP_PACKAGE_CHECK=1)"
  exit 0
fi
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
apt_get() {
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@" >/dev/null
}
fail() { echo "check_package: $*" >&2; exit 1; }
# What lintian says of a package CPack makes: it has no Debian changelog,
# and the maintainer's address is the build's placeholder.
lintian_accepted='(no-changelog|bogus-mail-host)'

rm -f build/kelvash_*.deb
(cd build && cpack -G DEB) >"${TMPDIR:-/tmp}/kelvash_cpack.log" 2>&1 ||
  { cat "${TMPDIR:-/tmp}/kelvash_cpack.log" >&2; fail "cpack failed"; }
deb=$(echo build/kelvash_*.deb)
[ -f "$deb" ] || fail "cpack made no package"

# Its scratch folder is under build/, out of reach of anything that tidies /tmp.
work=$(mktemp -d "$PWD/build/check_package.XXXXXX")
cleanup() {
  apt_get remove kelvash || true
  rm -rf "$work"
}
trap cleanup EXIT
apt_get install "$PWD/$deb"

desktop-file-validate /usr/share/applications/kelvash.desktop
appstreamcli validate --pedantic --no-net /usr/share/metainfo/io.github.kelvash.metainfo.xml ||
  fail "appstreamcli validate --pedantic has something to say"
# lintian on the package: a package built by CPack lacks what only a Debian
# source package gives (a changelog, a source), but its licence, manual
# pages, menu entry and files must raise nothing.
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
  if grep -E '^[EW]: ' "$work/lintian.log" | grep -vE "$lintian_accepted" >"$work/lintian.bad"; then
    cat "$work/lintian.bad" >&2
    fail "lintian finds faults in the package"
  fi
else
  echo "check_package: lintian is not installed, not run" >&2
fi
# The installed entry is offered for files and folders without becoming
# the default application of any type.
status=0
tests/scripts/open_with_check.py /usr/share/applications/kelvash.desktop || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || fail "the installed menu entry takes over a file type"
/usr/bin/kelvash-cli --version | grep -q '^Kelvash v2 ' || fail "kelvash-cli --version"
printf abc >"$work/abc"
[ "$(/usr/bin/kelvash-cli -a sha256 "$work/abc")" = \
  "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD  $work/abc" ] ||
  fail "kelvash-cli from /usr/bin gives a wrong digest"

# The installed window, headless: started with a file, ended by SIGTERM once
# its handler is in place (the SigCgt mask holds SIGTERM, bit 15). Its
# settings go to the configuration folder, never beside it in /usr/bin.
HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
  /usr/bin/kelvash "$work/abc" >"$work/window.log" 2>&1 &
pid=$!
for _ in $(seq 300); do
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || break
  [ -n "$mask" ] && (( (16#$mask >> 14) & 1 )) && break
  sleep 0.1
done
kill -TERM "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/window.log" >&2 || true; fail "the installed window ended with status $status"; }
[ -f "$work/config/kelvash/kelvash.ini" ] || fail "no settings file in \$XDG_CONFIG_HOME/kelvash"
[ ! -e /usr/bin/kelvash.ini ] || fail "the installed window wrote /usr/bin/kelvash.ini"

# Removed cleanly: none of the package's files is left.
trap 'rm -rf "$work"' EXIT
apt_get remove kelvash
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 2)}' | while read -r f; do
  [ ! -e "$f" ] || fail "$f is left after removal"
done
echo "check_package: $(basename "$deb") installs, starts, validates and removes cleanly"
