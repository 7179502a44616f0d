#!/usr/bin/env bash
# Builds the Debian package and tests it as installed: unpacked into a throwaway root, the installed
# program runs under Xvfb with HOME set to a temporary folder, a level is played by key presses
# through its real event queue, and the session's row and the answers' rows must be found in
# $HOME/.local/share/Tavlo/session_logs/ (and under XDG_DATA_HOME when that is set).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
package="$(bash "$root/scripts/build-deb.sh" | tail -n 1)"
work="$(mktemp -d)"
source "$root/scripts/xvfb.sh"
read -r display xvfb < <(start_xvfb 1920x1080)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
dpkg-deb -x "$package" "$work/root"
tavlo="$work/root/usr/bin/tavlo"
echo "installed: $("$tavlo" --version)"

# Plays the first level with Enter on whatever is focused, then closes the game from its summary.
play_a_level() {  # home xdg_data_home
    env -u XDG_DATA_HOME HOME="$1" ${2:+XDG_DATA_HOME="$2"} DISPLAY="$display" "$tavlo" \
        >"$work/out" 2>"$work/err" &
    local game=$!
    local window
    window="$(DISPLAY="$display" xdotool search --sync --onlyvisible --name '^Tavlo$' | head -n 1)"
    sleep 1
    DISPLAY="$display" xdotool key --window "$window" space
    for _ in 1 2 3; do
        sleep 0.5
        DISPLAY="$display" xdotool key --window "$window" Return
        sleep 1.5
    done
    kill -TERM "$game"
    wait "$game" || { echo "the installed game failed:"; cat "$work/err"; exit 1; }
}

check_rows() {  # folder
    local sessions="$1/kelmi_34_time_orientation_sessions.csv"
    local answers="$1/kelmi_34_time_orientation_answers.csv"
    [ -f "$sessions" ] && [ -f "$answers" ] || { echo "no records in $1"; ls -R "$work/home" || true; exit 1; }
    [ "$(tail -n +2 "$sessions" | grep -c ',stopped,')" -eq 1 ] || { echo "no stopped row:"; cat "$sessions"; exit 1; }
    [ "$(tail -n +2 "$answers" | wc -l)" -eq 3 ] || { echo "not three answers:"; cat "$answers"; exit 1; }
    echo "found one session and three answers in $1"
}

mkdir -p "$work/home"
play_a_level "$work/home" ""
check_rows "$work/home/.local/share/Tavlo/session_logs"
play_a_level "$work/home" "$work/data"
check_rows "$work/data/Tavlo/session_logs"
