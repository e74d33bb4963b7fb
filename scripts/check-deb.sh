#!/usr/bin/env bash
# Checks the Debian package that `make deb` built, on this machine, as a user would meet it:
#   scripts/check-deb.sh [PACKAGE.deb]      (default: the newest build/quenlo_*.deb)
# 1. lintian and appstreamcli report no errors or warnings (scripts/lint-deb.sh),
#    desktop-file-validate and man no errors; the SVG icon
#    looks like the 256-pixel PNG; the package depends on every library the program loads.
# 2. apt installs it; the MIME database knows TMX files by their root element, in UTF-8 and
#    UTF-16, tells a Tiled map named .tmx from them, and knows *.tmx.gz; Quenlo's desktop entry is
#    the default for TMX, compressed or not; `xdg-open some.tmx` on a private Xvfb display opens it in Quenlo
#    (screenshot saved next to the package).
# 3. apt removes it and no file of the package is left behind.
# It installs and removes a system package, so it needs root (or sudo) and refuses to run
# when quenlo is installed already; the tools come from scripts/setup-debian.sh.
set -euo pipefail

cd "$(dirname "$0")/.."
deb=${1:-$(ls -t build/quenlo_*.deb 2>/dev/null | head -n 1 || true)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "no package: run 'make deb' first" >&2; exit 2; }
deb=$(realpath "$deb")

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
APT=($SUDO env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300)

if dpkg-query -W -f='${Status}' quenlo 2>/dev/null | grep -q "installed"; then
  echo "quenlo is installed already; remove it first (this check installs and removes it)" >&2
  exit 2
fi

work=$(mktemp -d)
failures=0
installed=0
xvfb_pid=""
viewer_pid=""
cleanup() {
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ "$installed" -eq 1 ]; then "${APT[@]}" remove quenlo >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

pass() { echo "ok    $*"; }
fail() { echo "FAIL  $*"; failures=$((failures + 1)); }
check() {  # check DESCRIPTION COMMAND...: passes when the command succeeds
  local what=$1; shift
  if "$@" >"$work/out" 2>&1; then pass "$what"; else fail "$what"; sed 's/^/      /' "$work/out"; fi
}

echo "== $deb"
dpkg-deb -x "$deb" "$work/root"
version=$(dpkg-deb -f "$deb" Version)

# ---- 1. the package's files, before installing
# lintian and AppStream: no errors and no warnings (their notes are listed for the reader).
if scripts/lint-deb.sh "$deb" >"$work/lint" 2>&1; then pass "lint-deb.sh"; else fail "lint-deb.sh"; fi
sed 's/^/      /' "$work/lint"
check "desktop-file-validate quenlo.desktop" desktop-file-validate "$work/root/usr/share/applications/quenlo.desktop"
man_warnings() {
  local out
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/quenlo.1.gz" 2>&1 >/dev/null)
  [ -z "$out" ] || { echo "$out"; return 1; }
}
check "manual page renders without warnings" man_warnings

# The scalable icon is drawn by hand after the PNGs: they must stay alike (root-mean-square
# difference of the 256-pixel renderings under 2 %).
icons=$work/root/usr/share/icons/hicolor
icon_alike() {
  rsvg-convert -w 256 -h 256 "$icons/scalable/apps/quenlo.svg" -o "$work/svg.png"
  local rmse
  rmse=$(compare -metric RMSE "$work/svg.png" "$icons/256x256/apps/quenlo.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  echo "difference $rmse"
  awk -v d="$rmse" 'BEGIN { exit !(d < 0.02) }'
}
check "SVG icon looks like the 256-pixel PNG" icon_alike

# Every library the program loads must come from a package the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
deps_cover_libraries() {
  local lib path pkg missing=0
  for lib in $(objdump -p "$work/root/usr/bin/quenlo" | awk '/NEEDED/ { print $2 }'); do
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64|x32|64bit/ { print $NF; exit }')
    [ -n "$path" ] || path=$(ldconfig -p | awk -v l="$lib" '$1 == l { print $NF; exit }')
    # Merged /usr: the package database may know the library under /lib or /usr/lib.
    pkg=$( { dpkg -S "$path" || dpkg -S "$(realpath "$path")" || dpkg -S "${path#/usr}"; } 2>/dev/null | head -n 1 | cut -d: -f1)
    if ! tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }' | grep -qxF "$pkg"; then echo "$lib ($pkg) not in Depends"; missing=1; fi
  done
  return $missing
}
check "Depends names the package of every linked library" deps_cover_libraries
echo "      Depends: $depends"

# ---- 2. installed
# Remember which of the package's paths exist beforehand (directories such as /usr/share).
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort -u >"$work/paths"
while read -r p; do [ -e "$p" ] && echo "$p"; done <"$work/paths" >"$work/existed" || true

if "${APT[@]}" install "$deb" >"$work/apt" 2>&1; then
  installed=1
  pass "apt-get install $(basename "$deb")"
else
  fail "apt-get install $(basename "$deb")"; sed 's/^/      /' "$work/apt"
  exit 1
fi
grep -i 'trigger' "$work/apt" | sed 's/^/      /' || true

