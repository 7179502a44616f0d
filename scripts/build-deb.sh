#!/usr/bin/env bash
# Builds the Debian package with CPack: the Release program built with Debian's hardening flags,
# installed under /usr, its dependencies computed by dpkg-shlibdeps. Checks the package with lintian
# and its desktop entry and AppStream metadata with their validators, then prints the package's path
# as the last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" >&2
source "$root/scripts/lib.sh"
install_missing dpkg-dev lintian appstream desktop-file-utils

build="$root/build/deb"
mapfile -t flags < <(debian_flags)
configure_preset deb "${flags[@]}" >&2
cmake --build "$build" --target tavlo tavlo_package_files >&2
rm -f "$build"/tavlo_*.deb
(cd "$build" && cpack -G DEB >&2)
package="$(ls "$build"/tavlo_*.deb)"

desktop-file-validate "$root/packaging/org.tavlo.Tavlo.desktop" >&2
appstreamcli validate --no-net "$root/packaging/org.tavlo.Tavlo.metainfo.xml" >&2
# Errors and warnings fail the build; the informational tags are listed.
lintian --display-info --tag-display-limit 0 "$package" 2>&1 | grep -v 'running with root' >&2 || true
if lintian --tag-display-limit 0 "$package" 2>&1 | grep -E '^[EW]: '; then
    echo "lintian found errors or warnings in $package" >&2
    exit 1
fi
echo "$package"
