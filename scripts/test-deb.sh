#!/usr/bin/env bash
# Builds the Debian package and tests it as installed: unpacked into a throwaway root, the installed
# program runs under Xvfb with HOME set to a temporary folder, a level is played by key presses
# through its real event queue, and the session's row and the answers' rows must be found in
# $HOME/.local/share/Tavlo/session_logs/ (and under XDG_DATA_HOME when that is set), each line ended
# by CR LF. The centre's server script comes with it and, run from where it is installed, takes a
# device's file through Apache.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
package="$(bash "$root/scripts/build-deb.sh" | tail -n 1)"
work="$(mktemp -d)"
source "$root/scripts/lib.sh"
read -r display xvfb < <(start_xvfb 1920x1080)
export DISPLAY="$display"
# The installed game reads aloud where a speech-dispatcher answers; none does here, and the
# machine's own is not started.
export SPEECHD_ADDRESS="unix_socket:$work/no-speech.sock"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
dpkg-deb -x "$package" "$work/root"
tavlo="$work/root/usr/bin/tavlo"
echo "installed: $("$tavlo" --version)"
# The research the guide names comes with the package.
cmp "$work/root/usr/share/doc/tavlo/RESEARCH_BASIS.md" "$root/RESEARCH_BASIS.md"
# So do the guides in Korean, where the installed game's "도움말" finds them.
check_guides "$work/root/usr/share/doc/tavlo/guides"
# And the centre's server the staff guide sets up: from where it is installed, a device's account
# puts a file in its own inbox folder through Apache and may not read it back.
server="$work/root/usr/share/tavlo/centre-server.sh"
[ -x "$server" ] || { echo "the package has no centre-server.sh"; exit 1; }
cmp "$server" "$root/scripts/centre-server.sh"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
(
    umask 077
    printf 'staff-%s\n' "$RANDOM$RANDOM" | "$server" setup "$work/centre" --port "$port" >/dev/null
    printf 'device-secret\n' | "$server" add-device "$work/centre" tablet-1
)
"$server" start "$work/centre" >/dev/null
address="http://127.0.0.1:$port/centre/inbox/tablet-1"
echo "a sealed session" >"$work/parcel"
put="$(curl -s -o /dev/null -w '%{http_code}' -u tablet-1:device-secret -T "$work/parcel" \
    "$address/parcel.bin")"
get="$(curl -s -o /dev/null -w '%{http_code}' -u tablet-1:device-secret "$address/parcel.bin")"
"$server" stop "$work/centre"
[ "$put" = 201 ] && [ "$get" = 401 ] && cmp "$work/parcel" "$work/centre/centre/inbox/tablet-1/parcel.bin" ||
    { echo "the packaged centre server: put $put, get $get"; exit 1; }
echo "the packaged centre server takes a device's file and keeps it from being read back"

# Plays the first level, then closes the game from its summary.
play_a_level() {  # home xdg_data_home records_folder
    env -u XDG_DATA_HOME HOME="$1" ${2:+XDG_DATA_HOME="$2"} "$tavlo" >"$work/out" 2>"$work/err" &
    local game=$!
    local window
    window="$(game_window)"
    sleep 1
    play_first_level "$window" "$3"
    kill -TERM "$game"
    wait_at_most 20 "$game" || { echo "the installed game failed:"; cat "$work/err"; exit 1; }
}

mkdir -p "$work/home"
play_a_level "$work/home" "" "$work/home/.local/share/Tavlo/session_logs"
python3 "$root/scripts/check_records.py" "$work/home/.local/share/Tavlo/session_logs" --answers 3
play_a_level "$work/home" "$work/data" "$work/data/Tavlo/session_logs"
python3 "$root/scripts/check_records.py" "$work/data/Tavlo/session_logs" --answers 3
