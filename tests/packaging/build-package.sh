#!/usr/bin/env bash
# Builds the .deb from the build tree's install rules into OUT_DIR, for the
# tests that check it (a ctest fixture). The build tree itself is left as it is.
# Usage: build-package.sh CPACK BUILD_DIR OUT_DIR
set -uo pipefail
cpack=$1
build_dir=$2
out_dir=$3
# shellcheck source=tests/packaging/test-support.sh
source "${BASH_SOURCE[0]%/*}/test-support.sh"

# No package from an earlier run is left for the tests to check.
rm -rf "$out_dir"
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian package dpkg-dev; scripts/install-deps installs it)"
done
mkdir -p "$out_dir"
"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out_dir" >"$out_dir/cpack.log" 2>&1 || {
  cat "$out_dir/cpack.log"
  fail "cpack could not build the package"
  finish
}
ls "$out_dir"/kestrova_*.deb
finish