check "quenlo --version says $version" bash -c "quenlo --version | grep -qx 'quenlo $version'"
cp assets/sample.tmx "$work/some.tmx"
gzip -9nc assets/sample.tmx >"$work/some.tmx.gz"
# The same memory in UTF-16 of both byte orders, and a map of the Tiled editor, which
# names its files .tmx too.
{ printf '\377\376'; iconv -f UTF-8 -t UTF-16LE assets/sample.tmx; } >"$work/utf16le.tmx"
{ printf '\376\377'; iconv -f UTF-8 -t UTF-16BE assets/sample.tmx; } >"$work/utf16be.tmx"
cat >"$work/map.tmx" <<'MAP'
<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" width="2" height="2" tilewidth="32" tileheight="32" infinite="0" nextlayerid="2" nextobjectid="1">
 <layer id="1" name="Ground" width="2" height="2">
  <data encoding="csv">
1,1,
1,1
</data>
 </layer>
</map>
MAP
check "quenlo --export csv runs without a display" env -u DISPLAY -u WAYLAND_DISPLAY quenlo --export csv "$work/some.tmx"
check "man quenlo finds the page" man -w quenlo
if [ -f /usr/share/icons/hicolor/icon-theme.cache ]; then
  check "icon cache of hicolor lists the icon" grep -aq quenlo /usr/share/icons/hicolor/icon-theme.cache
fi

expect() {  # expect DESCRIPTION WANTED COMMAND...
  local what=$1 want=$2 got; shift 2
  got=$("$@" 2>&1 || true)
  if [ "$got" = "$want" ]; then pass "$what: $got"; else fail "$what: '$got', wanted '$want'"; fi
}
expect "xdg-mime query default application/x-tmx+xml" quenlo.desktop xdg-mime query default application/x-tmx+xml
expect "xdg-mime query filetype some.tmx" application/x-tmx+xml xdg-mime query filetype "$work/some.tmx"
expect "xdg-mime query filetype utf16le.tmx" application/x-tmx+xml xdg-mime query filetype "$work/utf16le.tmx"
expect "xdg-mime query filetype utf16be.tmx" application/x-tmx+xml xdg-mime query filetype "$work/utf16be.tmx"
not_tmx() { [ "$(xdg-mime query filetype "$work/map.tmx")" != application/x-tmx+xml ]; }
check "xdg-mime query filetype map.tmx (a Tiled map): $(xdg-mime query filetype "$work/map.tmx" 2>&1), not TMX" not_tmx
expect "xdg-mime query filetype some.tmx.gz" application/x-tmx+xml-compressed xdg-mime query filetype "$work/some.tmx.gz"
expect "xdg-mime query default application/x-tmx+xml-compressed" quenlo.desktop xdg-mime query default application/x-tmx+xml-compressed

# xdg-open on a private X display: the window of /usr/bin/quenlo shows the file's name.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display xdg-open "$work/some.tmx" >"$work/xdg-open.log" 2>&1 &
title=""
for _ in $(seq 100); do
  title=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -o '"Quenlo[^"]*some\.tmx[^"]*"' | head -n 1 || true)
  [ -n "$title" ] && break
  sleep 0.2
done
for pid in $(pgrep -x quenlo || true); do
  if [ "$(readlink "/proc/$pid/exe")" = /usr/bin/quenlo ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "$work/some.tmx"; then
    viewer_pid=$pid
  fi
done
sleep 1  # let the table paint before the screenshot
shot=$(dirname "$deb")/check-deb-xdg-open.png
DISPLAY=$display import -window root "$shot" 2>/dev/null || true
if [ -n "$title" ] && [ -n "$viewer_pid" ]; then
  pass "xdg-open some.tmx opened /usr/bin/quenlo, window $title (screenshot: $shot)"
else
  fail "xdg-open some.tmx did not open it in /usr/bin/quenlo (window: '${title}', screenshot: $shot)"
  sed 's/^/      /' "$work/xdg-open.log"
fi
[ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
viewer_pid=""
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

# ---- 3. removed
if "${APT[@]}" remove quenlo >"$work/apt" 2>&1; then
  installed=0
  pass "apt-get remove quenlo"
else
  fail "apt-get remove quenlo"; sed 's/^/      /' "$work/apt"
fi
left=$(while read -r p; do [ -e "$p" ] && ! grep -qxF "$p" "$work/existed" && echo "$p"; done <"$work/paths" || true)
if [ -z "$left" ]; then pass "no file of the package left behind"; else fail "left behind:"; echo "$left" | sed 's/^/      /'; fi
expect "no default for TMX after removal" "" xdg-mime query default application/x-tmx+xml
forgotten() { [ "$(xdg-mime query filetype "$work/some.tmx")" != application/x-tmx+xml ]; }
check "MIME database forgets the TMX type after removal" forgotten
if [ -f /usr/share/icons/hicolor/icon-theme.cache ]; then
  check "icon cache of hicolor forgets the icon after removal" bash -c "! grep -aq quenlo /usr/share/icons/hicolor/icon-theme.cache"
fi

echo
if [ "$failures" -eq 0 ]; then echo "all package checks passed"; else echo "$failures package check(s) failed"; exit 1; fi
