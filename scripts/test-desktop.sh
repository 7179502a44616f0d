#!/usr/bin/env bash
# Runs the built desktop game as a player would, under Xvfb: with the clock faked to 16:59:52 it is
# played by key presses across 17:00 and then sent a hang-up mid-level; the answer rows must each
# hold the truth of the moment their question was shown, be right exactly when the choice was that
# answer or the truth at the press, and the session must end "stopped" with exit status 0. On
# 1024x768 and 800x600 screens (with a window manager, openbox) the window and its frame must lie
# inside the screen and a level be played by mouse presses on the buttons where they appear; F11 and
# --fullscreen must fill the screen. Killed in the middle of a level and started twice, it must
# leave one "stopped" row for that session, counting its answers. A second copy started on the
# records of one that runs must say so in a box and on the console, write nothing and give status 3. Two players added in the carer's
# corner by typing their Hangul names must each get their own rows and go on where they stopped
# after a restart. Today's board, left open across 17:00, must turn to the evening by itself. The
# staff view's PDF report and tables, made from the command line, must hold the players' figures
# as text and open in a spreadsheet with their Hangul. The L key must read the question and its
# options aloud in Korean through a real speech-dispatcher. A player who often missed the year
# practises it with its aid. At 1920x1080 full screen a ten-question group round led by Page Down,
# Tab, Return and 1 alone, two people present with a turn each, must be read aloud, go on when
# speech-dispatcher stops answering halfway, and land each turn in that person's rows and both in
# the attendance list. Every game started must end within 20 seconds of being told to.
# Started where no display can be reached, it must exit with status 1 and one line of explanation.
#
# usage: test-desktop.sh PATH_TO_TAVLO
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$(realpath "$1")"
work="$(mktemp -d)"
source "$root/scripts/lib.sh"
read -r display xvfb < <(start_xvfb 1920x1080)
trap 'kill "$xvfb" 2>/dev/null || true; stop_speech; rm -rf "$work"' EXIT
# No game here starts the machine's own speech-dispatcher: those that read aloud are given one of
# the test's own, and the others an address where none answers.
export SPEECHD_ADDRESS="unix_socket:$work/no-speech.sock"
# A speech-dispatcher of the test's own in FOLDER (tests/speech_server.sh), whose sound goes into
# FOLDER/spoken.raw; $speech is the folder, $socket its socket and $speechd its process.
speech=""
start_speech() {  # folder
    speech="$1"
    bash "$root/tests/speech_server.sh" start "$speech" --spoken
    socket="$speech/speechd.sock"
    speechd="$(cat "$speech/server.pid")"
}
stop_speech() {
    if [ -n "$speech" ]; then
        bash "$root/tests/speech_server.sh" stop "$speech"
    fi
}

echo "-- a level played across 17:00, then a hang-up"
# The wall clock starts at 16:59:52 and runs on; the monotonic clock that paces frames is real.
libfaketime="$(dpkg -L libfaketime | grep '/libfaketime.so.1$')"
DISPLAY="$display" TZ=UTC LD_PRELOAD="$libfaketime" FAKETIME="@2028-06-14 16:59:52" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 TAVLO_RECORDS_DIR="$work/records" XDG_DATA_HOME="$work/data" \
    "$game" >"$work/out" 2>"$work/err" &
pid=$!
window="$(DISPLAY="$display" game_window)"
press() {
    DISPLAY="$display" xdotool key --window "$window" "$1"
    sleep "${2:-0.4}"
}
# Gives the game's window the keyboard, waiting at most ten seconds for the X server to say so.
focus_window() {
    timeout 10 env DISPLAY="$display" xdotool windowfocus --sync "$window" ||
        { echo "the game's window never took the focus"; exit 1; }
}
sleep 1
# libcurl and the libraries beneath it load with the first request to a centre, not at start.
if grep -q libcurl "/proc/$pid/maps"; then
    echo "libcurl was loaded at start, with no centre joined"
    exit 1
