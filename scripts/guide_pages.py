#!/usr/bin/env python3
"""Sets the Korean guides as web pages, made like the research page, into one folder that every
build carries: each guide as NAME.html beside the others, and the screenshots they show in
screenshots/ under it. A link to another guide goes to its page.

usage: guide_pages.py OUT_DIR GUIDE.md...
"""
import re
import shutil
import sys
from pathlib import Path

from research_page import reading_page

IMAGE = re.compile(r"(!\[[^\]]*\]\()([^)\s]+)(\))")
GUIDE_LINK = re.compile(r"(\]\()([^)\s/]+)\.md((?:#[^)]*)?\))")


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    (out / "screenshots").mkdir(parents=True, exist_ok=True)
    for name in sys.argv[2:]:
        source = Path(name)
        text = source.read_text(encoding="utf-8")

        def picture(match: re.Match) -> str:
            image = (source.parent / match.group(2)).resolve()
            if not image.is_file():
                raise SystemExit(f"guide_pages.py: {source}: no image {match.group(2)}")
            shutil.copyfile(image, out / "screenshots" / image.name)
            return f"{match.group(1)}screenshots/{image.name}{match.group(3)}"

        text = GUIDE_LINK.sub(r"\g<1>\g<2>.html\g<3>", IMAGE.sub(picture, text))
        (out / f"{source.stem}.html").write_text(reading_page(text, images=True), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
