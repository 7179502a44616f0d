# The steps the project's scripts share; sourced, not run: installing Debian packages, configuring
# a build from CMakePresets.json, starting a virtual screen, and playing the first level as a
# player would.

tavlo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_prefix=(sudo)
fi

# Installs the named Debian packages that are missing.
install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}" >&2
        "${sudo_prefix[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y -qq \
            --no-install-recommends "${missing[@]}" >&2
    fi
}

# Configures build/PRESET from the preset of that name in CMakePresets.json; more cache settings
# may follow.
configure_preset() {  # preset [-DNAME=VALUE...]
    cmake -S "$tavlo_root" --preset "$@"
}

# The cache settings for Debian's hardening flags, as the package is built with them. The optimised
# GCC build of the tests takes them too, so the package's build finds every object already in the
# compiler cache instead of compiling the program a second time. Without -g: the package's program
# is stripped, and debug information would only slow every optimised compile.
debian_flags() {
    # The flags name the folder they are made in (-ffile-prefix-map): always the checkout's root.
    (cd "$tavlo_root" && DEB_BUILD_MAINT_OPTIONS="hardening=+all" bash -c '
        flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
        echo "-DCMAKE_CXX_FLAGS=${flags/-g /}"
        echo "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"')
}

# Prints a display number from 100 to 199 that no X server holds now (neither its socket nor its
# lock file is there), picked at random so that runs side by side seldom pick the same.
free_display_number() {
    local number
    for number in $(seq 100 199 | shuf); do
        [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
    done
    echo "$number"
}

# Starts Xvfb WIDTHxHEIGHT on a display number nobody uses, waits until it answers and prints the
# display and the server's process id, e.g. ":142 12345".
start_xvfb() {
    local number
    number="$(free_display_number)"
    Xvfb ":$number" -screen 0 "${1}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    local server=$!
    await_service 60 "$server" "the virtual screen :$number" env DISPLAY=":$number" xdpyinfo || {
        stop_unanswered "$server"
        return 1
    }
    echo ":$number $server"
}

# Waits up to SECONDS for a server just started as PID to answer, by running the check command
# until it succeeds. A loaded machine can take far longer than usual, so the bound is generous; a
# server that ended, or that never answered, fails with a line naming it instead of leaving the
# next step to fail on a connection refused.
await_service() {  # seconds pid what command...
    local tries=$(($1 * 10))
    while ! "${@:4}" >/dev/null 2>&1; do
        if ! still_running "$2"; then
            echo "$3 ended before it answered" >&2
            return 1
        fi
        tries=$((tries - 1))
        if [ "$tries" -le 0 ]; then
            echo "$3 did not answer within $1 s" >&2
            return 1
        fi
        sleep 0.1
    done
}

# Ends a server that never answered: its caller gets no process id to end it by.
stop_unanswered() {  # pid
    kill "$1" 2>/dev/null || true
}

# Whether a web server answers URL.
answers_url() {  # url
    python3 -c "import sys, urllib.request; urllib.request.urlopen(sys.argv[1])" "$1"
}

# Serves a folder as a static web host on 127.0.0.1:PORT in the background (Python's server), waits
# until it answers and prints the server's process id.
serve_folder() {  # folder port
    python3 -m http.server "$2" --bind 127.0.0.1 --directory "$1" >/dev/null 2>&1 &
    local server=$!
    await_service 60 "$server" "the web server on port $2" answers_url "http://127.0.0.1:$2/" || {
        stop_unanswered "$server"
        return 1
    }
    echo "$server"
}

# The Korean guides' pages a build carries in folder, and every picture they show beside them.
check_guides() {  # folder
    local page picture
    for page in "$1/사용-안내.html" "$1/기관-안내.html"; do
        [ -s "$page" ] || { echo "no guide $page" >&2; return 1; }
        for picture in $(grep -o 'src="[^"]*"' "$page" | sed 's/^src="//; s/"$//'); do
            [ -s "$1/$picture" ] || { echo "$page shows $picture, which is missing" >&2; return 1; }
        done
    done
}

# Whether process PID still runs: one that has ended stays a zombie ("Z") until its parent waits
# for it.
still_running() {  # pid
    local state
    state="$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)"
    [ -n "$state" ] && [ "$state" != Z ]
}

# Waits up to SECONDS for the child PID to end and gives its exit status. One still running then
# has its threads' stacks printed (where gdb is), is killed, and the wait gives 124: a game that
# hangs fails its check instead of holding the whole run.
wait_at_most() {  # seconds pid
    local tries=$(($1 * 10))
    while [ "$tries" -gt 0 ] && still_running "$2"; do
        sleep 0.1
        tries=$((tries - 1))
    done
    if still_running "$2"; then
        echo "process $2 did not end within $1 s; where its threads were:" >&2
        if command -v gdb >/dev/null; then
            gdb -p "$2" -batch -ex "thread apply all bt" 2>/dev/null | grep -E '^(#|Thread)' |
                cut -c1-160 | head -n 60 >&2 || true
        fi
        kill -KILL "$2" 2>/dev/null || true
        wait "$2" 2>/dev/null || true
        return 124
    fi
    wait "$2"
}

# The id of the game's visible window on $DISPLAY, once it is there (at most a minute).
game_window() {
    timeout 60 xdotool search --sync --onlyvisible --name '^Tavlo$' | head -n 1
}

# The answer rows written so far in a records folder, its players' folders included.
answered() {
    local file rows=0
    while IFS= read -r -d '' file; do rows=$((rows + $(wc -l <"$file") - 1)); done < <(
        find "$1" -name kelmi_34_time_orientation_answers.csv -print0 2>/dev/null)
    echo "$rows"
}
# Gives answer N: runs the command that answers, and runs it again until the Nth row is written. A
# press while the last answer's toast still stands is ignored, and the toast lasts a number of
# frames, longer on a busy machine, so the test waits on the game rather than on a guess of its pace.
give_answer() {  # records_folder n command...
    local folder="$1" n="$2" tries
    shift 2
    for tries in $(seq 10); do
        "$@"
        for _ in $(seq 15); do [ "$(answered "$folder")" -ge "$n" ] && return 0; sleep 0.1; done
    done
    echo "answer $n was not taken"
    exit 1
}
# Plays the first level in the game's window on $DISPLAY: starts it from the menu, then answers
# its three questions with Enter on whatever is focused, and waits for the level's summary. The keys
# go through the X server's test extension to the focused window, as a keyboard's would: Wine takes
# no keys sent to a window.
play_first_level() {  # window records_folder
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    local before answer
    before="$(answered "$2")"
    xdotool key space
    sleep 0.5
    for answer in 1 2 3; do give_answer "$2" $((before + answer)) xdotool key Return; done
    sleep 1.6
}
