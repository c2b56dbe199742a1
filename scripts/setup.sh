#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Tillora need.
# Idempotent and fast when everything is there: apt is only called for what is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # Qt 6 (base, QML/Quick, controls) and its tools
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-l10n-tools
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtquick-dialogs
  # the file dialog of QtQuick.Dialogs lists folders through this module; without it the dialog
  # cannot load and opening it (the support photo picker) ends the app
  qml6-module-qt-labs-folderlistmodel
  libgl-dev libvulkan-dev
  # sounds: QtMultimedia with its GStreamer backend and the plugins that decode MP3 and reach
  # the sound server (PulseAudio or PipeWire) or ALSA
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-alsa
  # coroutines over Qt, the credential store, the local database
  qcoro-qt6-dev qtkeychain-qt6-dev libsqlite3-dev
  # barcodes drawn into receipts and labels (and read back by the tests); the tests check the
  # receipt PDF with poppler's tools
  libzxing-dev poppler-utils
  # country and time-zone names in the interface language
  libicu-dev
  # WebP and other picture formats for Qt's image loading (tender logos)
  qt6-image-formats-plugins
  # the runner: the print dialog and CUPS spooling, and Bluetooth printing over BlueZ
  libcups2-dev qt6-connectivity-dev
  # makes the throw-away certificate of the TLS test
  openssl
  # colour emoji: the country picker's flags
  fonts-noto-color-emoji
  # a display for screenshots and for running the window without a desktop
  xvfb xauth
)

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
