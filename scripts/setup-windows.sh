#!/usr/bin/env bash
# Installs what the Windows build needs, from Debian only: the MinGW-w64 cross compiler, Wine to
# run and test what it makes, and NSIS for the installer; then the libraries of
# scripts/library-recipe.sh compiled to static Windows libraries, and GoogleTest from Debian's
# googletest sources. They are built once into a cache keyed by their versions, the compiler's and
# the toolchain file. Prints the cache's prefix on its last line.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/library-recipe.sh"
install_missing g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    wine wine64 nsis dpkg-dev googletest cmake ninja-build librsvg2-bin imagemagick python3
enable_source_packages

toolchain="$tavlo_root/cmake/mingw-w64-x86_64.cmake"
key="googletest-$(dpkg-query -W -f='${Version}' googletest);"
key+="mingw-$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix);"
key+="$(sha256sum <"$toolchain" | cut -c1-16);"
open_library_cache tavlo-windows "${TAVLO_WINDOWS_CACHE:-}" "$key" "${LIBRARY_SOURCES[@]}"
host=x86_64-w64-mingw32
cmake_configure=(cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTAVLO_WINDOWS_PREFIX="$prefix")
zlib_configure=(env CHOST="$host" CC="$host-gcc-posix" ./configure)
make_command=(make)
sdl_flags=()
image_flags=(-DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_WIC=OFF)
build_libraries

cp -r /usr/src/googletest googletest
build_cmake googletest -Dgtest_disable_pthreads=OFF
close_library_cache
