#!/usr/bin/env bash
# Runs every benchmark program that was built; each prints its own ratios.
set -uo pipefail
build="$1"
status=0
for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" || status=1
done
exit $status