fi
press space
# Fifteen answers about two seconds apart, moving the focus between them so that some are wrong.
answer_by_keys() {  # n
    for _ in $(seq $(($1 % 3))); do press Right 0.1; done
    press Return 0.1
}
for answer in $(seq 15); do
    give_answer "$work/records" "$answer" answer_by_keys "$answer"
    sleep 1.5
    # The first seven levels ask three questions; after each, on from its summary.
    if [ $((answer % 3)) -eq 0 ]; then press space; fi
done
kill -HUP "$pid"
status=0
wait_at_most 20 "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status after a hang-up"; cat "$work/err"; exit 1; }
python3 "$root/scripts/check_records.py" "$work/records" --answers 15

python3 - "$work/records" <<'EOF'
import csv, datetime, sys
from pathlib import Path

records = Path(sys.argv[1])
WEEKDAYS = ["월요일", "화요일", "수요일", "목요일", "금요일", "토요일", "일요일"]
SEASONS = {12: "겨울", 1: "겨울", 2: "겨울", 3: "봄", 4: "봄", 5: "봄", 6: "여름", 7: "여름",
           8: "여름", 9: "가을", 10: "가을", 11: "가을"}

def truth(kind, moment):
    hour = moment.hour
    part = "아침" if 5 <= hour < 11 else "낮" if hour < 17 and hour >= 11 else \
        "저녁" if 17 <= hour < 21 else "밤"
    return {
        "weekday": WEEKDAYS[moment.weekday()], "season": SEASONS[moment.month], "day_part": part,
        "month": f"{moment.month}월", "year": f"{moment.year}년", "day": f"{moment.day}일",
        "tomorrow": WEEKDAYS[(moment.weekday() + 1) % 7],
    }[kind]

def rows(name):
    with open(records / name, newline="", encoding="utf-8") as file:
        return list(csv.DictReader(file))

answers = rows("kelmi_34_time_orientation_answers.csv")
crossed = wrong = 0
for row in answers:
    pressed = datetime.datetime.fromisoformat(row["answered_at"])
    # The stamp is floored to the second: the press lies within that second, where every answer
    # stays the same (the boundaries fall on whole seconds); the showing lies response_ms before.
    within = [pressed, pressed + datetime.timedelta(milliseconds=999)]
    shown = [moment - datetime.timedelta(milliseconds=int(row["response_ms"])) for moment in within]
    kind, answer, chosen = row["kind"], row["answer"], row["chosen"]
    assert answer in {truth(kind, moment) for moment in shown}, row
    right = chosen == answer or chosen == truth(kind, pressed)
    assert row["correct"] == ("1" if right else "0"), row
    crossed += pressed.hour == 17
    wrong += row["correct"] == "0"
assert crossed > 0 and crossed < len(answers), "the answers lie on both sides of 17:00"
assert wrong > 0, "some answers were wrong"
print(f"{len(answers)} answers, {crossed} after 17:00, {wrong} wrong: each judged by its moments")
EOF

