#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Quick when all is there.
set -euo pipefail

packages=(
    build-essential clang cmake ninja-build pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev
    googletest libgtest-dev
    clang-format
    fonts-noto-cjk fonts-nanum fonts-dejavu-core
    xvfb xauth x11-utils xdotool imagemagick faketime librsvg2-bin openbox python3
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_prefix=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_prefix[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
