#!/usr/bin/env bash
# The records under a storm and under kills, on the game built under AddressSanitizer and
# UndefinedBehaviorSanitizer and played in a real window under Xvfb, on a records folder with two
# players.
#
# The storm: for SECONDS (60 unless given) random keys (Space, Return, Escape, the arrows, digits,
# I, R, T, P, H, L, Page Down, Tab) and random clicks over the window, as fast as xdotool sends
# them, and F2 held for the corner's door every 5 to 15 s; then the window is closed (SIGTERM).
# The game must exit with status 0, with no sanitizer report, and leave logs that all parse, each
# answer's session with exactly one row, no two session rows of one log with one start, and no
# ".part" file. Three storms, each on a records folder of its own.
#
# The kills: SIGKILL at six kinds of moments (the menu, a question just after an answer, a level's
# summary, the carer's corner, a practice, a group round), 21 in all, three or four of each kind,
# on one records folder, each followed by a start that picks nobody and a close. That start must
# give every cut-off session exactly one "stopped" row, counting its answers, and write nothing
# else: what the logs held before it stays byte for byte.
#
# It takes about 4 minutes. Prints the figures at the end; exits 1 if anything failed.
#
# usage: bash scripts/storm.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
source "$root/scripts/lib.sh"
preset=release-clang
configure_preset "$preset" >/dev/null
cmake --build "$root/build/$preset" --target tavlo -j4 >/dev/null
# The scenarios' helpers: screens, the game's start, the waits, and an end to every process
# started here.
source "$root/scripts/desktop/common.sh" "$root/build/$preset/tavlo"
# libspeechd's own leak (no speech-dispatcher answers here) is passed over by its library's name,
# which only the full unwinder finds.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0
export UBSAN_OPTIONS=print_stacktrace=1
faults=0
# Says a fault with what the game wrote to its errors, and counts it.
fault() {  # what
    echo "FAULT: $1"
    sed 's/^/    /' "$work/err" | head -n 40
    faults=$((faults + 1))
}

# A records folder with two players whose games go on after a wrong answer.
write_players() {  # folder
    mkdir -p "$1"
    printf '%s\r\n' "code,name,colour,created_at,last_level,last_played_at,level_rule,fixed_level,recent_levels,wait_for_right" \
        "pstorm001,김영희,#4e89b0,2027-01-01T10:00:00,2,,adjust,0,,0" \
        "pstorm002,박철수,#49ab70,2027-01-01T10:00:00,0,,adjust,0,,0" >"$1/players.csv"
}

