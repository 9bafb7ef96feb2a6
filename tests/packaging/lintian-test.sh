#!/usr/bin/env bash
# Runs Debian's lintian on the package: no error, and no warning but those kept
# on purpose (README, "Installing").
# Usage: lintian-test.sh DEB_DIR
set -uo pipefail
deb_dir=$1
# shellcheck source=tests/packaging/test-support.sh
source "${BASH_SOURCE[0]%/*}/test-support.sh"

command -v lintian >/dev/null || skip "lintian is not installed (scripts/install-deps installs it)"
deb=$(ls "$deb_dir"/kestrova_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || skip "no package in $deb_dir (its fixture did not build one)"

# CPack calls ldconfig from postinst and postrm whenever a package holds shared
# objects under /usr/lib; the modules in /usr/lib/kestrova are opened by path, so
# the call is needless but harmless.
kept='maintscript-calls-ldconfig'

report=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges')
echo "$report"
while read -r line; do
  case $line in
    E:*) fail "lintian error: $line" ;;
    W:*)
      tag=$(awk '{ print $3 }' <<<"$line")
      grep -qxF "$tag" <<<"$kept" || fail "lintian warning not kept on purpose: $line" ;;
  esac
done <<<"$report"
finish
