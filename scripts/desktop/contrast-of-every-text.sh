#!/usr/bin/env bash
# Every text of every screen at 4.5:1 or more: the screenshot tour (built beside the game) walks
# every screen at both layouts, on a 1920x1080 and a 1160x830 screen, and holds each text it draws
# against the colour behind it; a text under 4.5:1 fails.
#
# usage: contrast-of-every-text.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
tour="$(dirname "$game")/screenshot_tour"
for screen in 1920x1080 1160x830; do
    open_screen "$screen"
    status=0
    DISPLAY="$display" SDL_VIDEODRIVER=x11 "$tour" --check-contrast "$work/tour-$screen" \
        >"$work/tour-out" 2>"$work/tour-err" || status=$?
    [ "$status" -eq 0 ] || { echo "on a $screen screen:"; cat "$work/tour-err"; exit 1; }
    tail -n 1 "$work/tour-out"
done