# Checks every log under FOLDER: it parses, each answer's started_at has exactly one session row in
# its log, no two session rows share a started_at, each session counts its own answers when it has
# any, and no ".part" file is left. With a BEFORE folder (a copy taken after a kill) it also checks
# that each log starts with what it held then, byte for byte, and that what was added is exactly
# one "stopped" row for each session that had answers and no row. Prints "sessions answers rows
# added" on success; on a fault prints it and gives 1.
check_logs() {  # folder [before]
    python3 - "$@" <<'EOF'
import csv, io, sys
from pathlib import Path
GAME = "kelmi_34_time_orientation"
folder = Path(sys.argv[1])
before = Path(sys.argv[2]) if len(sys.argv) > 2 else None
def table(path):
    data = path.read_bytes() if path.is_file() else b""
    rows = list(csv.DictReader(io.StringIO(data.decode("utf-8"), newline="")))
    for row in rows:
        if None in row or None in row.values():
            raise ValueError(f"{path}: a row of another width: {row}")
    return data, rows
faults, sessions_seen, answers_seen, rows_seen, added = [], 0, 0, 0, 0
parts = sorted(str(p) for p in folder.rglob("*.part"))
if parts:
    faults.append(f"left behind: {parts}")
logs = sorted({p.parent for p in folder.rglob(f"{GAME}_*.csv")})
for log in logs:
    try:
        session_data, sessions = table(log / f"{GAME}_sessions.csv")
        answer_data, answers = table(log / f"{GAME}_answers.csv")
    except (ValueError, UnicodeDecodeError, csv.Error) as error:
        faults.append(f"{log}: {error}")
        continue
    sessions_seen += len(sessions)
    answers_seen += len(answers)
    rows_seen += len(sessions) + len(answers)
    starts = [row["started_at"] for row in sessions]
    doubled = sorted({start for start in starts if starts.count(start) > 1})
    if doubled:
        faults.append(f"{log}: two session rows start at {doubled}")
    for start in sorted({row["started_at"] for row in answers}):
        own = [row for row in answers if row["started_at"] == start]
        held = [row for row in sessions if row["started_at"] == start]
        if len(held) != 1:
            faults.append(f"{log}: {len(own)} answers of {start} have {len(held)} session rows")
            continue
        right = sum(row["correct"] == "1" for row in own)
        counted = (int(held[0]["correct_actions"]), int(held[0]["wrong_actions"]))
        if counted != (right, len(own) - right):
            faults.append(f"{log}: the session of {start} counts {counted}, its answers "
                          f"{right} right of {len(own)}")
    if before is None:
        continue
    old = before / log.relative_to(folder)
    old_sessions, old_session_rows = table(old / f"{GAME}_sessions.csv")
    old_answers, _ = table(old / f"{GAME}_answers.csv")
    # A row the kill cut short is no row yet: the file is kept up to its last line end.
    old_sessions = old_sessions[:old_sessions.rfind(b"\n") + 1]
    if not session_data.startswith(old_sessions) or answer_data != old_answers:
        faults.append(f"{log}: the start after the kill changed what the logs held")
        continue
    closed = {row["started_at"] for row in old_session_rows}
    owed = sorted({row["started_at"] for row in answers} - closed)
    new = sessions[len(old_session_rows):]
    added += len(new)
    if sorted(row["started_at"] for row in new) != owed or any(row["status"] != "stopped" for row in new):
        faults.append(f"{log}: owed {owed}, given {[(r['started_at'], r['status']) for r in new]}")
for line in faults:
    print(line)
print(sessions_seen, answers_seen, rows_seen, added)
sys.exit(1 if faults else 0)
EOF
}

# Whether the game's errors hold a sanitizer's report.
sanitizer_report() {
    grep -Eq 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: ' "$work/err"
}

# Closes the game (SIGTERM, as the window's close is) and checks how it ended; sets $close_time,
# the seconds it took, to the hundredth (looked at every 10 ms; one that hangs is ended after a
# minute).
close_game() {  # what
    local start="${EPOCHREALTIME/./}" status=0 took
    kill -TERM "$pid"
    for _ in $(seq 6000); do
        still_running "$pid" || break
        sleep 0.01
    done
    took="$(((${EPOCHREALTIME/./} - start) / 10000))"
    close_time="$((took / 100)).$(printf %02d $((took % 100)))"
    wait_at_most 1 "$pid" || status=$?
    [ "$status" -eq 0 ] || fault "$1: the game exited with status $status"
    if sanitizer_report; then fault "$1: a sanitizer's report"; fi
}

# One random input as xdotool's words, into $input: a key, or a click at a random place in the
# window ($width x $height). xdotool waits 12 ms after a key and 100 ms after a click unless told
# otherwise; here it waits the least it can.
storm_keys=(space Return Escape Left Right Up Down 0 1 2 3 4 5 6 7 8 9 i r t p h l Next Tab)
random_input() {
    if [ $((RANDOM % 10)) -lt 3 ]; then
        input=(mousemove --window "$window" $((RANDOM % width)) $((RANDOM % height)) click --delay 1 1)
    else
        input=(key --delay 1 "${storm_keys[RANDOM % ${#storm_keys[@]}]}")
    fi
}

