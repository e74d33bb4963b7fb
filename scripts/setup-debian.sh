#!/usr/bin/env bash
# Installs the Debian 12 packages Quenlo needs to build, test and run.
# Only missing packages are installed; sudo is used when not root.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake pkg-config python3
  clang libclang-rt-14-dev          # libFuzzer and sanitizer runtimes
  # Qt 6 Widgets
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # the reader's gzip input (.tmx.gz)
  zlib1g-dev
  # the filter's regular expressions (PCRE2, UTF-16)
  libpcre2-dev
  # the word counts' Unicode word boundaries
  libicu-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev
  xvfb xauth
  xdotool xclip                     # the memory-limit sweep (tests/oom)
  qt6ct                             # trying the window under a dark desktop theme (README)
  at-spi2-core python3-pyatspi dbus # the table read as a screen reader reads it (tests/desktop)
  # the Debian package (make deb): shared-library dependencies, checks of the package and
  # of its desktop files, and scripts/check-deb.sh's install, default-handler and screenshot test
  dpkg-dev file lintian appstream desktop-file-utils xdg-utils libfile-mimeinfo-perl imagemagick librsvg2-bin x11-utils
  # fonts: Arial/Times (Liberation), Calibri (Carlito), Tahoma (Wine), Arabic, Hebrew, Thai,
  # Indic and Tibetan (Noto, DejaVu), Chinese, Japanese and Korean (Noto CJK)
  fontconfig fonts-liberation fonts-liberation2 fonts-crosextra-carlito
  fonts-wine fonts-dejavu-core fonts-noto-core fonts-noto-cjk
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Wine's Tahoma is installed outside fontconfig's search path: link it in once.
fontdir=/usr/local/share/fonts/quenlo-tahoma
if [ -f /usr/share/wine/fonts/tahoma.ttf ] && [ ! -e "$fontdir/tahoma.ttf" ]; then
  $SUDO mkdir -p "$fontdir"
  $SUDO ln -sf /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fontdir/"
  $SUDO fc-cache -f "$fontdir" >/dev/null
fi
