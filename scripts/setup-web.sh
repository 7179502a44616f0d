#!/usr/bin/env bash
# Installs what the browser build needs, from Debian only: the emscripten toolchain, and the
# libraries of scripts/library-recipe.sh compiled to static WebAssembly libraries. They are built
# once into a cache keyed by their versions and the toolchain's. Prints the cache's prefix on its
# last line.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/library-recipe.sh"
install_missing emscripten dpkg-dev autoconf automake libtool
enable_source_packages

open_library_cache tavlo-web "${TAVLO_WEB_CACHE:-}" \
    "emscripten-$(dpkg-query -W -f='${Version}' emscripten);" "${LIBRARY_SOURCES[@]}"
export NODE_PATH=/usr/share/nodejs
cmake_configure=(emcmake cmake -DCMAKE_FIND_ROOT_PATH="$prefix")
zlib_configure=(env CHOST= emconfigure ./configure)
make_command=(emmake make)
# Plain C without threads or assembly: randomness comes from the browser's crypto.getRandomValues.
sodium_configure=(emconfigure ./configure --host=wasm32-unknown-emscripten --without-pthreads --disable-asm
    --disable-pie)
sdl_flags=(-DSDL_PTHREADS=OFF)
image_flags=()
build_libraries
close_library_cache
