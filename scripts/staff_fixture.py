#!/usr/bin/env python3
"""Writes a records folder of three players for the staff view's end-to-end checks: players.csv and
each player's two logs, 1 October to 16 December 2026, the same every time. Kim plays often and
well, Park is weak on the day of the month, and Lee has never played.

usage: staff_fixture.py FOLDER"""
import datetime
import pathlib
import random
import sys

GAME = "kelmi_34_time_orientation"
KINDS = ["weekday", "season", "day_part", "month", "year", "day", "tomorrow"]
SESSION_HEADER = ("game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
                  "correct_actions,wrong_actions,hints_used,restarts,score")
ANSWER_HEADER = ("game,started_at,answered_at,level,question,kind,prompt,answer,chosen,correct,"
                 "response_ms")
PLAYERS = [("p1", "김영희", "#4e89b0", 0.85, 0.8), ("p2", "박철수", "#49ab70", 0.7, 0.5),
           ("p3", "이순자", "#d9822b", 0.0, 0.0)]


def main():
    root = pathlib.Path(sys.argv[1])
    rng = random.Random(2026)
    first, last = datetime.date(2026, 10, 1), datetime.date(2026, 12, 16)
    players = ["code,name,colour,created_at,last_level,last_played_at"]
    for code, name, colour, accuracy, chance in PLAYERS:
        sessions, answers = [SESSION_HEADER], [ANSWER_HEADER]
        day = first
        while day <= last:
            if rng.random() < chance:
                started = f"{day}T10:{rng.randint(0, 59):02d}:00"
                right = wrong = 0
                for question in range(12):
                    kind = KINDS[question % len(KINDS)]
                    odds = accuracy - (0.35 if kind == "day" and code == "p2" else 0.0)
                    correct = rng.random() < odds
                    right, wrong = right + correct, wrong + (not correct)
                    answers.append(f"{GAME},{started},{started},{1 + question // 3},{question % 3 + 1},"
                                   f"{kind},질문,답,고른 답,{int(correct)},1800")
                sessions.append(f"{GAME},completed,{started},{started},600,ko,4,{right},{wrong},0,0,"
                                f"{right}")
            day += datetime.timedelta(days=1)
        folder = root / "players" / code
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"{GAME}_sessions.csv").write_bytes(("\r\n".join(sessions) + "\r\n").encode())
        (folder / f"{GAME}_answers.csv").write_bytes(("\r\n".join(answers) + "\r\n").encode())
        players.append(f"{code},{name},{colour},2026-09-01T10:00:00,4,")
    (root / "players.csv").write_bytes(("\r\n".join(players) + "\r\n").encode())


if __name__ == "__main__":
    main()
