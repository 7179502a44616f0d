#!/usr/bin/env python3
"""Checks that every link and image of the project's Markdown documents resolves.

usage: check_links.py FILE.md...

A relative link must name a file or folder that exists, and a "#part" must name a heading of the
file it points into (as the repository's web view makes their anchors: lower case, spaces to
hyphens, punctuation dropped). Links to web addresses and mail are not followed: nothing here
goes out to the network. Exits 1, naming each link that does not resolve.
"""
import re
import sys
from pathlib import Path
from urllib.parse import unquote

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^(```|~~~)")


def anchors(path: Path) -> set[str]:
    found: dict[str, int] = {}
    names = set()
    fenced = False
    for line in path.read_text(encoding="utf-8").splitlines():
        if FENCE.match(line):
            fenced = not fenced
            continue
        heading = None if fenced else HEADING.match(line)
        if not heading:
            continue
        text = re.sub(r"[`*_]|\[([^\]]*)\]\([^)]*\)", r"\1", heading.group(1)).strip().lower()
        slug = re.sub(r"[^\w\- ]", "", text).replace(" ", "-")
        count = found.get(slug, 0)
        found[slug] = count + 1
        names.add(slug if count == 0 else f"{slug}-{count}")
    return names


def links(path: Path):
    fenced = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            for match in LINK.finditer(line):
                yield number, match.group(1)


def check(path: Path) -> list[str]:
    problems = []
    for number, target in links(path):
        if re.match(r"^[a-z][a-z0-9+.-]*:", target):
            continue
        file_part, _, part = target.partition("#")
        into = (path.parent / unquote(file_part)).resolve() if file_part else path.resolve()
        if not into.exists():
            problems.append(f"{path}:{number}: {target}: no such file")
        elif part and into.suffix == ".md" and unquote(part) not in anchors(into):
            problems.append(f"{path}:{number}: {target}: no heading #{part} in {into.name}")
    return problems


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems = []
    for name in sys.argv[1:]:
        problems += check(Path(name))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    print(f"links: {len(sys.argv) - 1} documents, every link and image resolves")
    return 0


if __name__ == "__main__":
    sys.exit(main())
