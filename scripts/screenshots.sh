#!/usr/bin/env bash
# Takes screenshots of every screen in a real window under Xvfb, at 1440x900 and at 1100x740, into
# the directory given (default: build/screenshots). The desktop's size picks the game's screen size.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="${1:-$root/build/screenshots}"
bash "$root/scripts/setup.sh"
source "$root/scripts/lib.sh"
configure_preset release >/dev/null
cmake --build "$root/build/release" --target screenshot_tour tavlo >/dev/null
mkdir -p "$output"

for desktop in 1920x1080 1160x830; do
    read -r display xvfb < <(start_xvfb "$desktop")
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    DISPLAY="$display" SDL_VIDEODRIVER=x11 "$root/build/release/screenshot_tour" "$output"

    # One picture of the whole X screen with the real game's window, as a player would see it.
    DISPLAY="$display" "$root/build/release/tavlo" >/dev/null &
    game=$!
    sleep 1.5
    DISPLAY="$display" import -window root "$output/desktop-$desktop.png"
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    trap - EXIT
done
echo "screenshots in $output"
