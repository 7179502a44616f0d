#!/usr/bin/env python3
"""Writes the text catalogue's texts into the browser page's markup and the app's manifest.

usage: page_texts.py TEXTS FILE...

TEXTS is the catalogue's named texts as JSON, as `page_constants texts` prints them. Each FILE is
rewritten in place: every mark of a text, its name in the catalogue between two at signs
("@PEOPLE_TEXT::START@", "@GAME_TITLE@"), becomes the text, escaped for where it stands: for
HTML in index.html (text and attributes alike), inside a JSON string in the manifest. So the page
shows its texts from its first paint, before any script runs, and writes none of its own. A name
the catalogue lacks, an at sign outside a mark or a manifest that is no longer JSON stops the
build.
"""
import html
import json
import re
import sys
from pathlib import Path

# A text's name as the C++ reads it: a group's entries as GROUP::NAME.
MARK = re.compile(r"@([A-Z][A-Z0-9_]*(?:::[A-Z][A-Z0-9_]*)?)@")
# How a text is escaped in each kind of file.
ESCAPES = {
    ".html": lambda text: html.escape(text, quote=True),
    ".webmanifest": lambda text: json.dumps(text, ensure_ascii=False)[1:-1],
}


class TextError(ValueError):
    """A file whose marks the catalogue cannot fill."""


def fill(template: str, texts: dict[str, str], suffix: str) -> str:
    """The template with each mark replaced by its text, escaped for a file ending in suffix."""
    if suffix not in ESCAPES:
        raise TextError(f"no escaping known for a {suffix or 'nameless'} file")
    escape = ESCAPES[suffix]
    faults = []
    for number, line in enumerate(template.splitlines(), 1):
        for name in MARK.findall(line):
            if name not in texts:
                faults.append(f"line {number}: no text named {name} in the catalogue")
        if "@" in MARK.sub("", line):
            faults.append(f"line {number}: an at sign outside a text's mark: {line.strip()}")
    if faults:
        raise TextError("; ".join(faults))
    filled = MARK.sub(lambda match: escape(texts[match.group(1)]), template)
    if suffix == ".webmanifest":
        try:
            json.loads(filled)
        except json.JSONDecodeError as error:
            raise TextError(f"not JSON once filled: {error}") from error
    return filled


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    texts = json.loads(Path(sys.argv[1]).read_text(encoding="utf-8"))
    for name in sys.argv[2:]:
        path = Path(name)
        try:
            filled = fill(path.read_bytes().decode("utf-8"), texts, path.suffix)
        except TextError as error:
            print(f"page_texts.py: {path.name}: {error}", file=sys.stderr)
            return 1
        path.write_bytes(filled.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
