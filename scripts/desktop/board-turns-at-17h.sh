#!/usr/bin/env bash
# Today's board, left open across 17:00 with the wall clock faked to 16:59:50, turns to the evening
# by itself: it holds still while the clock's answers stay the same and has changed once 17:00 has
# passed, with nobody touching it. The game's CPU time meanwhile is printed.
#
# usage: board-turns-at-17h.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
open_screen 1920x1080
start_game_at "2028-06-14 16:59:50" TAVLO_RECORDS_DIR="$work/today"
await_window
changes_picture "$window" send_key t
DISPLAY="$display" import -window "$window" "$work/today-before.png"
# A second on purpose: the board must show the same picture a second later, the clock's answers
# being the same.
sleep 1
DISPLAY="$display" import -window "$window" "$work/today-still.png"
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before="$(ticks)"
# On purpose: the faked clock reaches 17:00 about eight seconds later, and the board must wake for
# it by itself; eleven seconds leave it time to.
sleep 11
after="$(ticks)"
DISPLAY="$display" import -window "$window" "$work/today-after.png"
kill -TERM "$pid"
await_game_end "$pid" "on today's board"
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
[ "$(differing "$work/today-before.png" "$work/today-still.png")" = 0 ] ||
    { echo "today's board changed with no change of the clock"; exit 1; }
[ "$(differing "$work/today-before.png" "$work/today-after.png")" != 0 ] ||
    { echo "today's board did not change at 17:00"; exit 1; }
echo "the board changed at 17:00 by itself; the game used $((after - before))/100 s of CPU in 11 s"
