#!/usr/bin/env bash
# Measures the frame loop on this machine: instructions per frame under callgrind (counted over 60
# frames after as many for a warm-up, in one run) for frames that change and frames that stay,
# CPU per changing frame, start-up to the first presented frame, peak memory, pixels copied to the
# window per changing frame, resident memory over 200 whole games, the records screen over a year
# of play, a level's end saved for 10,000 players, the start's check of a hundred players' logs
# for cut sessions, the staff view and its PDF reports over twenty and a hundred players' two years, a
# centre's fetch of 1,000 sealed sessions through Apache, the idle CPU of the real game on its
# still menu and on a still question under Xvfb, with its peak resident memory, and the browser
# site's start at a first visit and at a repeat visit on a CPU slowed four times.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
source "$root/scripts/lib.sh"
install_missing valgrind
configure_preset release >/dev/null
cmake --build "$root/build/release" --target frame_benchmark tavlo >/dev/null
benchmark="$root/build/release/frame_benchmark"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

instructions() {  # scene frames mode: per frame, counted only over the frames after the warm-up
    SDL_VIDEODRIVER=dummy valgrind --tool=callgrind --collect-atstart=no \
        --callgrind-out-file="$work/out" "$benchmark" "$1" "$2" "$3" >/dev/null 2>"$work/log"
    echo $(( $(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log") / $2 ))
}

printf '%-9s %14s %14s %14s %10s %12s %12s\n' scene "changing(Ir)" "still(Ir)" "cpu/frame ms" "start ms" \
    "peak MB" "copied px"
for scene in play feedback summary guide; do
    changing=$(instructions "$scene" 60 changing)
    still=$(instructions "$scene" 60 still)
    figures="$(SDL_VIDEODRIVER=dummy "$benchmark" "$scene" 600 changing)"
    cpu=$(sed 's/.*cpu_per_frame_ms=\([0-9.]*\).*/\1/' <<<"$figures")
    startup=$(sed 's/.*startup_ms=\([0-9.]*\).*/\1/' <<<"$figures")
    peak=$(sed 's/.*peak_memory_mb=\([0-9.]*\).*/\1/' <<<"$figures")
    copied=$(sed 's/.*copied_pixels_per_frame=\([0-9]*\).*/\1/' <<<"$figures")
    printf '%-9s %14s %14s %14.3f %10.1f %12.1f %12s\n' "$scene" "$changing" "$still" "$cpu" "$startup" \
        "$peak" "$copied"
done

# Two hundred whole games in one run: resident memory after the 2nd and after the 200th.
SDL_VIDEODRIVER=dummy "$benchmark" games 200 | awk '
    /^game=2 / { split($2, second, "="); }
    /^game=200 / { split($2, last, "=");
        printf "resident memory after game 2: %.1f MB, after game 200: %.1f MB\n", second[2], last[2] }'

# A year of daily whole games in the logs: the summary alone, and the records screen's opening.
SDL_VIDEODRIVER=dummy "$benchmark" records

# A level's end saved with 10,000 players; a start's check of a hundred players' year of logs,
# each with a session cut off.
"$benchmark" roster 10000
"$benchmark" recovery 100

# Twenty and a hundred players' two years of play: the staff view's rows and the PDF reports.
"$benchmark" staff 20
"$benchmark" staff 100

# A centre's fetch through a real Apache with mod_dav on loopback: 1,000 sealed sessions of 100
# players from 20 devices, fetched once with everything new and once with nothing new.
install_missing apache2 apache2-utils
centre="$work/centre"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
staff_password="staff-$RANDOM$RANDOM"
printf '%s\n' "$staff_password" | bash "$root/scripts/centre-server.sh" setup "$centre" --port "$port" >/dev/null
for device in $(seq 20); do
    printf '%s\n' "tab-$RANDOM$RANDOM" | bash "$root/scripts/centre-server.sh" add-device "$centre" "tab$device"
done
apache="$(bash "$root/scripts/centre-server.sh" start "$centre")"
trap 'kill "$apache" 2>/dev/null || true; rm -rf "$work"' EXIT
printf '%s\n' "$staff_password" |
    "$benchmark" centre "$centre/centre/inbox" "http://127.0.0.1:$port/centre/"
bash "$root/scripts/centre-server.sh" stop "$centre"

# The real game in a real window: CPU over ten still seconds on its menu, then on a question.
read -r display xvfb < <(start_xvfb 1920x1080)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
DISPLAY="$display" "$root/build/release/tavlo" >/dev/null 2>&1 &
game=$!
cd "$root"
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
idle() {  # label
    local before after
    before=$(ticks)
    sleep 10
    after=$(ticks)
    awk -v t=$((after - before)) -v hz="$hz" -v label="$1" \
        'BEGIN { printf "idle CPU on the still %s: %.2f%% of one core\n", label, 100 * t / hz / 10 }'
}
idle menu
# A press on the menu outside its records button starts the game; the window lies in the middle
# of the screen, and this is the lower part of its menu.
DISPLAY="$display" xdotool mousemove 960 880 click 1
sleep 1
idle question
# The real game's peak resident memory over its start, the menu and one question.
awk '/^VmHWM:/ { printf "peak resident memory of the game (start, menu, a question): %.1f MB\n", $2 / 1024 }' \
    "/proc/$game/status"
kill "$game" 2>/dev/null || true
kill "$xvfb" 2>/dev/null || true

# The browser site's start on a slow tablet: Chromium at 1024x600 with its CPU slowed four times,
# to the menu shown, at a first visit and at the starts after it (the site kept by its worker).
site="$(bash "$root/scripts/build-web.sh" 2>/dev/null | tail -n 1)"
(cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null)
web_port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
web_server="$(serve_folder "$site" "$web_port")"
trap 'kill "$web_server" 2>/dev/null || true; rm -rf "$work"' EXIT
TAVLO_URL="http://127.0.0.1:$web_port/" node "$root/tests/web/start_benchmark.mjs"
