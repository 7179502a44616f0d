#!/usr/bin/env bash
# A level played by keys across 17:00, then a hang-up. With the wall clock faked to 16:59:52,
# fifteen questions are answered by keys, each after the last one's toast, and a hang-up (SIGHUP)
# ends the game mid-level: every answer row must hold the truth of the moment its question was shown and be
# right exactly when the choice was that answer or the truth at the press, the session must end
# "stopped" and the game with status 0. libcurl must not be loaded at start, with no centre joined.
#
# usage: answers-across-17h.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
open_screen 1920x1080
start_game_at "2028-06-14 16:59:52" TAVLO_RECORDS_DIR="$work/records"
await_window
# libcurl and the libraries beneath it load with the first request to a centre, not at start.
if grep -q libcurl "/proc/$pid/maps"; then
    echo "libcurl was loaded at start, with no centre joined"
    exit 1
fi
changes_picture "$window" send_key space
# Fifteen answers, moving the focus between them so that some are wrong.
answer_by_keys() {  # n
    for _ in $(seq $(($1 % 3))); do send_key Right; done
    send_key Return
}
for answer in $(seq 15); do
    give_answer "$work/records" "$answer" answer_by_keys "$answer"
    # The next question, or the level's summary, comes once the answer's toast has gone: about a
    # second and a half per answer, so the fifteen lie on both sides of 17:00, eight seconds in.
    await_toast_gone "$window"
    # The first seven levels ask three questions; after each, on from its summary.
    if [ $((answer % 3)) -eq 0 ]; then changes_picture "$window" send_key space; fi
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
