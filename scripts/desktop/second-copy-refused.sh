#!/usr/bin/env bash
# A second copy started on the records folder of one that runs says so in a box of its own and on
# the console, writes nothing and gives status 3; the first goes on alone and its rows are exact.
# The box is kept in build/desktop-screenshots/second-copy.png.
#
# usage: second-copy-refused.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
open_screen 1920x1080
two="$work/two-copies"
start_game TAVLO_RECORDS_DIR="$two"
await_window
env DISPLAY="$display" TAVLO_RECORDS_DIR="$two" XDG_DATA_HOME="$work/data" "$game" \
    >"$work/second-out" 2>"$work/second-err" &
second=$!
scenario_pids+=("$second")
# Its box, the window named Tavlo that is not the game's.
box=""
the_box() {
    box="$(DISPLAY="$display" xdotool search --onlyvisible --name '^Tavlo$' 2>/dev/null |
        grep -vx "$window" | head -n 1 || true)"
    [ -n "$box" ]
}
within_seconds 10 the_box || { echo "the second copy showed no box"; cat "$work/second-err"; exit 1; }
wait_until 10 "text in the second copy's box" drawn "$box"
keep_picture root second-copy
timeout 10 env DISPLAY="$display" xdotool windowactivate --sync "$box" 2>/dev/null ||
    timeout 10 env DISPLAY="$display" xdotool windowfocus --sync "$box"
DISPLAY="$display" xdotool key Return
status=0
wait_at_most 20 "$second" || status=$?
[ "$status" -ne 124 ] || { echo "the second copy did not end"; exit 1; }
[ "$status" -eq 3 ] || { echo "the second copy gave $status"; exit 1; }
grep -q "게임이 이미 열려 있습니다" "$work/second-err" || { cat "$work/second-err"; exit 1; }
[ ! -s "$work/second-out" ] || { echo "the second copy printed: $(cat "$work/second-out")"; exit 1; }
# The first goes on alone: its level's rows, and one session when it closes.
DISPLAY="$display" play_first_level "$window" "$two"
kill -TERM "$pid"
wait_at_most 20 "$pid" || { echo "the first copy failed"; exit 1; }
python3 "$root/scripts/check_records.py" "$two" --answers 3
