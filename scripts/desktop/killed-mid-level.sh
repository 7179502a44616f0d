#!/usr/bin/env bash
# Killed (SIGKILL) in the middle of a level and then started twice, the game leaves one "stopped"
# session row for the killed session, counting its answers.
#
# usage: killed-mid-level.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
open_screen 1920x1080
killed="$work/killed"
start_game TAVLO_RECORDS_DIR="$killed"
await_window
changes_picture "$window" send_key space
give_answer "$killed" 1 send_key Return
give_answer "$killed" 2 send_key Return
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
for start in 1 2; do
    start_game TAVLO_RECORDS_DIR="$killed"
    await_window
    kill -TERM "$pid"
    wait_at_most 20 "$pid" || { echo "the game failed after a kill (start $start)"; exit 1; }
done
python3 "$root/scripts/check_records.py" "$killed" --answers 2
