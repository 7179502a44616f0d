#!/usr/bin/env bash
# Installs what the Windows build needs, from Debian only: the MinGW-w64 cross compiler, Wine to
# run and test what it makes, and NSIS for the installer; then SDL2, SDL2_ttf, SDL2_image,
# FreeType, libpng and zlib compiled to static Windows libraries from Debian's source packages,
# and GoogleTest from Debian's googletest sources. The libraries go into a cache outside the
# repository, keyed by their versions and the compiler's, and are built once. Prints the cache's
# prefix on its last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

source "$root/scripts/debian-sources.sh"
install_missing g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    wine wine64 nsis dpkg-dev googletest cmake ninja-build librsvg2-bin imagemagick python3
enable_source_packages

sources=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image)
key="$(source_versions_key "${sources[@]}")"
key+="googletest-$(dpkg-query -W -f='${Version}' googletest);"
key+="mingw-$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix);"
# A change to how they are built (this script, the toolchain file) builds them again.
key+="$(cat "$root/scripts/setup-windows.sh" "$root/cmake/mingw-w64-x86_64.cmake" | sha256sum | cut -c1-16)"
open_library_cache tavlo-windows "${TAVLO_WINDOWS_CACHE:-}" "$key" "${sources[@]}"
jobs=$(nproc)
host=x86_64-w64-mingw32
common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
        -DTAVLO_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF)
build_cmake() {
    local directory=$1
    shift
    (cd "$directory" && cmake -S . -B build-windows "${common[@]}" "$@" >&2 &&
        cmake --build build-windows -j"$jobs" --target install >&2)
}

(cd zlib-*/ && CHOST="$host" CC="$host-gcc-posix" ./configure --static --prefix="$prefix" >&2 &&
    make -j"$jobs" install >&2)
zlib=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

build_cmake libpng1.6-*/ "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
png=(-DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a")

build_cmake freetype-*/ "${zlib[@]}" "${png[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON
freetype=(-DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a")

build_cmake libsdl2-2*/ -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

build_cmake libsdl2-ttf-*/ "${freetype[@]}" "${zlib[@]}" "${png[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF

build_cmake libsdl2-image-*/ "${zlib[@]}" "${png[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF

cp -r /usr/src/googletest googletest
build_cmake googletest -Dgtest_disable_pthreads=OFF

rm -rf "$cache/src"
touch "$cache/done"
echo "$prefix"
