#!/usr/bin/env python3
"""Cuts a font down to the characters of the given text files and renames its family.

The browser build ships only the glyphs the game can show. A cut-down font is a modified version
under the SIL Open Font License, which keeps the original's reserved names for the original, so the
result is renamed.

usage: subset_font.py FONT[#INDEX] OUTPUT FAMILY TEXT_FILE...

A font collection (.ttc) takes the index of its face after "#".
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def main(font_path, output_path, family, *text_paths):
    text = "".join(open(path, encoding="utf-8").read() for path in text_paths)
    characters = sorted({ord(character) for character in text if character.isprintable()} | {ord(" ")})
    options = subset.Options()
    options.layout_features = ["*"]
    options.notdef_outline = True
    path, _, index = font_path.partition("#")
    font = TTFont(path, fontNumber=int(index or 0))
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17, 18, 21, 22):
            names.removeNames(nameID=record.nameID)
    for name_id, value in ((1, family), (2, "Regular"), (3, family + " Regular"),
                           (4, family + " Regular"), (6, family.replace(" ", "") + "-Regular")):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)
    font.save(output_path)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
