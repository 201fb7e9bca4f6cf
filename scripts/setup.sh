#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. Idempotent: when
# everything is there it only asks dpkg and returns.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # a linker several times faster than the default on the application's tests
  lld
  # Qt 6 with the SQL drivers, printing, charts and tests
  qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql libqt6sql6-sqlite qt6-charts-dev
  libqt6opengl6-dev libgl-dev libxkbcommon-dev libvulkan-dev
  # Qt's own dialogs (file choosers, print setup) in Hungarian
  qt6-translations-l10n
  # the shared database server and its client (the client library's headers: table objects read
  # their rows through its binary protocol)
  mariadb-server mariadb-client libmariadb-dev
  # barcodes, scanner, pictures
  libzint-dev libsane-dev sane-utils libsane1 libtiff-dev libjpeg-dev
  # fonts, headless display, PDF tools
  fonts-liberation2 fontconfig xvfb xauth poppler-utils
  # reading printed labels back in the label tests
  zbar-tools
  # the resolution a printer's queue reports (CUPS's client library), and a scheduler of their
  # own for the label tests' printer queue
  libcups2-dev cups-daemon cups-client
  # X client library: a test reads window titles back from the virtual display
  libxcb1-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
  SUDO="sudo"
fi

# Installing mariadb-server must not start the system's own server: the project runs
# servers of its own (scripts/local-db.sh, scripts/test.sh). A policy-rc.d that refuses
# service starts is put in place for the install only, unless one is already there.
policy=/usr/sbin/policy-rc.d
own_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  own_policy=1
fi
cleanup() { [ "$own_policy" = 1 ] && $SUDO rm -f "$policy"; true; }
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
