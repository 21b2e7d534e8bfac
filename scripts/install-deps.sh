#!/usr/bin/env bash
# Installs the Debian packages DirSynqR needs to build and test, only those missing.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
          libwxgtk3.2-dev libmspack-dev zlib1g-dev mscompress
          libgtest-dev libgmock-dev xvfb xauth attr
          desktop-file-utils gir1.2-gmenu-3.0 gnome-menus python3-gi xdg-utils
          fuse3 fusefat dosfstools exfat-fuse exfatprogs ntfs-3g bindfs mount
          appstream dpkg-dev file man-db librsvg2-bin
          openbox xdotool x11-utils)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
