#!/usr/bin/env bash
# Starts the AT-SPI bus, opens a small memory in the program, and reads its table as a
# screen reader would (atspi_table.py). Needs DISPLAY and a D-Bus session:
#   dbus-run-session -- tests/desktop/atspi_table.sh build/app/quenlo
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
sleep 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$program" "$here/../fixtures/app/three.tmx" &
viewer=$!
/usr/bin/python3 "$here/atspi_table.py"
status=$?
kill "$viewer" "$launcher" 2>/dev/null
wait 2>/dev/null
exit $status
