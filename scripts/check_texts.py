#!/usr/bin/env python3
"""Checks that every Korean text the program can show or say is written in the text catalogue's
table, time_orientation/language_texts.def, and nowhere else: it reads the program's C++, the
page's JavaScript, its markup and the app's manifest, skips their comments, and names each string
literal (each line of the markup) that holds Hangul by file and line. The markup and the manifest
name their texts by their names in the catalogue, which the build writes in (scripts/page_texts.py).
The tests, the fuzz targets, the tools and the documents may write Korean as they like. Prints
each fault and exits 1 on any."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Folders whose files are not the program: the tests, the fuzz targets and the developers' tools
# (the screenshot tour's and the benchmark's sample players and games) write Korean of their own.
OUTSIDE = {"build", "tests", "fuzz", "tools", "scripts", "cmake", "packaging", "docs",
           "node_modules", ".git"}
# The program's sources, read for their string literals, and the page's markup, read by the line.
LITERAL_SOURCES = {".cpp", ".h", ".js", ".webmanifest"}
MARKUP = {".html"}
# Hangul syllables, the Jamo and the compatibility Jamo.
HANGUL = re.compile("[\u1100-\u11ff\u3130-\u318f\ua960-\ua97f\uac00-\ud7a3\ud7b0-\ud7ff]")
HTML_COMMENT = re.compile(r"<!--.*?-->", re.DOTALL)


def literals(text, javascript):
    """Each string literal of a C++ or JavaScript source as (line, text), comments skipped. Raw
    strings and template literals are read whole; a JavaScript template's ${...} is read as part
    of its text, which is enough to find Korean in it."""
    found, index, line, size = [], 0, 1, len(text)
    while index < size:
        character = text[index]
        if text.startswith("//", index):
            end = text.find("\n", index)
            index = size if end < 0 else end
        elif text.startswith("/*", index):
            end = text.find("*/", index + 2)
            end = size if end < 0 else end + 2
            line += text.count("\n", index, end)
            index = end
        elif not javascript and character == "R" and text.startswith('"', index + 1) and (
                index == 0 or not (text[index - 1].isalnum() or text[index - 1] == "_")
                or text[index - 1] in "8uUL"):
            opening = text.find("(", index + 2)
            delimiter = ")" + text[index + 2:opening] + '"'
            end = text.find(delimiter, opening)
            end = size if end < 0 else end + len(delimiter)
            found.append((line, text[opening + 1:end - len(delimiter)]))
            line += text.count("\n", index, end)
            index = end
        elif character in "\"'" or (javascript and character == "`"):
            # A C++ digit separator (1'000) is no character literal.
            if character == "'" and not javascript and index > 0 and text[index - 1].isalnum():
                index += 1
                continue
            start, index = index, index + 1
            while index < size and text[index] != character:
                if text[index] == "\\":
                    index += 1
                elif text[index] == "\n" and character != "`":
                    break
                index += 1
            found.append((line, text[start + 1:index]))
            line += text.count("\n", start, index)
            index += 1
        else:
            if character == "\n":
                line += 1
            index += 1
    return found


def markup_lines(text):
    """Each line of HTML as (line, text), its comments blanked and their line breaks kept."""
    text = HTML_COMMENT.sub(lambda comment: "\n" * comment.group().count("\n"), text)
    return [(number, line.strip()) for number, line in enumerate(text.splitlines(), 1)]


def sources(root):
    """The program's C++ files, the page's JavaScript, markup and manifest under root, as paths
    from it."""
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        program = not OUTSIDE & set(relative.parts)
        if path.suffix in LITERAL_SOURCES | MARKUP and path.is_file() and program:
            yield relative.as_posix(), path


def faults(root):
    """What stands outside the catalogue under root, each as "file:line: why"."""
    found = []
    for name, path in sources(root):
        text = path.read_text(encoding="utf-8")
        if path.suffix in MARKUP:
            pieces = markup_lines(text)
        else:
            pieces = literals(text, path.suffix in (".js", ".webmanifest"))
        found.extend(f"{name}:{line}: Korean text outside the catalogue: \"{piece}\""
                     for line, piece in pieces if HANGUL.search(piece))
    return found


def main():
    found = faults(ROOT)
    for fault in found:
        print(fault)
    if found:
        return 1
    print("texts: every Korean text of the program stands in the catalogue")
    return 0


if __name__ == "__main__":
    sys.exit(main())
