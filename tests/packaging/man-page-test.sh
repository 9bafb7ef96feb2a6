#!/usr/bin/env bash
# Renders a manual page as man shows it and checks it against its program:
# the options its OPTIONS section describes are exactly those --help prints,
# and man reports no warning on it.
# Usage: man-page-test.sh PAGE PROGRAM
set -uo pipefail
page=$1
program=$2
# shellcheck source=tests/packaging/test-support.sh
source "${BASH_SOURCE[0]%/*}/test-support.sh"

if ! command -v man >/dev/null; then
  skip "man is not installed (Debian package man-db; scripts/install-deps installs it)"
fi

# As lintian renders it.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
check_equal "man's warnings on $(basename "$page")" "" "$warnings"

rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
[ -n "$rendered" ] || fail "man -l rendered nothing from $page"
options_section=$(awk '/^OPTIONS$/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside' <<<"$rendered")
[ -n "$options_section" ] || fail "$(basename "$page") has no OPTIONS section"
page_options=$(grep -oE '(^|[[:space:],(])--?[a-zA-Z][a-zA-Z0-9-]*' <<<"$options_section" |
  sed -E 's/^[[:space:],(]//' | sort -u)

help_options=$(options_in_help "$program")
[ -n "$help_options" ] || fail "$program --help names no option"
check_equal "options of $(basename "$program") --help (<) and of its page's OPTIONS (>)" \
  "$help_options" "$page_options"

finish
