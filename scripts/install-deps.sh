#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need.
# Idempotent: packages already present are skipped, so a second run is quick.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
  qt6-multimedia-dev libqt6multimedia6 qt6-webengine-dev qt6-svg-dev qt6-l10n-tools
  libqt6svg6 libqt6opengl6-dev libgl-dev
  qt6-translations-l10n
  qml6-module-qtquick
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libxfixes-dev libxtst-dev libx11-dev libxi-dev
  libgif-dev libfontconfig-dev
  # The HTML parser lesson rich text passes before Qt lays it out.
  libxml2-dev
  fonts-liberation fonts-dejavu fonts-noto-cjk fonts-symbola
  xvfb xauth x11-utils xdotool
  # The desktop opener: documents and folders on the custom-programs bar open through it.
  xdg-utils
  # The window-mode test runs its windows under this window manager.
  openbox
  imagemagick poppler-utils
  librsvg2-bin
  pulseaudio pulseaudio-utils
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav
  gstreamer1.0-plugins-bad
  ffmpeg
  python3
  # The special tools' calculator and on-screen keyboard.
  galculator onboard
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
