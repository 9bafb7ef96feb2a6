#!/usr/bin/env bash
# Unpacks the package into a scratch root (dpkg -x, as dpkg installs it) and
# runs the programs from there with a bare environment: no build tree, no
# LD_LIBRARY_PATH, no display. The run over a cached tile loads the terrain,
# GeoTIFF and files modules from the root's lib/kestrova, and a run that must download
# loads the download module.
# Usage: scratch-root-test.sh DEB_DIR VERSION APPSTREAM_ID
set -uo pipefail
deb_dir=$1
version=$2
appstream_id=$3
# shellcheck source=tests/packaging/test-support.sh
source "${BASH_SOURCE[0]%/*}/test-support.sh"

command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed"
deb=$(ls "$deb_dir"/kestrova_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || skip "no package in $deb_dir (its fixture did not build one)"

make_scratch_folder
root=$scratch/root
dpkg -x "$deb" "$root" || fail "dpkg -x could not unpack $deb"

# The control fields.
check_equal "Package" "kestrova" "$(dpkg-deb -f "$deb" Package)"
check_equal "Version" "$version" "$(dpkg-deb -f "$deb" Version)"
check_equal "Section" "hamradio" "$(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in qml-module-qtlocation qml-module-qtpositioning qml-module-qtquick2 libqt5widgets5 libgdal libtiff6 libcurl4 libc6; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"

# Where Debian looks for each file.
completions=/usr/share/bash-completion/completions
if command -v pkg-config >/dev/null && pkg-config --exists bash-completion; then
  completions=$(pkg-config --variable=completionsdir bash-completion)
fi
for file in usr/bin/kestrova usr/bin/kestrova-coverage \
  usr/lib/kestrova/kestrova-coverage-download.so usr/lib/kestrova/kestrova-coverage-files.so \
  usr/lib/kestrova/kestrova-coverage-geotiff.so \
  usr/lib/kestrova/kestrova-coverage-terrain.so \
  usr/share/applications/kestrova.desktop usr/share/icons/hicolor/scalable/apps/kestrova.svg \
  usr/share/man/man1/kestrova.1.gz usr/share/man/man1/kestrova-coverage.1.gz \
  "${completions#/}/kestrova-coverage" "usr/share/metainfo/$appstream_id.metainfo.xml" \
  usr/share/doc/kestrova/copyright usr/share/doc/kestrova/changelog.gz; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done

# Nothing points back into a build tree.
if command -v readelf >/dev/null; then
  for binary in "$root"/usr/bin/* "$root"/usr/lib/kestrova/*.so; do
    search_path=$(readelf -d "$binary" | grep -E 'RPATH|RUNPATH')
    [ -z "$search_path" ] || fail "$(basename "$binary") has a library search path: $search_path"
  done
fi

# The programs, in a bare environment: no display, no library path, a home of their own.
home=$scratch/home
mkdir -p "$home"
bare() { (cd "$scratch" && env -i PATH=/usr/bin:/bin HOME="$home" "$@"); }
coverage=$root/usr/bin/kestrova-coverage
check_equal "kestrova-coverage --version" "kestrova-coverage $version" "$(bare "$coverage" --version 2>&1)"
check_equal "kestrova --version without a display" "kestrova $version" "$(bare "$root/usr/bin/kestrova" --version 2>&1)"
bare "$root/usr/bin/kestrova" --help >/dev/null 2>&1 || fail "kestrova --help without a display"

# A synthetic hill in the cell of the default station, cached as SRTM would be.
mkdir -p "$scratch/cache" "$scratch/terrain"
perl -e 'binmode STDOUT;
  for my $r (0 .. 1200) {
    my $row = "";
    for my $c (0 .. 1200) {
      $row .= pack("n", int(300 + 600 * exp(-(($r - 500) ** 2 + ($c - 900) ** 2) / 20000)));
    }
    print $row;
  }' >"$scratch/cache/N36W119.hgt"
# Nothing listens on the tile server: a run that tried to download would fail.
offline=(--tile-server http://127.0.0.1:9/ --quiet)
bare "$coverage" --cache-dir cache "${offline[@]}" --terrain-dir terrain \
  --relief relief.png --raster heat.tif --raster-kmz heat.kmz >"$scratch/summary.txt" 2>"$scratch/errors.txt"
status=$?
check_equal "the cached run's exit status" 0 "$status"
check_equal "the cached run's standard error" "" "$(cat "$scratch/errors.txt")"
grep -q '^Line-of-sight coverage results:' "$scratch/summary.txt" || fail "the cached run printed no results summary"
check_equal "relief.png is a PNG" $'\x89PNG' "$(head -c 4 "$scratch/relief.png" 2>/dev/null)"
check_equal "heat.tif is a TIFF" "II*" "$(head -c 3 "$scratch/heat.tif" 2>/dev/null)"
check_equal "heat.kmz is a zip" "PK" "$(head -c 2 "$scratch/heat.kmz" 2>/dev/null)"

download_error=$(bare "$coverage" --cache-dir empty-cache "${offline[@]}" 2>&1 >/dev/null)
[[ $download_error == *"Network error fetching elevation tile"* && $download_error != *"could not be loaded"* ]] ||
  fail "a download from the scratch root did not reach the network: $download_error"

# The software centre's entry with the desktop entry it launches.
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --pedantic --no-net "$root" || fail "appstreamcli validate-tree refuses the root"
fi

finish
