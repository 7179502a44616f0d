#!/usr/bin/env bash
# A player who often missed the year practises it: from a history of twelve missed years, "맞춤
# 연습" (P) asks the year first, its aid opens with H, and the rows are the player's own, the first
# answer marked as given with the aid; the session closes "stopped" and her level stays as it was.
#
# usage: practice-of-missed-year.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
open_screen 1920x1080
people="$work/practice"
code=ppractice001
mkdir -p "$people/players/$code"
# Her game does not wait after a wrong answer (her page's choice): the answers here are Return on
# whatever is focused.
printf 'code,name,colour,created_at,last_level,last_played_at,level_rule,fixed_level,recent_levels,wait_for_right\r\n%s,김영희,#4e89b0,2027-01-01T10:00:00,3,,adjust,0,,0\r\n' \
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
start_game TAVLO_RECORDS_DIR="$people"
await_window
focus_window "$window"
key Return  # the one tile
key p
keep_picture root practice-question
key h
keep_picture root practice-aid
give_answer "$people" 13 type_key Return
await_toast_gone "$window"
give_answer "$people" 14 type_key Return
kill -TERM "$pid"
await_game_end "$pid"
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
