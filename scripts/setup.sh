#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Tillora need.
# Idempotent and fast when everything is there: apt is only called for what is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # the linker: LLVM's links the library and the tests several times faster than GNU ld
  lld
  # runs the build's wrappers around moc and the QML compiler (cmake/*.pl.in)
  perl
  # Qt 6 (base, QML/Quick, controls) and its tools
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-l10n-tools
  libgl-dev libvulkan-dev
  # sounds: QtMultimedia (its GStreamer plugins are run-time packages, below)
  qt6-multimedia-dev
  # coroutines over Qt, the credential store, the local database
  qcoro-qt6-dev qtkeychain-qt6-dev libsqlite3-dev
  # barcodes drawn into receipts and labels (and read back by the tests); the tests check the
  # receipt PDF with poppler's tools
  libzxing-dev poppler-utils
  # country and time-zone names in the interface language
  libicu-dev
  # the runner: the print dialog and CUPS spooling, and Bluetooth printing over BlueZ
  libcups2-dev qt6-connectivity-dev
  # makes the throw-away certificate of the TLS test
  openssl
  # a display for screenshots and for running the window without a desktop
  xvfb xauth
  # the install tests check the menu entry and the AppStream file with these
  desktop-file-utils appstream
)
# What the app loads by name at run time (QML modules, GStreamer plugins, the emoji font): one
# list, which the Debian package depends on too.
while read -r line || [ -n "$line" ]; do
  line="${line%%#*}"
  read -ra names <<<"$line"
  packages+=("${names[@]}")
done <"$root/packaging/runtime-packages.txt"

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
