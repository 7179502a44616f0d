#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs every test twice: once in a
# normal build with warnings as errors, once under AddressSanitizer and UndefinedBehaviorSanitizer.
# Last, it builds the browser version and plays it in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

echo "== formatting"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || true)
if [ ${#sources[@]} -gt 0 ]; then
    clang-format --dry-run --Werror "${sources[@]}"
fi

jobs="$(nproc)"
for config in checked sanitized; do
    echo "== $config build"
    build="build/$config"
    flags=(-DTAVLO_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Debug)
    if [ "$config" = sanitized ]; then
        flags+=(-DTAVLO_SANITIZE=ON)
    fi
    cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
    cmake --build "$build" -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$build" --output-on-failure -j "$jobs"
done

echo "== browser build"
bash scripts/test-web.sh
