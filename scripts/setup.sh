#!/usr/bin/env bash
# Installs what the build, the program and the tests need, from Debian's packages only. The
# windows are laid out for Arial: Liberation Sans has its metrics and stands in for it. The tests
# print through a print service of their own (CUPS, scripts/cups-test-server.sh).
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config ccache qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libpoppler-qt6-dev
          libsodium-dev libcurl4-openssl-dev libgl-dev libsqlite3-dev postgresql clang-format lld fonts-liberation
          libcups2-dev cups cups-client cups-filters tzdata xvfb openbox xdotool x11-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
