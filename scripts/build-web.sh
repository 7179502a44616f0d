#!/usr/bin/env bash
# Builds the browser version into build/web-site: the WebAssembly game, its host page and the
# page's font. The libraries come from scripts/setup-web.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
prefix="$(bash "$root/scripts/setup-web.sh" | tail -n 1)"
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$root/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DTAVLO_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$root/build/web" --target tavlo
site="$root/build/web-site"
rm -rf "$site"
mkdir -p "$site/fonts"
cp "$root/time_orientation/web/"* "$site/"
cp "$root/build/web/tavlo.js" "$root/build/web/tavlo.wasm" "$site/"
cp /usr/share/fonts/truetype/nanum/NanumSquareRoundR.ttf "$site/fonts/"
cp /usr/share/doc/fonts-nanum/copyright "$site/fonts/NanumSquareRoundR-LICENSE.txt"
echo "$site"
