#!/usr/bin/env bash
# Builds the browser version into build/web-site: the WebAssembly game, its host page, its service
# worker and web app manifest, the page's font (Noto Sans CJK KR, the face the desktop draws with
# on Linux, cut down to the game's characters and renamed "Tavlo Korean", under the SIL Open Font
# License), the research the guide names, as Markdown and as a page, and the Korean guides as
# pages. The libraries come from scripts/setup-web.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
prefix="$(bash "$root/scripts/setup-web.sh" | tail -n 1)"
source "$root/scripts/lib.sh"
install_missing python3-fonttools python3-markdown

# The page and the program share one font, cut down to the characters the game can show. The
# texts come from the optimised GCC build, which the test command has already made; so does the
# tool that writes the colours, sizes and times the page shares with the game.
mapfile -t flags < <(debian_flags)
configure_preset release-gcc "${flags[@]}" >/dev/null
cmake --build "$root/build/release-gcc" --target fixed_texts page_constants >&2
mkdir -p "$root/build/web-font"
"$root/build/release-gcc/fixed_texts" > "$root/build/web-font/texts.txt"
# The desktop's face on Linux, so both builds look the same: face 1 of the collection is Korean's.
font="$root/build/web-font/TavloKorean.otf"
/usr/bin/python3 "$root/scripts/subset_font.py" /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc#1 "$font" \
    "Tavlo Korean" "$root/build/web-font/texts.txt" "$root/time_orientation/web/index.html" \
    "$root/time_orientation/web/page.js" "$root/time_orientation/web/page/"*.js

export NODE_PATH=/usr/share/nodejs
# Libraries found in an older cache would be stale: a new prefix starts the build afresh.
build="$root/build/web"
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "SDL2_DIR:PATH=$prefix/lib/cmake/SDL2" "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
emcmake cmake -S "$root" --preset web -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DTAVLO_DEFAULT_FONT="$font" >/dev/null
cmake --build "$root/build/web" --target tavlo >&2
site="$root/build/web-site"
rm -rf "$site"
mkdir -p "$site/fonts"
cp "$root/time_orientation/web/"*.{html,css,js,webmanifest} "$site/"
cp -r "$root/time_orientation/web/page" "$site/"
# The page's copy of the game's palette, sizes and times, from the compiled C++.
"$root/build/release-gcc/page_constants" js >"$site/page/page_constants.js"
"$root/build/release-gcc/page_constants" css >"$site/page_constants.css"
# The page and the app's manifest name the game's values by their custom properties
# ("--header-ink", "--screen-width"): the site holds the values, lengths as plain numbers.
# A name the game does not define stops the build, rather than leave an empty colour or size.
value() {
    local found
    found="$(sed -n "s/^  $1: \([^;]*\);$/\1/p" "$site/page_constants.css" | sed 's/px$//')"
    [ -n "$found" ] || { echo "build-web.sh: page_constants.css defines no $1" >&2; return 1; }
    echo "$found"
}
for name in $(grep -oh '"--[a-z0-9-]*"' "$site/index.html" "$site/manifest.webmanifest" | tr -d '"' | sort -u); do
    filled="$(value "$name")"
    sed -i "s|\"$name\"|\"$filled\"|g" "$site/index.html" "$site/manifest.webmanifest"
done
# Their texts come from the catalogue, which they name ("@PEOPLE_TEXT::START@"): written in here,
# so the page shows them before any script runs.
"$root/build/release-gcc/page_constants" texts >"$root/build/web-font/page_texts.json"
/usr/bin/python3 "$root/scripts/page_texts.py" "$root/build/web-font/page_texts.json" \
    "$site/index.html" "$site/manifest.webmanifest"
# The app's icons from the game's own: the sizes Android and iPadOS use, and a maskable one whose
# picture keeps inside the circle a launcher may cut it to (two fifths of its width around the
# middle), on the page's ground.
mkdir -p "$site/icons"
for size in 180 192 512; do
    rsvg-convert -w "$size" -h "$size" "$root/packaging/tavlo.svg" -o "$site/icons/tavlo-$size.png"
done
ground="$(value --background)"
sed -e "s|<svg [^>]*>|&<rect width=\"256\" height=\"256\" fill=\"$ground\"/><g transform=\"translate(46.08 46.08) scale(0.64)\">|" \
    -e 's|</svg>|</g>&|' "$root/packaging/tavlo.svg" >"$root/build/web-font/maskable.svg"
rsvg-convert -w 512 -h 512 "$root/build/web-font/maskable.svg" -o "$site/icons/tavlo-maskable-512.png"
cp "$root/build/web/tavlo.js" "$root/build/web/tavlo.wasm" "$site/"
cp "$font" "$site/fonts/"
cp /usr/share/doc/fonts-noto-cjk/copyright "$site/fonts/TavloKorean-LICENSE.txt"
# The research the guide names, as written and set for reading in the browser.
cp "$root/RESEARCH_BASIS.md" "$site/"
/usr/bin/python3 "$root/scripts/research_page.py" "$root/RESEARCH_BASIS.md" "$site/RESEARCH_BASIS.html"
# The guides in Korean for carers and for a centre's staff, which the corner's "도움말" opens.
/usr/bin/python3 "$root/scripts/guide_pages.py" "$site/guides" "$root"/docs/ko/*.md
# The build named in its page, its program and its service worker, which keeps the site for
# playing offline.
build_name="$(/usr/bin/python3 "$root/scripts/stamp_site.py" "$site" "$root/time_orientation/web/service-worker.js")"
echo "site build: $build_name" >&2
# The same site as one archive for any static web host.
rm -f "$root/build/web-site.zip"
(cd "$site" && /usr/bin/python3 -m zipfile -c "$root/build/web-site.zip" *)
echo "site archive: $root/build/web-site.zip" >&2
echo "$site"
