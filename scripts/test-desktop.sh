#!/usr/bin/env bash
# Runs the built desktop game as a player would, in scenarios: each script of scripts/desktop/
# (but common.sh, the set-up they share) checks one behaviour on virtual screens of its own, with
# its own temporary folder and processes, and can be run alone with the game's path. Two run at a
# time, each bounded to three minutes: one that fails or hangs fails by itself and the others
# still run. Each scenario's output is printed when it ends, with a line saying whether it passed
# and how long it took; the run exits 1 naming those that failed.
#
# The scenarios: a level played by keys across 17:00 with a faked clock, then a hang-up
# (answers-across-17h); today's board turning to the evening by itself (board-turns-at-17h); the
# question and its options read aloud in Korean through a real speech-dispatcher
# (reads-aloud-in-korean); the window on 1024x768 and 800x600 screens with openbox, a level by
# mouse, F11 and --fullscreen (fits-small-screens); a kill mid-level and two starts after it
# (killed-mid-level); a second copy on the same records refused (second-copy-refused); two players
# added in the carer's corner by typing Hangul (players-typed-in-hangul); the practice of a missed
# year (practice-of-missed-year); a group round at 1920x1080 full screen by a clicker's keys with
# speech-dispatcher stopping halfway (group-round-by-clicker); the staff view's report and tables
# from the command line (staff-report-from-command-line); no display (no-display); and every text
# of every screen at 4.5:1 or more (contrast-of-every-text).
#
# usage: test-desktop.sh PATH_TO_TAVLO [SCENARIO...]   (the scenarios' names; all of them if none)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$(realpath "$1")"
shift
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for script in "$root"/scripts/desktop/*.sh; do
        name="$(basename "$script" .sh)"
        [ "$name" = common ] || names+=("$name")
    done
fi
# Each scenario takes seconds (the longest about half a minute); three minutes is far beyond
# that, and twelve ended by it two at a time still end within the stage's twenty.
bound=180
side_by_side=2
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

declare -A running=() began=()
passed=()
failed=()
# Starts scenario NAME in the background under its bound. timeout gives it a process group of its
# own and ends that whole group if the bound passes; the scenario then ends what it started.
start() {  # name
    timeout --kill-after=30 "$bound" bash "$root/scripts/desktop/$1.sh" "$game" \
        </dev/null >"$logs/$1.log" 2>&1 &
    running[$!]="$1"
    began[$1]=$SECONDS
}
# Prints what the scenario run by PID printed and whether it passed, given its exit status.
report() {  # pid status
    local name="${running[$1]}"
    unset "running[$1]"
    sed 's/^/    /' "$logs/$name.log"
    local took=$((SECONDS - began[$name]))
    if [ "$2" -eq 0 ]; then
        passed+=("$name")
        echo "passed: $name ($took s)"
    else
        failed+=("$name")
        if [ "$2" -eq 124 ] || [ "$2" -eq 137 ]; then
            echo "failed: $name, not finished within $bound s"
        else
            echo "failed: $name ($took s, status $2)"
        fi
    fi
}
# Waits for one of the running scenarios to end and reports it.
report_next() {
    local ended status=0
    wait -n -p ended "${!running[@]}" || status=$?
    report "$ended" "$status"
}
# Ended from outside (the bound scripts/test.sh puts on the stage), the scenarios that run are
# ended too, each ending what it started, and named.
stop_all() {
    local pid
    for pid in "${!running[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "${!running[@]}"; do
        wait "$pid" 2>/dev/null || true
        echo "failed: ${running[$pid]}, stopped from outside"
    done
    exit 1
}
trap stop_all TERM INT

started_at=$SECONDS
for name in "${names[@]}"; do
    while [ ${#running[@]} -ge "$side_by_side" ]; do report_next; done
    start "$name"
done
while [ ${#running[@]} -gt 0 ]; do report_next; done

echo "${#passed[@]} of ${#names[@]} desktop scenarios passed in $((SECONDS - started_at)) s"
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
