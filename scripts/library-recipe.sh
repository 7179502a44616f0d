# The one recipe for the static libraries that the browser and Windows builds link: zlib, libpng,
# FreeType, SDL2, SDL2_ttf, SDL2_image and libsodium compiled from Debian's source packages into a cache
# outside the repository; sourced, not run, by scripts/setup-web.sh and scripts/setup-windows.sh.

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

LIBRARY_SOURCES=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libsodium)

# Source packages need deb-src entries: the machine's own entries with that type added.
enable_source_packages() {
    if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        sed 's/^Types: deb$/Types: deb deb-src/' "$file" | "${sudo_prefix[@]}" tee "$file.tmp" >/dev/null
        "${sudo_prefix[@]}" mv "$file.tmp" "$file"
    done
    if [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${sudo_prefix[@]}" tee /etc/apt/sources.list.d/tavlo-deb-src.list >/dev/null || true
    fi
    "${sudo_prefix[@]}" apt-get update -qq
}

# Prints "name-version;" for each source package of the release, the start of a cache key.
source_versions_key() {
    local source version
    for source in "$@"; do
        version=$(apt-cache showsrc "$source/bookworm" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
        printf '%s' "$source-$version;"
    done
}

# Downloads and unpacks the release's sources of the named packages into the working directory;
# security updates' source packages are not always served.
unpack_sources() {
    local source dsc
    for source in "$@"; do
        apt-get source -qq --download-only "$source/bookworm" >&2
    done
    for dsc in *.dsc; do
        dpkg-source -x --skip-debianization "$dsc" >&2 || dpkg-source -x "$dsc" >&2
    done
}

# Sets cache and prefix: the folder for key under ~/.cache/<name> (or under the folder override
# names) and the prefix the libraries are installed into. The key is completed with the versions
# of the library sources and the text of the recipe and the setup script that builds with it, so
# any change to what is built or how builds them again. When they are built already, prints the
# prefix and ends the script; otherwise starts afresh with the sources unpacked in $cache/src, the
# working directory.
open_library_cache() {  # name override key sources...
    local name=$1 override=$2 key=$3
    shift 3
    key+="$(source_versions_key "$@")"
    key+="$(cat "${BASH_SOURCE[0]}" "$0" | sha256sum | cut -c1-16)"
    cache="${override:-${XDG_CACHE_HOME:-${HOME:-/var/tmp}/.cache}/$name}/$(printf '%s' "$key" | sha256sum | cut -c1-16)"
    prefix="$cache/prefix"
    if [ -f "$cache/done" ]; then
        echo "$prefix"
        exit 0
    fi
    rm -rf "$cache/src" "$prefix"
    mkdir -p "$cache/src" "$prefix"
    cd "$cache/src"
    unpack_sources "$@"
}

# Builds the CMake project in the folder (a pattern) for the target and installs it into $prefix.
build_cmake() {  # folder flags...
    local folder=$1
    shift
    # shellcheck disable=SC2086 # the folder is a pattern that names one unpacked source
    (cd $folder && "${cmake_configure[@]}" -S . -B build -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >&2 &&
        cmake --build build -j"$(nproc)" --target install >&2)
}

# Builds the libraries from the sources unpacked in the working directory and installs them into
# $prefix, then marks the cache done and prints the prefix. The caller sets what differs between
# its targets:
#   cmake_configure  the command that configures a CMake project for the target
#   zlib_configure   the command that runs zlib's own configure script for the target
#   make_command     make, or its wrapper for the target
#   sdl_flags, image_flags  the target's own settings for SDL2 and SDL2_image
#   sodium_configure the command that runs libsodium's configure script for the target
build_libraries() {
    # libsodium seals the session files a centre gathers. Its Debian source is a plain checkout,
    # whose configure script autoreconf makes; it is built without the compiler's stack
    # protector, whose runtime neither target links.
    (cd libsodium-*/ && autoreconf -fi >&2 && "${sodium_configure[@]}" --prefix="$prefix" --disable-shared --enable-static \
        --disable-ssp >&2 && "${make_command[@]}" -j"$(nproc)" install >&2)

    (cd zlib-*/ && "${zlib_configure[@]}" --static --prefix="$prefix" >&2 &&
        "${make_command[@]}" -j"$(nproc)" install >&2)
    local zlib=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

    build_cmake 'libpng1.6-*/' "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    local png=(-DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a")

    build_cmake 'freetype-*/' "${zlib[@]}" "${png[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON
    local freetype=(-DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
                    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a")

    build_cmake 'libsdl2-2*/' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF "${sdl_flags[@]}"

    build_cmake 'libsdl2-ttf-*/' "${freetype[@]}" "${zlib[@]}" "${png[@]}" \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_SAMPLES=OFF

    build_cmake 'libsdl2-image-*/' "${zlib[@]}" "${png[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF "${image_flags[@]}"
}

# The cache is complete: its sources go, and the prefix is printed.
close_library_cache() {
    rm -rf "$cache/src"
    touch "$cache/done"
    echo "$prefix"
}
