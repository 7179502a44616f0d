# shellcheck shell=bash
# What the desktop scenarios share; sourced by each scripts/desktop/NAME.sh, run as
#   bash scripts/desktop/NAME.sh PATH_TO_TAVLO
# It takes the game's path from the command line and gives the scenario a temporary folder of its
# own ($work) and helpers to start virtual screens, a window manager, the game and a
# speech-dispatcher. Every process started through them is ended by its process id when the
# scenario ends, however it ends, and the folder is removed. The waits poll for what they wait for
# (a window, a frame, a change of the picture, a file) and fail the scenario, saying what did not
# come, once their bound has passed.

set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/scripts/lib.sh"
if [ $# -lt 1 ]; then
    echo "usage: bash $0 PATH_TO_TAVLO" >&2
    exit 2
fi
game="$(realpath "$1")"
work="$(mktemp -d)"
# The process ids of what the scenario started, ended last first.
scenario_pids=()
# The folder of the scenario's speech-dispatcher (tests/speech_server.sh), while one runs.
speech=""

# Ends what the scenario started, whatever fails on the way.
end_scenario() {
    local index
    set +e
    stop_speech
    for ((index = ${#scenario_pids[@]} - 1; index >= 0; index--)); do
        end_process "${scenario_pids[index]}"
    done
    rm -rf "$work"
}
trap end_scenario EXIT
# Ended from outside (the bound of test-desktop.sh), the scenario still ends what it started.
trap 'exit 143' TERM INT HUP

# No game here starts the machine's own speech-dispatcher: those that read aloud are given one of
# the scenario's own, and the others an address where none answers.
export SPEECHD_ADDRESS="unix_socket:$work/no-speech.sock"

# Ends process PID if it is still a child of the scenario's (one reaped already may have given its
# number to somebody else's): SIGTERM, then SIGKILL after ten seconds.
end_process() {  # pid
    local parent
    parent="$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f2)" || true
    [ "$parent" = $$ ] && still_running "$1" || return 0
    kill -TERM "$1" 2>/dev/null || true
    for _ in $(seq 100); do
        still_running "$1" || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Runs COMMAND every tenth of a second until it succeeds, for at most SECONDS; gives 1 if it never
# did.
within_seconds() {  # seconds command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
# The same, and once the SECONDS have passed the scenario fails with a line saying that WHAT did not
# come.
wait_until() {  # seconds what command...
    within_seconds "$1" "${@:3}" || { echo "no $2 within $1 s"; exit 1; }
}

# Starts a virtual screen of WIDTHxHEIGHT on a display number nobody uses and sets $display. Two
# scenarios side by side may pick the same free number at once: the X server's lock file then
# names the other's server, and another number is tried.
open_screen() {  # WIDTHxHEIGHT
    local number server holder
    for _ in $(seq 20); do
        number="$(free_display_number)"
        Xvfb ":$number" -screen 0 "${1}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
        server=$!
        within_seconds 10 screen_settled "$number" "$server" || true
        holder="$(tr -d ' ' <"/tmp/.X$number-lock" 2>/dev/null || true)"
        if [ "$holder" = "$server" ] && screen_settled "$number" "$server" && still_running "$server"; then
            scenario_pids+=("$server")
            display=":$number"
            return 0
        fi
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    done
    echo "no virtual screen of $1 could be started"
    exit 1
}
# Whether the X server SERVER on display NUMBER answers, or has ended.
screen_settled() {  # number server
    ! still_running "$2" || DISPLAY=":$1" xdpyinfo >/dev/null 2>&1
}

# Starts openbox on $display and waits until it manages the screen (it names itself on the root
# window, as every window manager of the freedesktop.org conventions does).
start_window_manager() {
    DISPLAY="$display" openbox >/dev/null 2>&1 &
    scenario_pids+=("$!")
    wait_until 10 "window manager on $display" window_manager_running
}
window_manager_running() {
    DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts the game on $display with the environment given (NAME=VALUE words) and the options after
# "--", its output in $work/out and $work/err, and sets $pid. Its data folder is the scenario's.
start_game() {  # [NAME=VALUE...] [-- option...]
    local variables=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        variables+=("$1")
        shift
    done
    [ $# -eq 0 ] || shift
    env DISPLAY="$display" XDG_DATA_HOME="$work/data" "${variables[@]}" "$game" "$@" \
        >"$work/out" 2>"$work/err" &
    pid=$!
    scenario_pids+=("$pid")
}

# Starts the game as start_game does with its wall clock faked to start at MOMENT ("2028-06-14
# 16:59:52", in UTC) and run on; the monotonic clock that paces its frames stays real.
start_game_at() {  # moment [NAME=VALUE...] [-- option...]
    local moment=$1 libfaketime
    shift
    libfaketime="$(dpkg -L libfaketime | grep '/libfaketime.so.1$')"
    start_game TZ=UTC LD_PRELOAD="$libfaketime" FAKETIME="@$moment" FAKETIME_DONT_FAKE_MONOTONIC=1 "$@"
}

# Waits for the game's window on $display and its first frame, and sets $window.
await_window() {
    window="$(DISPLAY="$display" game_window)"
    if [ -z "$window" ]; then
        echo "the game showed no window within a minute:"
        cat "$work/err"
        exit 1
    fi
    wait_until 10 "first frame in the game's window" drawn "$window"
}

# Waits at most 20 s for the game PID to end. One that failed, or hung, fails the scenario with the
# line "the game failed WHEN:" (or "the game failed:") and what the game wrote to its errors.
await_game_end() {  # pid [when]
    wait_at_most 20 "$1" || { echo "the game failed${2:+ $2}:"; cat "$work/err"; exit 1; }
}

# Whether WINDOW shows more than one colour: an X window the game has not yet drawn is one colour.
drawn() {  # window
    local colours
    colours="$(DISPLAY="$display" import -silent -window "$1" -format %k info: 2>/dev/null)" || return 1
    [ "${colours:-0}" -gt 1 ]
}

# A short checksum of what WINDOW shows now, to tell one picture from another.
fingerprint() {  # window
    DISPLAY="$display" import -silent -window "$1" rgb:- 2>/dev/null | cksum || true
}
shows_other_than() {  # window fingerprint
    [ "$(fingerprint "$1")" != "$2" ]
}
# Runs COMMAND (a key, a click) and waits until WINDOW's picture changes, at most ten seconds: the
# game draws a frame only when something changed, so the next step meets the screen it expects.
changes_picture() {  # window command...
    local before
    before="$(fingerprint "$1")"
    "${@:2}"
    wait_until 10 "change in the window after \"${*:2}\"" shows_other_than "$1" "$before"
}

# Waits until WINDOW's picture has held still for a fifth of a second (at most about five seconds)
# and prints its fingerprint.
settled_picture() {  # window
    local previous="" current
    for _ in $(seq 30); do
        current="$(fingerprint "$1")"
        [ "$current" != "$previous" ] || break
        previous="$current"
        sleep 0.15
    done
    echo "$current"
}
# Waits for the toast that an answer raises to go. It stands still for its 72 frames (longer in
# seconds on a busy machine) and the next screen is drawn when it goes: the question, or the
# level's summary, which takes no key while the toast stands. Had the toast gone before it was
# looked at, the wait ends at its bound and the scenario goes on.
await_toast_gone() {  # window
    local toast
    toast="$(settled_picture "$1")"
    within_seconds 10 shows_other_than "$1" "$toast" || true
}

# A key sent to the game's window ($window), as X events from xdotool.
send_key() {  # key
    DISPLAY="$display" xdotool key --window "$window" "$1"
}
# A key typed through the X server's test extension, to whichever window has the keyboard, as a
# keyboard's key is.
type_key() {  # key
    DISPLAY="$display" xdotool key "$1"
}

# A key typed (type_key), and the screen it leads to: waits until the game's window shows another
# picture.
key() {  # key
    changes_picture "$window" type_key "$1"
}

# Saves what WINDOW (or root, the whole screen) shows in build/desktop-screenshots/NAME.png, for
# a look at what the scenario saw.
keep_picture() {  # window name
    mkdir -p "$root/build/desktop-screenshots"
    DISPLAY="$display" import -window "$1" "$root/build/desktop-screenshots/$2.png"
}

# Gives WINDOW the keyboard, waiting at most ten seconds for the X server to say so.
focus_window() {  # window
    timeout 10 env DISPLAY="$display" xdotool windowfocus --sync "$1" ||
        { echo "the game's window never took the focus"; exit 1; }
}

# The client area's geometry of a window: X Y WIDTH HEIGHT.
geometry() {  # window
    DISPLAY="$display" xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# Whether WINDOW's geometry is "X Y WIDTH HEIGHT".
has_geometry() {  # window "x y width height"
    [ "$(geometry "$1")" = "$2" ]
}
# Whether the window manager has put its frame around WINDOW (it says how wide, on the window).
framed() {  # window
    DISPLAY="$display" xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =
}

# Whether FILE has kept one size for the last SECONDS, asked again and again (a file written in
# bursts has stopped growing). The size and its time are kept between calls.
file_still() {  # file seconds
    local size now="${EPOCHREALTIME//[!0-9]/}"
    size="$(stat -c %s "$1" 2>/dev/null || echo 0)"
    if [ "$size" != "${file_still_size:-}" ]; then
        file_still_size="$size"
        file_still_since="$now"
        return 1
    fi
    [ $((now - file_still_since)) -ge $(($2 * 1000000)) ]
}

# A speech-dispatcher of the scenario's own in FOLDER (tests/speech_server.sh), whose sound goes
# into FOLDER/spoken.raw; $speech is the folder, $socket its socket and $speechd its process.
start_speech() {  # folder
    speech="$1"
    bash "$root/tests/speech_server.sh" start "$speech" --spoken
    socket="$speech/speechd.sock"
    speechd="$(cat "$speech/server.pid")"
}
stop_speech() {
    if [ -n "$speech" ]; then
        bash "$root/tests/speech_server.sh" stop "$speech"
        speech=""
    fi
}
