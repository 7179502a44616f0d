#!/usr/bin/env bash
# Takes screenshots of every screen in a real window under Xvfb, at 1440x900 and at 1100x740, into
# the directory given (default: build/screenshots). The desktop's size picks the game's screen size.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="${1:-$root/build/screenshots}"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVLO_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target screenshot_tour tavlo >/dev/null
mkdir -p "$output"

for desktop in 1920x1080 1160x830; do
    display=":$((90 + RANDOM % 9))"
    # -noreset: the game connects twice (it measures the desktop first), and a server that resets
    # when its last client leaves can refuse the second connection.
    Xvfb "$display" -screen 0 "${desktop}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do
        DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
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
