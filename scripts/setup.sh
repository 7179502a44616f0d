#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Quick when all is there.
set -euo pipefail

packages=(
    build-essential clang libclang-rt-dev cmake ninja-build pkg-config ccache
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev
    googletest libgtest-dev
    clang-format
    fonts-noto-cjk fonts-nanum fonts-dejavu-core
    xvfb xauth x11-utils xdotool imagemagick faketime librsvg2-bin openbox python3 valgrind
    python3-markdown  # the guides' and the research's pages, in every build
    libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng espeak-ng sox
    libhpdf-dev poppler-utils
    # The Korean calendar's lunar table comes from ICU's; its solar terms are checked against
    # PyEphem's.
    libicu-dev python3-ephem
    libsodium-dev libcurl4-openssl-dev apache2 apache2-utils nginx openssl ca-certificates
    libnss3-tools curl  # curl: the package test puts a file through the centre server
    dpkg-dev lintian appstream desktop-file-utils
    # The Windows and the browser builds and their tests. Their own scripts install these too when
    # run alone; installed here first, so that the libraries the test command builds in the
    # background and the stages in front of them never want the package manager at the same time.
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 nsis
    emscripten autoconf automake libtool python3-fonttools
    chromium webkit2gtk-driver
)

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
install_missing "${packages[@]}"
# Node.js may come with its own npm from elsewhere; Debian's otherwise.
command -v npm >/dev/null || install_missing nodejs npm
