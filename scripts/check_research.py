#!/usr/bin/env python3
"""Checks RESEARCH_BASIS.md: every reference has a DOI or an address and a year, a journal article
its volume and pages (or its article number) and a Cochrane review its CD number, every reference
is cited in the text, and every citation in the text names a reference that exists.

usage: check_research.py RESEARCH_BASIS.md
"""
import re
import sys
from pathlib import Path

# "12(3):189–198", "183:248–254", "11(11):e1001756", "9(1):22", "2023(1):CD005562", "(4):CD001119".
VOLUME_AND_PAGES = re.compile(
    r"\b\d+(?:\(\d+\))?:\s?(?:e?\d+(?:[–-]\d+)?|CD\d+)\b|\(\d+\):CD\d+\b")
# Articles whose volume and pages the sources read so far do not give, by first author and year:
# named here until they are read, and reported at every run.
NOT_YET_READ = {"Chiu 2018", "Hill 2017"}


def main() -> int:
    text = Path(sys.argv[1]).read_text(encoding="utf-8")
    body, marker, references = text.partition("## 참고 문헌")
    if not marker:
        print("no reference list (## 참고 문헌)")
        return 1
    # A numbered entry runs on to the next one; its lines are joined.
    entries = {int(number): " ".join(entry.split())
               for number, entry in re.findall(r"^(\d+)\. (.*?)(?=^\d+\. |\Z)", references,
                                               re.M | re.S)}
    problems = []
    notes = []
    if sorted(entries) != list(range(1, len(entries) + 1)):
        problems.append(f"references are not numbered 1 to {len(entries)}: {sorted(entries)}")
    for number, entry in entries.items():
        if not re.search(r"doi:10\.\d{4,}/\S+|https://\S+", entry):
            problems.append(f"reference {number} has neither a DOI nor an address: {entry}")
        year = re.search(r"\(((?:19|20)\d\d)\)", entry)
        if not year:
            problems.append(f"reference {number} has no year: {entry}")
            continue
        if not VOLUME_AND_PAGES.search(entry):
            author = f"{entry.split()[0]} {year.group(1)}"
            if author in NOT_YET_READ:
                notes.append(f"reference {number} ({author}) still wants its volume and pages")
            else:
                problems.append(f"reference {number} has no volume and pages: {entry}")
    cited = set()
    for group in re.findall(r"\[([\d,–\- ]+)\]", body):
        for part in group.split(","):
            ends = [int(end) for end in re.split(r"[–-]", part.strip())]
            cited.update(range(ends[0], ends[-1] + 1))
    for number in sorted(cited - set(entries)):
        problems.append(f"[{number}] is cited but not in the reference list")
    for number in sorted(set(entries) - cited):
        problems.append(f"reference {number} is never cited")
    for line in problems + notes:
        print(line)
    if not problems:
        print(f"{len(entries)} references, each with a DOI or an address, each cited")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
