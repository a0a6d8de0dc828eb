#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: packages already present are left alone. Runs as root or through sudo.
set -euo pipefail

# firebird3.0-server brings the server program that the tests start on a private port as their own child
# (scripts/firebird-test-server.sh); the system service its installation may start is never used.
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6sql6-odbc libqt6sql6-sqlite
  libqt6svg6
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  zlib1g-dev fonts-wqy-microhei
  unixodbc-dev libsqliteodbc libfreexl-dev liborcus-dev libixion-dev
  unicode-data
  xvfb xauth x11-utils poppler-utils zbar-tools python3-openpyxl python3-xlwt
  cups cups-bsd printer-driver-cups-pdf libcups2-dev
  libzint-dev
  libzip-dev libexpat1-dev libqt6sql6-psql libqt6sql6-mysql tdsodbc odbc-mdbtools python3-odf postgresql
  dpkg-dev man-db time
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
