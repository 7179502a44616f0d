#!/usr/bin/env bash
# Installs what the Windows build needs, from Debian only: the MinGW-w64 cross compiler, Wine to
# run and test what it makes, and NSIS for the installer; then the libraries of
# scripts/library-recipe.sh compiled to static Windows libraries, and GoogleTest from Debian's
# googletest sources. They are built once into a cache keyed by their versions, the compiler's and
# the toolchain file. Prints the cache's prefix on its last line.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/library-recipe.sh"
install_missing g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    wine wine64 nsis dpkg-dev autoconf automake libtool googletest cmake ninja-build librsvg2-bin imagemagick python3
enable_source_packages

toolchain="$tavlo_root/cmake/mingw-w64-x86_64.cmake"
key="googletest-$(dpkg-query -W -f='${Version}' googletest);"
key+="mingw-$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix);"
key+="$(sha256sum <"$toolchain" | cut -c1-16);"
key+="$(source_versions_key libharu)"
open_library_cache tavlo-windows "${TAVLO_WINDOWS_CACHE:-}" "$key" "${LIBRARY_SOURCES[@]}"
host=x86_64-w64-mingw32
cmake_configure=(cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTAVLO_WINDOWS_PREFIX="$prefix")
zlib_configure=(env CHOST="$host" CC="$host-gcc-posix" ./configure)
make_command=(make)
sodium_configure=(./configure --host="$host" CC="$host-gcc-posix")
sdl_flags=()
image_flags=(-DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_WIC=OFF)
build_libraries

# libharu, for the staff view's PDF reports. The mirror does not always serve its small Debian
# part, which only packages it: the upstream tarball, checked against the checksum the .dsc lists,
# is unpacked alone.
apt-get source -qq --download-only libharu/bookworm >&2 || true
checksum=$(sed -n 's/^ \([0-9a-f]\{64\}\) [0-9]* \(libharu_[^ ]*\.orig\.tar\.xz\)$/\1  \2/p' libharu_*.dsc)
if [ -z "$checksum" ] || ! echo "$checksum" | sha256sum -c --quiet - >&2; then
    echo "libharu's source tarball does not match its .dsc" >&2
    exit 1
fi
tar -xf libharu_*.orig.tar.xz
build_cmake 'libharu-*/' -DLIBHPDF_SHARED=OFF -DLIBHPDF_STATIC=ON -DLIBHPDF_EXAMPLES=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a"

cp -r /usr/src/googletest googletest
build_cmake googletest -Dgtest_disable_pthreads=OFF
close_library_cache
