#!/usr/bin/env bash
# Installs the Debian packages Veltaro needs to build, test and run. Safe to run again: apt-get
# skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-tools-dev qt6-translations-l10n
  libqt6sql6-sqlite libgl-dev
  libsqlite3-dev sqlite3
  libquazip1-qt6-dev zlib1g-dev
  libxlsxwriter-dev
  libhunspell-dev hunspell-es
  libbenchmark-dev
  unzip zip python3 python3-openpyxl poppler-utils openssl
  libreoffice-writer-nogui libreoffice-impress-nogui
  fonts-liberation
  xvfb xauth
  clang libclang-rt-14-dev
  librsvg2-bin dpkg-dev lintian desktop-file-utils appstream shared-mime-info libxml2-utils bash-completion
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
