#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; only the missing ones.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-translations-l10n
  libpq-dev libsqlite3-dev sqlite3 unixodbc unixodbc-dev
  libxlsxwriter-dev zlib1g-dev libssl-dev
  postgresql odbc-postgresql libsqliteodbc
  fonts-noto-cjk xvfb xauth
  python3 python3-openpyxl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
