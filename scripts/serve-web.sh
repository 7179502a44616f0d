#!/usr/bin/env bash
# Builds the browser version and serves it on http://127.0.0.1:8080/ (another port as $1).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site="$(bash "$root/scripts/build-web.sh" | tail -n 1)"
echo "Tavlo in the browser: http://127.0.0.1:${1:-8080}/"
exec python3 -m http.server "${1:-8080}" --bind 127.0.0.1 --directory "$site"
