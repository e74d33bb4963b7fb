#!/usr/bin/env bash
# The views of one unit and of the file under address-space limits: three generated files
# (a unit with 1,000,000 attributes, a header with 1,000,000 attributes, a unit with
# 1,000,000 properties and as many notes) each opened, then Unit Details (F4) and File >
# Properties, by tests/oom/ulimit_sweep.sh with VIEWS=1. Exits 0 when no limit ends the
# program or leaves it hung, 77 (skipped) without Xvfb, xdotool, xclip or python3.
#   tests/oom/ulimit_views.sh QUENLO_BINARY [FROM_MB TO_MB STEP_MB]
set -u
BIN=${1:?quenlo binary}
FROM=${2:-500}; TO=${3:-1300}; STEP=${4:-100}
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xclip python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
python3 - "$DIR" <<'PY' || exit 2
import sys
d, n = sys.argv[1], 1000000
head = '<?xml version="1.0" encoding="UTF-8"?>\n<tmx version="1.4"><header srclang="EN" creationtool="views"'
body = '/><body>\n'
unit = '<tuv xml:lang="EN"><seg>heavy</seg></tuv></tu>\n'
light = '<tu tuid="2"><tuv xml:lang="EN"><seg>light</seg></tuv><tuv xml:lang="DE"><seg>leicht</seg></tuv></tu>\n'
tail = light + '</body></tmx>\n'
attributes = ''.join(' a%d="value %d"' % (i, i) for i in range(n))
shapes = {
    'unit_attributes.tmx': head + body + '<tu tuid="1"' + attributes + '>' + unit + tail,
    'header_attributes.tmx': head + attributes + body + '<tu tuid="1">' + unit + tail,
    'properties_and_notes.tmx': head + body + '<tu tuid="1">' +
        ''.join('<prop type="x-p%d">v</prop><note>note %d</note>' % (i, i) for i in range(n)) + unit + tail,
}
for name, text in shapes.items():
    open(d + '/' + name, 'w').write(text)
PY
status=0
for f in unit_attributes header_attributes properties_and_notes; do
    echo "== $f.tmx"
    VIEWS=1 LOAD_WAIT=${LOAD_WAIT:-120} "$HERE/ulimit_sweep.sh" "$BIN" "$DIR/$f.tmx" "$FROM" "$TO" "$STEP" || status=1
done
exit $status
