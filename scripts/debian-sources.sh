# Helpers for the scripts that install from Debian: the packages that are missing, and the source
# packages libraries are built from; sourced, not run.

sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_prefix=(sudo)
fi

# Installs the named Debian packages that are missing.
install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}" >&2
        "${sudo_prefix[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y -qq \
            --no-install-recommends "${missing[@]}" >&2
    fi
}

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
# names) and the prefix the libraries are installed into. When they are built already, prints the
# prefix and ends the script; otherwise starts afresh with the sources unpacked in $cache/src, the
# working directory.
open_library_cache() {  # name override key sources...
    local name=$1 override=$2 key=$3
    shift 3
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
