#!/usr/bin/env bash
# The memory-limit sweep at a size CI can run: a generated file of 20,000 units, opened,
# copied and sorted under three address-space limits. The program alone needs about 360 MB
# of address space under Xvfb: below that Qt cannot start the thread of its X connection
# and its window never answers. Exits 77 (skipped) without Xvfb, xdotool or xclip.
#   tests/oom/ulimit_sweep_small.sh QUENLO_BINARY
set -u
BIN=${1:?quenlo binary}
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xclip python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
python3 "$HERE/../../bench/make_tmx.py" 20000 2 "$DIR/units.tmx" || exit 2
LOAD_WAIT=${LOAD_WAIT:-60} "$HERE/ulimit_sweep.sh" "$BIN" "$DIR/units.tmx" 375 825 225
