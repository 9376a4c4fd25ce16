# shellcheck shell=bash
# Sourced by start.sh: absolute_names ARRAY NAME... sets ARRAY to the names
# made absolute against the current folder, so they still name the same
# files after a change of folder. Names stay the bytes they were (a name
# that is not UTF-8 included); a name starting with "-" becomes a path and
# can no longer pass for an option; an empty name stays empty.
absolute_names() {
  local -n _absolute=$1
  shift
  _absolute=()
  local name
  for name in "$@"; do
    if [[ -z $name || ${name:0:1} == / ]]; then
      _absolute+=("$name")
    else
      _absolute+=("${PWD%/}/$name")
    fi
  done
}
