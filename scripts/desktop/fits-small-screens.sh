#!/usr/bin/env bash
# On 1024x768 and 800x600 screens, each with a window manager (openbox): the window and its frame
# lie inside the screen, a level is played by mouse presses on the buttons where the scaled frame
# shows them, and F11 and --fullscreen fill the screen.
#
# usage: fits-small-screens.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"

small_screen() {  # width height
    open_screen "${1}x${2}"
    start_window_manager
    # Starts the game on this screen, once framed by the window manager reads where its window
    # lies, and sets $player and $small_window.
    local player small_window
    launch() {
        start_game TAVLO_RECORDS_DIR="$work/small-$1" -- "${@:3}"
        player=$pid
        await_window
        small_window=$window
        wait_until 10 "frame of the window manager" framed "$small_window"
        read -r x y w h < <(geometry "$small_window")
    }
    launch "$1" "$2"
    # The frame of the window manager adds a border of a pixel or two around the client area.
    if [ "$x" -lt 1 ] || [ "$y" -lt 1 ] || [ $((x + w)) -gt $(($1 - 1)) ] || [ $((y + h)) -gt $(($2 - 1)) ]; then
        echo "the window ($w x $h at $x, $y) is not inside the $1 x $2 screen"; exit 1
    fi
    # The first answer button of the 1100 x 740 layout, centred at (289, 540), where the scaled
    # frame shows it.
    read -r bx by < <(awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" 'BEGIN {
        s = (w / 1100 < h / 740) ? w / 1100 : h / 740
        ox = x + (w - 1100 * s) / 2; oy = y + (h - 740 * s) / 2
        printf "%d %d\n", ox + 289 * s, oy + 540 * s }')
    click() { DISPLAY="$display" xdotool mousemove "$1" "$2" click 1; }
    # The menu, below its records button: starts.
    changes_picture "$small_window" click "$((x + w / 2))" "$((y + h - 20))"
    # Three answers by mouse, each pressed again until its row is written.
    for answer in 1 2 3; do give_answer "$work/small-$1" "$answer" click "$bx" "$by"; done
    keep_picture root "small-screen-${1}x${2}"
    DISPLAY="$display" xdotool key --window "$small_window" F11
    within_seconds 10 has_geometry "$small_window" "0 0 $1 $2" || true
    read -r x y w h < <(geometry "$small_window")
    [ "$x $y $w $h" = "0 0 $1 $2" ] || { echo "F11 gave $w x $h at $x, $y"; exit 1; }
    kill -TERM "$player"
    await_game_end "$player" "on $1 x $2"
    python3 "$root/scripts/check_records.py" "$work/small-$1" --answers 3

    launch "$1" "$2" --fullscreen
    within_seconds 10 has_geometry "$small_window" "0 0 $1 $2" || true
    read -r x y w h < <(geometry "$small_window")
    [ "$x $y $w $h" = "0 0 $1 $2" ] || { echo "--fullscreen gave $w x $h at $x, $y"; exit 1; }
    kill -TERM "$player"
    wait_at_most 20 "$player" || true
    echo "$1 x $2: the window fits, a level is played by mouse, F11 and --fullscreen fill the screen"
}

small_screen 1024 768
small_screen 800 600
