#!/usr/bin/env python3
"""Checks the records a played game left in a folder, for the desktop, package and Windows tests:
both logs are there with their headers, every line is ended by exactly one CR LF, and they hold
the sessions with the statuses given, in order, each counting exactly its own answers right and
wrong, and the number of answers given, none outside a session. Prints one line on
success; on a fault prints what is wrong with the file's content and exits 1.

usage: check_records.py FOLDER --answers N [--statuses stopped,...]"""
import argparse
import csv
import io
import sys
from pathlib import Path

GAME = "kelmi_34_time_orientation"
SESSION_HEADER = ("game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
                  "correct_actions,wrong_actions,hints_used,restarts,score")
ANSWER_HEADER = ("game,started_at,answered_at,level,question,kind,prompt,answer,chosen,correct,response_ms,"
                 "aid")


def rows(path, header):
    if not path.is_file():
        names = sorted(p.name for p in path.parent.glob("*")) if path.parent.is_dir() else "nothing"
        raise ValueError(f"no {path}; the folder holds {names}")
    data = path.read_bytes()
    lines = data.split(b"\r\n")
    if lines[-1] != b"" or any(b"\r" in line or b"\n" in line for line in lines):
        raise ValueError(f"{path} has a line not ended by exactly one CR LF: {data!r}")
    text = data.decode("utf-8")
    if not text.startswith(header + "\r\n"):
        raise ValueError(f"{path} does not start with its header:\n{text}")
    return list(csv.DictReader(io.StringIO(text, newline="")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", type=Path)
    parser.add_argument("--answers", type=int, required=True)
    parser.add_argument("--statuses", default="stopped")
    arguments = parser.parse_args()
    statuses = arguments.statuses.split(",")
    try:
        sessions = rows(arguments.folder / f"{GAME}_sessions.csv", SESSION_HEADER)
        answers = rows(arguments.folder / f"{GAME}_answers.csv", ANSWER_HEADER)
        if [row["status"] for row in sessions] != statuses:
            raise ValueError(f"sessions {[row['status'] for row in sessions]}, not {statuses}")
        if len(answers) != arguments.answers:
            raise ValueError(f"{len(answers)} answer rows, not {arguments.answers}")
        for session in sessions:
            own = [row for row in answers if row["started_at"] == session["started_at"]]
            right = sum(row["correct"] == "1" for row in own)
            counted = (int(session["correct_actions"]), int(session["wrong_actions"]))
            if counted != (right, len(own) - right):
                raise ValueError(f"the session counts {counted} but its answers are "
                                 f"{right} right of {len(own)}: {session}")
        opened = {row["started_at"] for row in sessions}
        strays = [row for row in answers if row["started_at"] not in opened]
        if strays:
            raise ValueError(f"answers of no session: {strays}")
    except ValueError as fault:
        print(fault)
        return 1
    print(f"found {len(sessions)} session(s) ({','.join(statuses)}) and {len(answers)} answers "
          f"in {arguments.folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
