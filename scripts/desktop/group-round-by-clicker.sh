#!/usr/bin/env bash
# A round for a room at 1920x1080 full screen (a television's desktop, with openbox), led by a
# clicker's keys alone (G, Tab, Return, Page Down and 1): two people marked present, a turn each,
# then the room's questions, ten in all, read aloud through a speech-dispatcher of the scenario's
# own that stops answering halfway (SIGSTOP, as when it deadlocks) while the round goes on. Each
# turn lands in that person's rows, and her day in the players' list; a press on the name of
# someone who has had her turn gives her none; both are in the attendance list, and the room's
# answers are nobody's.
#
# usage: group-round-by-clicker.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
open_screen 1920x1080
people="$work/group"
mkdir -p "$people"
printf 'code,name,colour,created_at,last_level,last_played_at,level_rule,fixed_level,recent_levels\r\n%s\r\n%s\r\n' \
    "pgroup001,김영희,#4e89b0,2027-01-01T10:00:00,9,,adjust,0," \
    "pgroup002,박철수,#49ab70,2027-01-01T10:00:00,0,,adjust,0," >"$people/players.csv"
# A television's desktop has a window manager, which full screen asks to fill the screen.
start_window_manager
# The room hears the round through a speech-dispatcher of the scenario's own; the round starts
# once the game has found its Korean voice (it keeps the answer in its cache folder).
start_speech "$work/group-speech"
start_game SPEECHD_ADDRESS="unix_socket:$socket" XDG_CACHE_HOME="$work/group-cache" \
    TAVLO_RECORDS_DIR="$people" -- --fullscreen
await_window
voice="$work/group-cache/tavlo/korean-voice.txt"
within_seconds 60 test -s "$voice" || true
grep -qx ko "$voice" || { echo "no Korean voice was found"; exit 1; }
focus_window "$window"
within_seconds 10 has_geometry "$window" "0 0 1920 1080" || true
read -r x y w h < <(geometry "$window")
[ "$x $y $w $h" = "0 0 1920 1080" ] || { echo "--fullscreen gave $w x $h at $x, $y"; exit 1; }
# "오늘 오신 분" by its keys: G, then Tab through the lengths to each tile, pressed, and on past
# "돌아가기" to "시작하기".
key g
for press in Tab Tab Tab Tab Return Tab Return Tab; do key "$press"; done
keep_picture root group-present
key Tab
key Return
keep_picture root group-opening
# Ten questions: the first goes to the first person present, the second to the next (Tab, then
# Return), each answered with 1. At the third the first person's name is pressed once more (Tab,
# Return), which only asks whether she should have another, so the 1 entered is the room's; the
# rest are the room's, moved by Page Down alone. From the sixth on, speech-dispatcher answers
# nothing (held with SIGSTOP, as when it deadlocks): the round goes on at the leader's pace all the
# same.
for question in $(seq 10); do
    if [ "$question" -eq 6 ]; then kill -STOP "$speechd"; fi
    key Next
    if [ "$question" -le 2 ]; then
        for _ in $(seq "$question"); do key Tab; done
        key Return
    elif [ "$question" -eq 3 ]; then
        key Tab
        key Return
        keep_picture root group-again
    fi
    if [ "$question" -eq 1 ]; then keep_picture root group-turn; fi
    key Next
    if [ "$question" -le 3 ]; then key 1; else key Next; fi
    if [ "$question" -eq 1 ]; then keep_picture root group-answer; fi
done
key Next
keep_picture root group-closing
key Next
kill -TERM "$pid"
await_game_end "$pid"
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
with open(people / "players.csv", newline="", encoding="utf-8") as file:
    listed = list(csv.DictReader(file))
# Her turn is a day she played, as a game alone is: the day of her answer.
for person in listed:
    with open(people / "players" / person["code"] / "kelmi_34_time_orientation_answers.csv",
              newline="", encoding="utf-8") as file:
        answered = next(csv.DictReader(file))
    assert person["last_played_at"][:10] == answered["answered_at"][:10], (person, answered)
with open(people / "attendance.csv", newline="", encoding="utf-8") as file:
    attended = list(csv.DictReader(file))
assert [row["player"] for row in attended] == ["pgroup001", "pgroup002"], attended
assert not (people / "kelmi_34_time_orientation_answers.csv").exists(), "the room's are nobody's"
print("a ten-question round led by Page Down, Tab, Return and 1: each turn in its person's rows"
      " and her day in the players' list, a second press on a name no second turn, both marked"
      " present")
EOF
