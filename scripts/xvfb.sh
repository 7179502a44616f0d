# Sourced by the scripts that run the game on a virtual screen. start_xvfb WIDTHxHEIGHT starts Xvfb
# on a display number nobody uses, waits until it answers and prints the display and the server's
# process id, e.g. ":142 12345".
start_xvfb() {
    local number
    for number in $(seq 100 199 | shuf); do
        [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
    done
    Xvfb ":$number" -screen 0 "${1}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    local server=$!
    for _ in $(seq 50); do
        DISPLAY=":$number" xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    echo ":$number $server"
}
