#!/usr/bin/env bash
# A warm kestrova-coverage run (its tile already in the disk cache, no network)
# beside the machine's floor: an empty C program and a plain `cat` of the tile,
# all three alternating, process start to exit (the summary is the command's
# last output); prints the medians and the run's ratio to empty program + read.
# Goals (bench/README.md): within 3x on a three-arc-second tile, 2x on a
# one-arc-second tile.
#   bash bench/startup/warm-run-side-by-side.sh [side = 1201|3601] [runs = 21] [build dir = build]
set -euo pipefail
cd "$(dirname "$0")/../.."
side=${1:-1201}
runs=${2:-21}
build=${3:-build}
cmake --build "$build" --target kestrova-coverage startup_tile startup_runs > /dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/cache"
tile=$("$build/bench/startup/startup_tile" "$scratch/cache" 36 -119 "$side")
printf 'int main(void) { return 0; }\n' > "$scratch/empty.c"
cc -O2 -o "$scratch/empty" "$scratch/empty.c"

# The default station (36.578581, -118.291995, 10 mi) lies wholly in this cell. The
# tile server is a closed local port: a run that wanted the network would fail.
command=("$build/tools/kestrova-coverage/kestrova-coverage" --quiet --cache-dir "$scratch/cache"
         --tile-server http://127.0.0.1:9/)
"${command[@]}" > /dev/null   # once, so that every file is in the page cache

echo "tile: $side x $side ($(stat -c %s "$tile") bytes); $(ldd "${command[0]}" | wc -l) shared objects in ldd; $(uptime)"
"$build/bench/startup/startup_runs" "$runs" -- "$scratch/empty" -- cat "$tile" -- "${command[@]}"
