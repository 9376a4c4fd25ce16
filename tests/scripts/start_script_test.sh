#!/usr/bin/env bash
# scripts/start.sh passes the names typed after it as absolute paths, made
# against the folder it was started in, bytes unchanged. Runs a copy of the
# script whose setup does nothing and whose program records its arguments.
# Usage: start_script_test.sh PROJECT_FOLDER
set -euo pipefail
project=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/proj/scripts" "$work/proj/build/app" "$work/here/sub"
cp "$project/scripts/start.sh" "$project/scripts/absolute_names.sh" "$work/proj/scripts/"
echo 'exit 0' > "$work/proj/scripts/setup.sh"
cat > "$work/proj/build/app/kelvash" <<'STUB'
#!/usr/bin/env bash
printf '%s\0' "$PWD" "$@" > "$RECORD"
STUB
chmod +x "$work/proj/build/app/kelvash"

export RECORD=$work/record
failures=0
check() {  # check FOLDER EXPECTED... -- NAME...
  local folder=$1
  shift
  local expected=()
  while [[ $1 != -- ]]; do expected+=("$1"); shift; done
  shift
  (cd "$folder" && bash "$work/proj/scripts/start.sh" "$@")
  local got=()
  mapfile -d '' got < "$RECORD"
  got=("${got[@]:1}")  # the folder the program ran in
  if [[ "${got[*]-}" != "${expected[*]-}" || ${#got[@]} -ne ${#expected[@]} ]]; then
    printf 'FAIL: names %q\n  expected %q\n  got      %q\n' "$*" "${expected[*]-}" "${got[*]-}"
    failures=$((failures + 1))
  fi
}

h=$work/here
odd=$'caf\xe9 \xff'   # not UTF-8
check "$h" "$h/a.txt" -- a.txt
check "$h" "$h/sub/b" "$h/../x" -- sub/b ../x
check "$h" "$h/-v" "$h/--help" -- -v --help
check "$h" "/etc/hostname" "" -- /etc/hostname ""
check "$h" "$h/$odd" "$h/with space" -- "$odd" "with space"
check "$h"  --
check / "/a" -- a

# The program runs in the project folder all the same.
(cd "$h" && bash ../proj/scripts/start.sh x)
mapfile -d '' got < "$RECORD"
[[ ${got[0]} == "$work/proj" ]] || { echo "FAIL: ran in ${got[0]}"; failures=$((failures + 1)); }

((failures == 0)) && echo "start.sh: all names absolute"
exit $((failures > 0))
