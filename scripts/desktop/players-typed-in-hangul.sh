#!/usr/bin/env bash
# Two players added in the carer's corner (F2 held down) by typing their Hangul names, one of them
# with a comma and quotes, each play a level in their own rows; after a restart the first goes on
# where their level rule says, and no guest's rows are written.
#
# usage: players-typed-in-hangul.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
open_screen 1920x1080
people="$work/people"
# Starts the game on the records in $people, waits for its window and gives it the keyboard: keys
# go through the X server's test extension to the focused window, as a keyboard's do.
start_people() {
    start_game TAVLO_RECORDS_DIR="$people"
    await_window
    focus_window "$window"
}
stop_people() {
    kill -TERM "$pid"
    await_game_end "$pid"
}
# A level's three questions answered with Return; its summary goes on to the next level, left
# with Escape.
play_one_level() {
    local before answer
    before="$(answered "$people")"
    key space
    for answer in 1 2 3; do give_answer "$people" $((before + answer)) type_key Return; done
    await_toast_gone "$window"
    key space
    key Escape
}
start_people
# F2 held down for two seconds opens the corner (a sleep on purpose: the hold is what opens it);
# its first button adds a person.
before="$(fingerprint "$window")"
DISPLAY="$display" xdotool keydown F2
sleep 2.5
DISPLAY="$display" xdotool keyup F2
wait_until 10 "carer's corner after F2 held" shows_other_than "$window" "$before"
for name in "김영희" "박, \"철수\""; do
    key Return
    changes_picture "$window" env DISPLAY="$display" xdotool type --delay 120 "$name"
    key Return
done
keep_picture root players-corner
stop_people
# Their games here answer with Return on whatever is focused, so they do not wait after a wrong
# answer (each person's page in the corner turns that off; here their list says so).
sed -i 's/,1\r$/,0\r/' "$people/players.csv"
start_people
key Return  # the picker's first tile is focused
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
key space
give_answer "$people" 7 type_key Return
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
