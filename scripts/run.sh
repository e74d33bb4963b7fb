#!/usr/bin/env bash
# Runs the viewer on a file. Without a display, falls back to a virtual one (Xvfb)
# and says so, since nothing can be seen there.
set -euo pipefail
exe="$1"; file="$2"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$file"
fi
echo "No display found (DISPLAY is not set)." >&2
echo "Run 'make run' from a desktop session to see the window." >&2
echo "Meanwhile, here is the table as CSV: $exe --export csv \"$file\"" >&2
exec "$exe" --export csv "$file"
