#!/usr/bin/env bash
# Installs what the browser build needs, from Debian only: the emscripten toolchain, and SDL2,
# SDL2_ttf, SDL2_image, FreeType, libpng and zlib compiled to static WebAssembly libraries from
# Debian's source packages. The libraries go into a cache outside the repository, keyed by their
# versions, and are built once. Prints the cache's prefix on its last line.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/debian-sources.sh"
install_missing emscripten dpkg-dev
enable_source_packages

sources=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image)
key="$(source_versions_key "${sources[@]}")"
key+="emscripten-$(dpkg-query -W -f='${Version}' emscripten)"
open_library_cache tavlo-web "${TAVLO_WEB_CACHE:-}" "$key" "${sources[@]}"
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
        -DBUILD_SHARED_LIBS=OFF)

(cd zlib-*/ && CHOST= emconfigure ./configure --static --prefix="$prefix" >&2 && emmake make -j"$jobs" install >&2)
zlib=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

(cd libpng1.6-*/ && emcmake cmake -S . -B build "${common[@]}" "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF >&2 && cmake --build build -j"$jobs" --target install >&2)
png=(-DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a")

(cd freetype-*/ && emcmake cmake -S . -B build "${common[@]}" "${zlib[@]}" "${png[@]}" \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON >&2 && cmake --build build -j"$jobs" --target install >&2)
freetype=(-DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a")

(cd libsdl2-2*/ && emcmake cmake -S . -B build "${common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_PTHREADS=OFF >&2 && cmake --build build -j"$jobs" --target install >&2)

(cd libsdl2-ttf-*/ && emcmake cmake -S . -B build "${common[@]}" "${freetype[@]}" "${zlib[@]}" "${png[@]}" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_SAMPLES=OFF >&2 && cmake --build build -j"$jobs" --target install >&2)

(cd libsdl2-image-*/ && emcmake cmake -S . -B build "${common[@]}" "${zlib[@]}" "${png[@]}" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF >&2 &&
    cmake --build build -j"$jobs" --target install >&2)

rm -rf "$cache/src"
touch "$cache/done"
echo "$prefix"
