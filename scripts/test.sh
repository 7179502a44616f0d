#!/usr/bin/env bash
# Installs what is missing, checks the formatting, that no include runs from the platform code
# up into the engine or around a circle and that every reference of RESEARCH_BASIS.md is cited and
# can be found, then builds and runs every test four times: in a
# normal build with warnings as errors, under AddressSanitizer and UndefinedBehaviorSanitizer, and
# in optimised builds with GCC and with Clang. Then it plays the optimised desktop game under Xvfb
# with a faked clock, builds the Debian package and plays it as installed, builds the Windows
# program, its installer and its tests and runs them all under Wine, builds the browser version and
# plays it in headless Chromium, and last gathers a centre's records from a tablet in Chromium and
# the desktop game through a real Apache with mod_dav.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

echo "== formatting"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || true)
if [ ${#sources[@]} -gt 0 ]; then
    clang-format --dry-run --Werror "${sources[@]}"
fi

echo "== layering of the includes"
python3 scripts/check_includes.py

echo "== the research the guide names: every reference cited, each with a DOI or an address"
python3 scripts/check_research.py RESEARCH_BASIS.md

source scripts/lib.sh
jobs="$(nproc)"
# The configurations of CMakePresets.json: checked, the everyday build with warnings as errors;
# sanitized, under ASan and UBSan; release-gcc and release-clang, the optimised build that packages
# use, with GCC and with Clang.
for config in checked sanitized release-gcc release-clang; do
    echo "== $config build"
    configure_preset "$config" >/dev/null
    cmake --build "build/$config" -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "build/$config" --output-on-failure -j "$jobs"
done

echo "== desktop game"
bash scripts/test-desktop.sh build/release-gcc/tavlo

echo "== Debian package"
bash scripts/test-deb.sh

echo "== Windows build under Wine"
bash scripts/test-windows.sh

echo "== browser build"
bash scripts/test-web.sh

echo "== a centre's records through Apache"
bash scripts/test-centre.sh build/release-gcc/tavlo
