#!/usr/bin/env bash
# Checks the Debian package's files as lintian and AppStream read them; `make deb` runs it.
#   scripts/lint-deb.sh [PACKAGE.deb]      (default: the newest build/quenlo_*.deb)
# lintian --pedantic and appstreamcli validate --pedantic must report no error and no
# warning (their informational and pedantic notes are listed, and do not fail).
set -euo pipefail

cd "$(dirname "$0")/.."
deb=${1:-$(ls -t build/quenlo_*.deb 2>/dev/null | head -n 1 || true)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "no package: run 'make deb' first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

lintian --pedantic --display-info "$deb" >"$work/lintian" 2>&1 || true
sed 's/^/      /' "$work/lintian"
if grep -q '^[EW]:' "$work/lintian"; then
  echo "FAIL  lintian --pedantic: errors or warnings"; failures=$((failures + 1))
else
  echo "ok    lintian --pedantic: no errors or warnings"
fi

dpkg-deb -x "$deb" "$work/root"
for metainfo in "$work"/root/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream" 2>&1 || true
  sed 's/^/      /' "$work/appstream"
  if grep -q '^[EW]:' "$work/appstream"; then
    echo "FAIL  appstreamcli validate --pedantic $(basename "$metainfo")"; failures=$((failures + 1))
  else
    echo "ok    appstreamcli validate --pedantic $(basename "$metainfo")"
  fi
done

[ "$failures" -eq 0 ] || exit 1
