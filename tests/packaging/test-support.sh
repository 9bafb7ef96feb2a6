# shellcheck shell=bash
# Shared by the packaging tests: skipping, checks, a scratch folder of their own,
# and the options a program's --help names. Sourced, not run.

# ctest counts this status as a skip (SKIP_RETURN_CODE).
readonly skip_status=77
failures=0

skip() {
  echo "SKIPPED: $*"
  exit "$skip_status"
}

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

check_equal() {
  local what=$1 expected=$2 actual=$3
  if [ "$expected" != "$actual" ]; then
    fail "$what"
    diff <(echo "$expected") <(echo "$actual") | sed 's/^/    /'
  fi
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

# Makes a fresh folder under the temporary folder, in $scratch, and removes it
# when the test ends. Call it in the test's own shell, not in $(...).
make_scratch_folder() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-package-test-XXXXXX") || exit 1
  # shellcheck disable=SC2064 # the folder is fixed now
  trap "chmod -R u+rwx '$scratch' 2>/dev/null; rm -rf '$scratch'" EXIT
}

# The options PROGRAM's --help names (--long, and Qt's -single ones), sorted,
# one per line; without a display, since --help needs none.
options_in_help() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" --help |
    grep -oE '(^|[[:space:],(])--?[a-zA-Z][a-zA-Z0-9-]*' | sed -E 's/^[[:space:],(]//' | sort -u
}