# One storm on a records folder of its own; adds its figures to the summary's lines.
storm() {  # number
    local folder="$work/storm-$1" inputs=0 batch deadline door figures status before=$faults
    write_players "$folder"
    start_game TAVLO_RECORDS_DIR="$folder"
    await_window
    focus_window "$window"
    read -r _ _ width height < <(geometry "$window")
    deadline=$((SECONDS + seconds))
    door=$((SECONDS + 5 + RANDOM % 10))
    while [ "$SECONDS" -lt "$deadline" ] && still_running "$pid"; do
        # Twenty inputs in one xdotool: a process for each would send far fewer.
        batch=()
        for _ in $(seq 20); do
            random_input
            batch+=("${input[@]}")
        done
        # Every 5 to 15 s F2 is held, alone, long enough to open the corner's door.
        if [ "$SECONDS" -ge "$door" ]; then
            batch+=(keydown F2 sleep 2.5 keyup F2)
            inputs=$((inputs + 1))
            door=$((SECONDS + 5 + RANDOM % 10))
        fi
        DISPLAY="$display" xdotool "${batch[@]}" 2>/dev/null || true
        inputs=$((inputs + 20))
    done
    if still_running "$pid"; then
        close_game "storm $1"
    else
        close_time=-
        status=0
        wait "$pid" || status=$?
        fault "storm $1: the game ended during the storm with status $status"
    fi
    figures="$(check_logs "$folder")" || fault "storm $1: the logs: $figures"
    read -r sessions answers _ < <(tail -n 1 <<<"$figures")
    storms+=("storm $1: $seconds s, $inputs inputs, $sessions sessions, $answers answers, $((faults - before)) faults, close in $close_time s")
}

# The moments of the kills: each drives the game, started on $people and showing the picker, to
# its moment; TILE is the player's tile, 0 or 1.
pick() {  # tile
    if [ "$1" -eq 1 ]; then key Right; fi
    key Return
}
on_menu() { pick "$1"; }
after_answer() {
    pick "$1"
    key space
    give_answer "$people" $(($(answered "$people") + 1)) type_key Return
}
on_summary() {
    local before
    pick "$1"
    key space
    before="$(answered "$people")"
    for answer in 1 2 3; do give_answer "$people" $((before + answer)) type_key Return; done
    await_toast_gone "$window"
}
in_corner() {
    local before
    before="$(fingerprint "$window")"
    DISPLAY="$display" xdotool keydown F2 sleep 2.5 keyup F2
    wait_until 10 "carer's corner after F2 held" shows_other_than "$window" "$before"
}
in_practice() {
    pick "$1"
    key p
    give_answer "$people" $(($(answered "$people") + 1)) type_key Return
}
# "함께 하기" with both players present; the first question goes to the first tile's player or,
# for tile 1, to the second's, and is answered with 1.
in_group() {
    local press
    key g
    for press in Tab Tab Tab Tab Return Tab Return Tab Tab Return Next; do key "$press"; done
    for _ in $(seq $(($1 + 1))); do key Tab; done
    key Return
    key Next
    give_answer "$people" $(($(answered "$people") + 1)) type_key 1
}

# Kills the game at MOMENT, starts it once more without picking anybody, closes it and checks what
# that start wrote.
kill_at() {  # moment tile
    local figures
    start_game TAVLO_RECORDS_DIR="$people"
    await_window
    focus_window "$window"
    "$1" "$2"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    if sanitizer_report; then fault "before a kill $1: a sanitizer's report"; fi
    rm -rf "$work/before"
    cp -a "$people" "$work/before"
    start_game TAVLO_RECORDS_DIR="$people"
    await_window
    close_game "the start after a kill $1"
    if figures="$(check_logs "$people" "$work/before")"; then
        read -r _ _ rows added < <(tail -n 1 <<<"$figures")
        rows_checked=$((rows_checked + rows))
        cut=$((cut + added))
    else
        fault "a kill $1: $figures"
    fi
    kills=$((kills + 1))
}

open_screen 1440x900
storms=()
for number in 1 2 3; do storm "$number"; done
people="$work/kills"
write_players "$people"
kills=0 cut=0 rows_checked=0
# Each moment and how many kills it gets: 21 in all.
for moment in on_menu:3 after_answer:4 on_summary:4 in_corner:3 in_practice:4 in_group:3; do
    for index in $(seq "${moment#*:}"); do kill_at "${moment%:*}" $((index % 2)); done
done
printf '%s\n' "${storms[@]}"
echo "kills: $kills at six moments, $cut cut-off sessions given their row, $rows_checked rows checked"
echo "faults: $faults"
[ "$faults" -eq 0 ]
