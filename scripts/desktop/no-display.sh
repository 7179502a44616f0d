#!/usr/bin/env bash
# Started where no display can be reached, the game exits with status 1 within five seconds and
# one line of explanation.
#
# usage: no-display.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
# A session's runtime folder, as a desktop has: without one, libwayland adds lines of its own.
mkdir -m 700 "$work/run"
started=$(date +%s)
status=0
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=":9" XDG_RUNTIME_DIR="$work/run" \
    "$game" >/dev/null 2>"$work/err" || status=$?
elapsed=$(( $(date +%s) - started ))
lines=$(wc -l <"$work/err")
[ "$status" -eq 1 ] && [ "$elapsed" -le 5 ] && [ "$lines" -eq 1 ] || {
    echo "exit status $status after ${elapsed} s with $lines lines:"; cat "$work/err"; exit 1
}
echo "exit status 1 after ${elapsed} s: $(cat "$work/err")"
