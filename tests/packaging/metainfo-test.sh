#!/usr/bin/env bash
# Validates the software centre's entry as strictly as AppStream's own tool does.
# Usage: metainfo-test.sh METAINFO_FILE
set -uo pipefail
metainfo=$1
# shellcheck source=tests/packaging/test-support.sh
source "${BASH_SOURCE[0]%/*}/test-support.sh"

if ! command -v appstreamcli >/dev/null; then
  skip "appstreamcli is not installed (Debian package appstream; scripts/install-deps installs it)"
fi
# --no-net: the screenshot's address is not fetched.
if ! report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1); then
  fail "appstreamcli validate --pedantic refuses $(basename "$metainfo")"
fi
echo "$report"
finish
