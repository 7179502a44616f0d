#!/usr/bin/env bash
# Builds the Windows program on Debian with MinGW-w64 (tavlo.exe, linked statically, with its
# assets beside it), its tests, the installer tavlo-setup.exe made with NSIS, and a portable zip
# whose session_logs/ folder beside tavlo.exe keeps the records. Prints the folder that holds the
# installer and the zip as its last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh >&2
prefix="$(bash scripts/setup-windows.sh | tail -n 1)"

build=build/windows
# Libraries found in an older cache would be stale: a new prefix starts the build afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "TAVLO_WINDOWS_PREFIX:[A-Z]*=$prefix" "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
source scripts/lib.sh
configure_preset windows -DTAVLO_WINDOWS_PREFIX="$prefix" >&2
cmake --build "$build" -j "$(nproc)" >&2

stage="$build/stage"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage" --strip >&2

version="$(sed -n 's/^project(Tavlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
dist="$root/build/windows-dist"
rm -rf "$dist"
mkdir -p "$dist"
makensis -V2 -DSTAGE="$root/$stage" -DART="$root/$build/packaging" -DVERSION="$version" -DOUTFILE="$dist/tavlo-setup.exe" \
    packaging/windows/tavlo.nsi >&2

# The portable zip: one Tavlo folder with the program, its assets, an empty session_logs/ that
# keeps the records beside the program, and a short note for whoever unpacks it.
python3 - "$stage" "$dist/tavlo-$version-windows-portable.zip" packaging/windows/portable-readme.txt <<'PYTHON'
import pathlib
import sys
import zipfile

stage, archive, readme = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3])
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as bundle:
    for path in sorted(stage.rglob("*")):
        if path.is_file():
            bundle.write(path, "Tavlo/" + path.relative_to(stage).as_posix())
    bundle.writestr(zipfile.ZipInfo("Tavlo/session_logs/"), b"")
    # Windows's Notepad reads UTF-8 surely with a byte-order mark, and lines ended by CR LF.
    text = readme.read_text(encoding="utf-8").replace("\n", "\r\n")
    bundle.writestr("Tavlo/읽어보기.txt", "\ufeff" + text)
PYTHON
echo "$dist"
