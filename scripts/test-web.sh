#!/usr/bin/env bash
# Builds the browser version, serves it on 127.0.0.1 and plays it in Debian's headless Chromium
# (driven by playwright-core from the npm registry; no browser is downloaded by a tool), then plays
# its main flow in WebKit: Debian's WebKitGTK MiniBrowser under Xvfb, driven over WebDriver by
# WebKitWebDriver.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib.sh"
install_missing chromium python3 webkit2gtk-driver xvfb x11-utils
command -v npm >/dev/null || install_missing nodejs npm
site="$(bash "$root/scripts/build-web.sh" | tail -n 1)"
(cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null)

port=$((20000 + RANDOM % 20000))
server="$(serve_folder "$site" "$port")"
trap 'kill "$server" 2>/dev/null || true' EXIT

for file in tavlo.wasm tavlo.js fonts/TavloKorean.otf; do
    printf '%-28s %9d bytes, %9d gzipped\n' "$file" "$(stat -c %s "$site/$file")" "$(gzip -9c "$site/$file" | wc -c)"
done
cd "$root"
# The page's modules on their own, under Node's runner, with the values the build gave them.
node --test tests/web/page_*_test.mjs
# The whole game, the longest check, plays in a second browser beside the others; the site kept
# offline and a new build deployed run on hosts of their own.
TAVLO_URL="http://127.0.0.1:$port/" TAVLO_SITE="$site" TAVLO_SCREENSHOTS="$root/build/web-screenshots" \
    node --test --test-concurrency=2 tests/web/browser_test.mjs tests/web/whole_game_test.mjs \
    tests/web/offline_test.mjs

read -r display xvfb < <(start_xvfb 1280x800)
driver_port=$((port + 1))
DISPLAY="$display" WebKitWebDriver --port="$driver_port" >/dev/null 2>&1 &
driver=$!
trap 'kill "$driver" "$xvfb" "$server" 2>/dev/null || true' EXIT
await_service 60 "$driver" "WebKitWebDriver on port $driver_port" \
    answers_url "http://127.0.0.1:$driver_port/status"
TAVLO_URL="http://127.0.0.1:$port/" TAVLO_WEBKIT_DRIVER="http://127.0.0.1:$driver_port" \
    TAVLO_MINIBROWSER="$(dpkg -L libwebkit2gtk-4.1-0 | grep '/MiniBrowser$' | head -n 1)" \
    node --test tests/web/webkit_test.mjs
