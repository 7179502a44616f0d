#!/usr/bin/env python3
"""Checks that every Korean text the program can show or say is written in the text catalogue's
table, time_orientation/language_texts.def, and nowhere else: it reads the program's C++ and the
page's JavaScript, skips their comments, and names each string literal that holds Hangul by file
and line. The tests, the fuzz targets, the tools and the documents may write Korean as they like;
the few literals still waiting to move are listed in KNOWN below. Prints each fault and exits 1 on
any."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Folders whose files are not the program: the tests, the fuzz targets and the developers' tools
# (the screenshot tour's and the benchmark's sample players and games) write Korean of their own.
OUTSIDE = {"build", "tests", "fuzz", "tools", "scripts", "cmake", "packaging", "docs",
           "node_modules", ".git"}
# Hangul syllables, the Jamo and the compatibility Jamo.
HANGUL = re.compile("[\u1100-\u11ff\u3130-\u318f\ua960-\ua97f\uac00-\ud7a3\ud7b0-\ud7ff]")
# The browser's files, which are being rewritten as JavaScript libraries and ES modules: each
# holds these texts until it reads them from the catalogue, where each already stands under the
# name beside it (so the page's font has their glyphs). A text gone from its file is a fault too,
# so the list shrinks as they move.
KNOWN = {
    "time_orientation/web/web_host.cpp": [
        # SPEECH_TEXT::ADD_VOICE_BROWSER
        "기기의 설정에서 한국어 음성(텍스트 음성 변환)을 추가하거나 다른 브라우저를 쓰세요.",
    ],
}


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


def sources(root):
    """The program's C++ files and the page's JavaScript under root, as paths from it."""
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        program = not OUTSIDE & set(relative.parts)
        if path.suffix in (".cpp", ".h", ".js") and path.is_file() and program:
            yield relative.as_posix(), path


def faults(root, known_texts):
    """What stands outside the catalogue under root, each as "file:line: why", and the known
    texts no longer found."""
    found = []
    seen = set()
    for name, path in sources(root):
        seen.add(name)
        known = list(known_texts.get(name, []))
        for line, literal in literals(path.read_text(encoding="utf-8"), path.suffix == ".js"):
            if not HANGUL.search(literal):
                continue
            if literal in known:
                known.remove(literal)
            else:
                found.append(f"{name}:{line}: Korean text outside the catalogue: \"{literal}\"")
        found.extend(f"{name}: no longer holds the known text \"{text}\": take it off the list in "
                     f"scripts/check_texts.py" for text in known)
    found.extend(f"{name}: listed in scripts/check_texts.py but not found"
                 for name in sorted(set(known_texts) - seen))
    return found


def main():
    found = faults(ROOT, KNOWN)
    for fault in found:
        print(fault)
    if found:
        return 1
    print("texts: every Korean text of the program stands in the catalogue")
    return 0


if __name__ == "__main__":
    sys.exit(main())