# The client area's geometry of a window: X Y WIDTH HEIGHT.
geometry() {  # display window
    DISPLAY="$1" xwininfo -id "$2" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

small_screen() {  # width height
    local screen_display screen_server
    read -r screen_display screen_server < <(start_xvfb "${1}x${2}")
    DISPLAY="$screen_display" openbox >/dev/null 2>&1 &
    local manager=$!
    sleep 1
    # Starts the game on this screen and reads where its window lies.
    local player small_window
    launch() {
        DISPLAY="$screen_display" TAVLO_RECORDS_DIR="$work/small-$1" XDG_DATA_HOME="$work/data" \
            "$game" "${@:3}" >/dev/null 2>"$work/err" &
        player=$!
        small_window="$(DISPLAY="$screen_display" game_window)"
        sleep 1.5
        read -r x y w h < <(geometry "$screen_display" "$small_window")
    }
    launch "$1" "$2"
    # The frame of the window manager adds a border of a pixel or two around the client area.
    if [ "$x" -lt 1 ] || [ "$y" -lt 1 ] || [ $((x + w)) -gt $(($1 - 1)) ] || [ $((y + h)) -gt $(($2 - 1)) ]; then
        echo "the window ($w x $h at $x, $y) is not inside the $1 x $2 screen"; exit 1
    fi
    # The first answer button of the 1100 x 740 layout, centred at (289, 496), where the scaled
    # frame shows it.
    read -r bx by < <(awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" 'BEGIN {
        s = (w / 1100 < h / 740) ? w / 1100 : h / 740
        ox = x + (w - 1100 * s) / 2; oy = y + (h - 740 * s) / 2
        printf "%d %d\n", ox + 289 * s, oy + 496 * s }')
    click() { DISPLAY="$screen_display" xdotool mousemove "$1" "$2" click 1; sleep "$3"; }
    click "$((x + w / 2))" "$((y + h - 20))" 1  # the menu, below its records button: starts
    # Three answers by mouse, each pressed again until its row is written.
    for answer in 1 2 3; do give_answer "$work/small-$1" "$answer" click "$bx" "$by" 0.1; done
    sleep 1.6
    DISPLAY="$screen_display" import -window root "$work/small-$1.png"
    DISPLAY="$screen_display" xdotool key --window "$small_window" F11
    sleep 1
    read -r x y w h < <(geometry "$screen_display" "$small_window")
    [ "$x $y $w $h" = "0 0 $1 $2" ] || { echo "F11 gave $w x $h at $x, $y"; exit 1; }
    kill -TERM "$player"
    wait_at_most 20 "$player" || { echo "the game failed on $1 x $2:"; cat "$work/err"; exit 1; }
    python3 "$root/scripts/check_records.py" "$work/small-$1" --answers 3

    launch "$1" "$2" --fullscreen
    [ "$x $y $w $h" = "0 0 $1 $2" ] || { echo "--fullscreen gave $w x $h at $x, $y"; exit 1; }
    kill -TERM "$player"
    wait_at_most 20 "$player" || true
    kill "$manager" "$screen_server" 2>/dev/null || true
    echo "$1 x $2: the window fits, a level is played by mouse, F11 and --fullscreen fill the screen"
}

echo "-- today's board turns to the evening at 17:00 with nobody touching it"
DISPLAY="$display" TZ=UTC LD_PRELOAD="$libfaketime" FAKETIME="@2028-06-14 16:59:50" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 TAVLO_RECORDS_DIR="$work/today" XDG_DATA_HOME="$work/data" \
    "$game" >/dev/null 2>"$work/err" &
pid=$!
window="$(DISPLAY="$display" game_window)"
sleep 1
press t 1
DISPLAY="$display" import -window "$window" "$work/today-before.png"
sleep 1
DISPLAY="$display" import -window "$window" "$work/today-still.png"
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before="$(ticks)"
# 17:00 comes about seven seconds later; the window must wake for it by itself.
sleep 11
after="$(ticks)"
DISPLAY="$display" import -window "$window" "$work/today-after.png"
kill -TERM "$pid"
wait_at_most 20 "$pid" || { echo "the game failed on today's board:"; cat "$work/err"; exit 1; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
[ "$(differing "$work/today-before.png" "$work/today-still.png")" = 0 ] ||
    { echo "today's board changed with no change of the clock"; exit 1; }
[ "$(differing "$work/today-before.png" "$work/today-after.png")" != 0 ] ||
    { echo "today's board did not change at 17:00"; exit 1; }
echo "the board changed at 17:00 by itself; the game used $((after - before))/100 s of CPU in 11 s"

echo "-- read aloud in Korean through speech-dispatcher, into a file"
start_speech "$work/speech"
DISPLAY="$display" SPEECHD_ADDRESS="unix_socket:$socket" TAVLO_RECORDS_DIR="$work/spoken" \
    XDG_DATA_HOME="$work/data" "$game" >/dev/null 2>"$work/err" &
pid=$!
window="$(DISPLAY="$display" game_window)"
sleep 1
press space 1
[ ! -s "$speech/spoken.raw" ] || { echo "something was read before the key"; exit 1; }
# The game finds the Korean voice in the background (listing speech-dispatcher's voices takes a few
# seconds); L does nothing until then, and reads once the voice is there.
for _ in $(seq 30); do
    press l 1
    [ -s "$speech/spoken.raw" ] && break
done
sleep 8
kill -TERM "$pid"
wait_at_most 20 "$pid" || { echo "the game failed while reading aloud:"; cat "$work/err"; exit 1; }
stop_speech
[ -s "$speech/spoken.raw" ] || { echo "L read nothing aloud"; cat "$speech/run/out"; exit 1; }
# espeak-ng speaks at 22050 samples a second, 16-bit, one channel.
read -r seconds rms < <(sox -t raw -r 22050 -e signed -b 16 -c 1 "$speech/spoken.raw" -n stat 2>&1 |
    awk '/^Length/ { length_s = $3 } /^RMS +amplitude/ { rms = $3 } END { print length_s, rms }')
echo "the question and its four options were read in $seconds s of speech (RMS $rms)"
awk -v s="$seconds" -v r="$rms" 'BEGIN { exit !(s >= 3 && s <= 14 && r > 0.02) }' ||
    { echo "that is not the length or loudness of the prompt and four answers spoken"; exit 1; }

echo "-- small screens"
small_screen 1024 768
small_screen 800 600

echo "-- killed in the middle of a level, then started twice"
killed="$work/killed"
DISPLAY="$display" TAVLO_RECORDS_DIR="$killed" XDG_DATA_HOME="$work/data" "$game" >/dev/null 2>&1 &
pid=$!
window="$(DISPLAY="$display" game_window)"
sleep 1
press space
give_answer "$killed" 1 press Return 0.1
give_answer "$killed" 2 press Return 0.1
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
for start in 1 2; do
    DISPLAY="$display" TAVLO_RECORDS_DIR="$killed" XDG_DATA_HOME="$work/data" "$game" >/dev/null 2>&1 &
    pid=$!
    DISPLAY="$display" game_window >/dev/null
    kill -TERM "$pid"
    wait_at_most 20 "$pid" || { echo "the game failed after a kill"; exit 1; }
done
python3 "$root/scripts/check_records.py" "$killed" --answers 2

echo "-- a second copy on the same records folder says so, on the console and on its screen, and writes nothing"
two="$work/two-copies"
DISPLAY="$display" TAVLO_RECORDS_DIR="$two" XDG_DATA_HOME="$work/data" "$game" >/dev/null 2>&1 &
pid=$!
window="$(DISPLAY="$display" game_window)"
(
    status=0
    DISPLAY="$display" TAVLO_RECORDS_DIR="$two" XDG_DATA_HOME="$work/data" "$game" \
        >"$work/second-out" 2>"$work/second-err" || status=$?
    echo "$status" >"$work/second-status"
) &
second=$!
# Its box, the window named Tavlo that is not the game's.
box=""
for _ in $(seq 100); do
    box="$(DISPLAY="$display" xdotool search --onlyvisible --name '^Tavlo$' 2>/dev/null |
        grep -vx "$window" | head -n 1 || true)"
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || { echo "the second copy showed no box"; cat "$work/second-err"; exit 1; }
sleep 0.5
mkdir -p "$root/build/desktop-screenshots"
DISPLAY="$display" import -window root "$root/build/desktop-screenshots/second-copy.png"
timeout 10 env DISPLAY="$display" xdotool windowactivate --sync "$box" 2>/dev/null ||
    timeout 10 env DISPLAY="$display" xdotool windowfocus --sync "$box"
DISPLAY="$display" xdotool key Return
wait_at_most 20 "$second" || { echo "the second copy did not end"; exit 1; }
[ "$(cat "$work/second-status")" = 3 ] || { echo "the second copy gave $(cat "$work/second-status")"; exit 1; }
grep -q "게임이 이미 열려 있습니다" "$work/second-err" || { cat "$work/second-err"; exit 1; }
[ ! -s "$work/second-out" ] || { echo "the second copy printed: $(cat "$work/second-out")"; exit 1; }
# The first goes on alone: its level's rows, and one session when it closes.
DISPLAY="$display" play_first_level "$window" "$two"
kill -TERM "$pid"
wait_at_most 20 "$pid" || { echo "the first copy failed"; exit 1; }
python3 "$root/scripts/check_records.py" "$two" --answers 3

echo "-- two players added in the carer's corner by typing Hangul, each playing a level"
people="$work/people"
# Starts the game on the records in $people and waits for its window; keys go through the X
# server's test extension to the focused window, as a keyboard's do.
start_people() {
    DISPLAY="$display" TAVLO_RECORDS_DIR="$people" XDG_DATA_HOME="$work/data" "$game" >/dev/null \
        2>"$work/err" &
    pid=$!
    window="$(DISPLAY="$display" game_window)"
    sleep 1
    focus_window
}
key() {
    DISPLAY="$display" xdotool key "$1"
    sleep "${2:-0.5}"
}
stop_people() {
    kill -TERM "$pid"
    wait_at_most 20 "$pid" || { echo "the game failed:"; cat "$work/err"; exit 1; }
}
# A level's three questions answered with Return; its summary goes on to the next level, left
# with Escape.
play_one_level() {
    local before answer
    before="$(answered "$people")"
    key space 1
    for answer in 1 2 3; do give_answer "$people" $((before + answer)) key Return 0.1; done
    sleep 1.6
    key space 1
    key Escape
}
start_people
# F2 held down for two seconds opens the corner; its first button adds a person.
DISPLAY="$display" xdotool keydown F2
sleep 2.5
DISPLAY="$display" xdotool keyup F2
sleep 0.5
for name in "김영희" "박, \"철수\""; do
    key Return
    DISPLAY="$display" xdotool type --delay 120 "$name"
    sleep 0.5
    key Return
done
DISPLAY="$display" import -window root "$work/corner.png"
key Escape  # back to the picker: the first tile is focused
key Return
play_one_level
stop_people
start_people
key Right  # the second tile
key Return
play_one_level
stop_people
# After a restart the first player goes on from level 2, or (a new player's level follows how
# they did) asks level 1 again when fewer than half its answers were right.
start_people
key Return
key space 1
give_answer "$people" 7 key Return 0.1
stop_people
python3 - "$people" <<'EOF'
import csv, sys
from pathlib import Path
records = Path(sys.argv[1])
with open(records / "players.csv", newline="", encoding="utf-8") as file:
    players = list(csv.DictReader(file))
assert [player["name"] for player in players] == ["김영희", '박, "철수"'], players
assert all(player["last_level"] == "1" for player in players), players
assert all(player["level_rule"] == "adjust" for player in players), players
for index, player in enumerate(players):
    folder = records / "players" / player["code"]
    with open(folder / "kelmi_34_time_orientation_answers.csv", newline="", encoding="utf-8") as file:
        answers = list(csv.DictReader(file))
    right = sum(row["correct"] == "1" for row in answers[:3])
    assert player["recent_levels"] == f"1:{right}/3", player
    levels = ["1", "1", "1"] + ([] if index else ["1" if right * 2 < 3 else "2"])
    assert [row["level"] for row in answers] == levels, (player, answers)
    with open(folder / "kelmi_34_time_orientation_sessions.csv", newline="", encoding="utf-8") as file:
        assert len(list(csv.DictReader(file))) == len(set(row["started_at"] for row in answers))
assert not (records / "kelmi_34_time_orientation_sessions.csv").exists(), "no guest played"
print("two players typed in Hangul, each with their own rows; the first goes on where their level"
      " rule says")
EOF

echo "-- a player who often missed the year practises: the year first, its aid by H, the rows say so"
people="$work/practice"
code=ppractice001
mkdir -p "$people/players/$code"
printf 'code,name,colour,created_at,last_level,last_played_at,level_rule,fixed_level,recent_levels\r\n%s,김영희,#4e89b0,2027-01-01T10:00:00,3,,adjust,0,\r\n' \
    "$code" >"$people/players.csv"
python3 - "$people/players/$code/kelmi_34_time_orientation_answers.csv" <<'EOF'
import datetime, sys
day = (datetime.date.today() - datetime.timedelta(days=1)).isoformat()
rows = ["game,started_at,answered_at,level,question,kind,prompt,answer,chosen,correct,response_ms,aid"]
for index in range(12):
    rows.append(f"kelmi_34_time_orientation,{day}T10:00:00,{day}T10:00:{index:02d},3,1,year,"
                f"올해는 몇 년도인가요?,2027년,2026년,{1 if index < 2 else 0},2000,")
open(sys.argv[1], "wb").write(("\r\n".join(rows) + "\r\n").encode())
EOF
start_people
key Return  # the one tile
key p 1
DISPLAY="$display" import -window root "$work/practice-question.png"
key h 1
DISPLAY="$display" import -window root "$work/practice-aid.png"
give_answer "$people" 13 key Return 0.1
sleep 1.6
give_answer "$people" 14 key Return 0.1
stop_people
python3 - "$people" "$code" <<'EOF'
import csv, sys
from pathlib import Path
folder = Path(sys.argv[1]) / "players" / sys.argv[2]
with open(folder / "kelmi_34_time_orientation_answers.csv", newline="", encoding="utf-8") as file:
    answers = list(csv.DictReader(file))[12:]
assert [row["aid"] for row in answers] == ["1", "0"], answers
assert answers[0]["kind"] == "year", answers
with open(folder / "kelmi_34_time_orientation_sessions.csv", newline="", encoding="utf-8") as file:
    sessions = list(csv.DictReader(file))
# The fixture's answers had no session row: they get their "stopped" one first.
assert [row["status"] for row in sessions] == ["stopped", "stopped"], sessions
assert sessions[1]["started_at"] == answers[0]["started_at"], (sessions, answers)
assert (sessions[1]["correct_actions"], sessions[1]["wrong_actions"]) == (
    str(sum(row["correct"] == "1" for row in answers)),
    str(sum(row["correct"] == "0" for row in answers))), sessions
with open(Path(sys.argv[1]) / "players.csv", newline="", encoding="utf-8") as file:
    [player] = list(csv.DictReader(file))
assert player["recent_levels"] == "" and player["last_level"] == "3", player
print("a practice of the missed year, its aid seen once, in the player's own rows; her level as it was")
EOF

echo "-- a round for a room at 1920x1080 full screen by a clicker's keys: two present, a turn each"
people="$work/group"
mkdir -p "$people"
printf 'code,name,colour,created_at,last_level,last_played_at,level_rule,fixed_level,recent_levels\r\n%s\r\n%s\r\n' \
    "pgroup001,김영희,#4e89b0,2027-01-01T10:00:00,9,,adjust,0," \
    "pgroup002,박철수,#49ab70,2027-01-01T10:00:00,0,,adjust,0," >"$people/players.csv"
# A television's desktop has a window manager, which full screen asks to fill the screen.
DISPLAY="$display" openbox >/dev/null 2>&1 &
manager=$!
sleep 0.5
# The room hears the round through a speech-dispatcher of the test's own; the round starts once
# the game has found its Korean voice (it keeps the answer in its cache folder).
start_speech "$work/group-speech"
DISPLAY="$display" SPEECHD_ADDRESS="unix_socket:$socket" XDG_CACHE_HOME="$work/group-cache" \
    TAVLO_RECORDS_DIR="$people" XDG_DATA_HOME="$work/data" "$game" --fullscreen \
    >/dev/null 2>"$work/err" &
pid=$!
window="$(DISPLAY="$display" game_window)"
for _ in $(seq 600); do
    [ -s "$work/group-cache/tavlo/korean-voice.txt" ] && break
    sleep 0.1
done
grep -qx ko "$work/group-cache/tavlo/korean-voice.txt" || { echo "no Korean voice was found"; exit 1; }
sleep 1
focus_window
read -r x y w h < <(geometry "$display" "$window")
[ "$x $y $w $h" = "0 0 1920 1080" ] || { echo "--fullscreen gave $w x $h at $x, $y"; exit 1; }
# "오늘 오신 분" by its keys: G, then Tab through the lengths to each tile, pressed, and on past
# "돌아가기" to "시작하기".
key g 1
for press in Tab Tab Tab Tab Return Tab Return Tab; do key "$press" 0.3; done
DISPLAY="$display" import -window root "$work/group-present.png"
key Tab 0.3
key Return 1
DISPLAY="$display" import -window root "$work/group-opening.png"
# Ten questions: the first goes to the first person present, the second to the next (Tab, then
# Return), each answered with 1; the rest are the room's, moved by Page Down alone. From the sixth
# on, speech-dispatcher answers nothing (held with SIGSTOP, as when it deadlocks): the round goes
# on at the leader's pace all the same.
for question in $(seq 10); do
    if [ "$question" -eq 6 ]; then kill -STOP "$speechd"; fi
    key Next 0.3
    if [ "$question" -le 2 ]; then
        for _ in $(seq "$question"); do key Tab 0.2; done
        key Return 0.3
    fi
    if [ "$question" -eq 1 ]; then DISPLAY="$display" import -window root "$work/group-turn.png"; fi
    key Next 0.3
    if [ "$question" -le 2 ]; then key 1 0.3; else key Next 0.3; fi
    if [ "$question" -eq 1 ]; then DISPLAY="$display" import -window root "$work/group-answer.png"; fi
done
key Next 1
DISPLAY="$display" import -window root "$work/group-closing.png"
key Next 1
stop_people
kill "$manager"
stop_speech
# However speech-dispatcher fared, the board and the steps were read into the room.
[ -s "$work/group-speech/spoken.raw" ] || { echo "the round was not read aloud"; exit 1; }
python3 - "$people" <<'EOF'
import csv, sys
from pathlib import Path
people = Path(sys.argv[1])
for code, level in (("pgroup001", "10"), ("pgroup002", "1")):
    folder = people / "players" / code
    with open(folder / "kelmi_34_time_orientation_sessions.csv", newline="", encoding="utf-8") as file:
        sessions = list(csv.DictReader(file))
    assert [row["status"] for row in sessions] == ["completed"], (code, sessions)
    with open(folder / "kelmi_34_time_orientation_answers.csv", newline="", encoding="utf-8") as file:
        answers = list(csv.DictReader(file))
    assert len(answers) == 1 and answers[0]["level"] == level, (code, answers)
    assert answers[0]["started_at"] == sessions[0]["started_at"], (sessions, answers)
with open(people / "attendance.csv", newline="", encoding="utf-8") as file:
    attended = list(csv.DictReader(file))
assert [row["player"] for row in attended] == ["pgroup001", "pgroup002"], attended
assert not (people / "kelmi_34_time_orientation_answers.csv").exists(), "the room's are nobody's"
print("a ten-question round led by Page Down, Tab, Return and 1: each turn in its person's rows,"
      " both marked present")
EOF

echo "-- the staff view's report and tables from the command line"
staff="$work/staff"
python3 "$root/scripts/staff_fixture.py" "$staff/records"
range=(--from 2026-11-17 --to 2026-12-16)
"$game" --records-dir "$staff/records" --report "$staff/all.pdf" "${range[@]}" >"$staff/out"
[ "$(cat "$staff/out")" = "$staff/all.pdf" ] || { echo "printed: $(cat "$staff/out")"; exit 1; }
TAVLO_RECORDS_DIR="$staff/records" "$game" --report "$staff/park.pdf" --player 박철수 "${range[@]}" \
    >/dev/null
"$game" --records-dir "$staff/records" --export-csv "$staff/tables" "${range[@]}" >"$staff/out"
[ "$(wc -l <"$staff/out")" -eq 2 ] || { cat "$staff/out"; exit 1; }
pdftotext -enc UTF-8 "$staff/all.pdf" "$staff/all.txt" 2>/dev/null
pdftotext -enc UTF-8 "$staff/park.pdf" "$staff/park.txt" 2>/dev/null
# Each page drawn, for a look at what a doctor would read.
pdftoppm -r 80 -png "$staff/park.pdf" "$staff/park" 2>/dev/null
python3 - "$staff" <<'EOF'
import csv, sys
from pathlib import Path
staff = Path(sys.argv[1])
every = (staff / "all.txt").read_text(encoding="utf-8")
for text in ["기관 현황 보고서", "김영희 님의 기록", "박철수 님의 기록", "이순자 님의 기록",
             "2026년 11월 17일 ~ 2026년 12월 16일 (30일)", "문제 종류별 맞힌 비율",
             "가장 어려워하신 문제는 '오늘 며칠' 문제입니다", "이 기간에는 기록이 없습니다.",
             "진단이 아니며", "읽는 법", "답하는 데 걸린 시간", "게임마다 오른 단계",
             "2026년 12월 16일", "끝까지 함", "작성일: "]:
    assert text in every, text
# Every share with the counts behind it: "83% (229/276)".
import re
assert re.search(r"\d+% \(\d+/\d+\)", every), every
park = (staff / "park.txt").read_text(encoding="utf-8")
assert "박철수 님의 기록" in park and "김영희" not in park, park
assert "%" in park and "오늘 며칠" in park
for name, column in [("sessions", "started_at"), ("answers", "answered_at")]:
    path = staff / "tables" / f"모든 사람_2026-11-17_2026-12-16_{name}.csv"
    assert path.read_bytes().startswith(b"\xef\xbb\xbf"), "spreadsheets need the byte-order mark"
    with open(path, newline="", encoding="utf-8-sig") as file:
        rows = list(csv.DictReader(file))
    assert {row["player"] for row in rows} == {"김영희", "박철수"}, {row["player"] for row in rows}
    assert all("2026-11-17" <= row[column][:10] <= "2026-12-16" for row in rows)
    assert {row["player_code"] for row in rows} == {"p1", "p2"}
pages = len(list(staff.glob("park-*.png")))
print(f"the report names everyone with their figures; {pages} pages for one player; "
      "the tables open with Hangul")
EOF
# Wrong input: one Korean line and a non-zero status, and nothing written.
for case in "1|--report $staff/x.pdf --player 최말순" "2|--report $staff/x.pdf --from 2026-02-30" \
    "1|--export-csv /proc/tavlo-tables"; do
    status=0
    # shellcheck disable=SC2086 # the case's options are split on purpose
    "$game" --records-dir "$staff/records" ${case#*|} >/dev/null 2>"$work/err" || status=$?
    if [ "$status" -ne "${case%%|*}" ] || ! grep -qP '^Tavlo: .*[\x{AC00}-\x{D7A3}]' "$work/err"; then
        echo "$case: status $status"
        cat "$work/err"
        exit 1
    fi
done
[ ! -e "$staff/x.pdf" ] || { echo "a refused report was written"; exit 1; }
echo "refused with a Korean line: an unknown player, a date that does not exist, a folder not made"

echo "-- no display"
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

echo "-- every text of every screen at 4.5:1 or more"
# The screenshot tour walks every screen at both layouts and holds each text it draws against the
# colour behind it; a text under 4.5:1 fails.
tour="$(dirname "$game")/screenshot_tour"
for screen in 1920x1080 1160x830; do
    read -r tour_display tour_xvfb < <(start_xvfb "$screen")
    status=0
    DISPLAY="$tour_display" SDL_VIDEODRIVER=x11 "$tour" --check-contrast "$work/tour-$screen" \
        >"$work/tour-out" 2>"$work/tour-err" || status=$?
    kill "$tour_xvfb"
    wait "$tour_xvfb" 2>/dev/null || true
    [ "$status" -eq 0 ] || { echo "on a $screen screen:"; cat "$work/tour-err"; exit 1; }
    tail -n 1 "$work/tour-out"
done
