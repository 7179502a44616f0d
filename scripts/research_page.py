#!/usr/bin/env python3
"""Sets RESEARCH_BASIS.md as a web page for the browser site, in large type for reading on a
tablet: DOIs and addresses become links, nothing is loaded from elsewhere.

usage: research_page.py RESEARCH_BASIS.md OUT.html
"""
import html
import re
import sys
from pathlib import Path

import markdown

STYLE = """
body { font-family: "Noto Sans CJK KR", "NanumGothic", sans-serif; font-size: 24px; line-height: 1.6;
  word-break: keep-all;
  color: #32373e; background: #f5f8fb; margin: 0; }
main { max-width: 46em; margin: 0 auto; padding: 24px 32px 64px; background: #ffffff; }
h1 { font-size: 36px; line-height: 1.3; }
h2 { font-size: 30px; margin-top: 48px; color: #2f5f80; }
li { margin: 8px 0; }
a { color: #2f5f80; overflow-wrap: anywhere; }
img { max-width: 100%; height: auto; border: 1px solid #c9d6e2; margin: 8px 0; }
table { border-collapse: collapse; margin: 16px 0; }
th, td { border: 1px solid #c9d6e2; padding: 8px 12px; vertical-align: top; text-align: left; }
code, pre { font-size: 20px; background: #eef3f8; }
pre { padding: 12px 16px; overflow-x: auto; }
"""


def linked(text: str) -> str:
    # Bare addresses and DOIs become links; markdown leaves them as text otherwise.
    text = re.sub(r"(?<![<(])(https://[^\s)>]+)", r"<\1>", text)
    return re.sub(r"\bdoi:(10\.[^\s]+[^\s.,;])", r"[doi:\1](https://doi.org/\1)", text)


def reading_page(text: str, images: bool = False) -> str:
    """The Markdown text as a page in the game's reading style; images only from the page's own
    place when images is set, and nothing else from anywhere."""
    title = text.splitlines()[0].lstrip("# ").strip()
    body = markdown.markdown(linked(text), extensions=["tables"], output_format="html")
    pictures = "img-src 'self' file:; " if images else ""
    return (
        "<!doctype html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        f"{pictures}style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'\">\n"
        f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n<main>\n"
        f"{body}\n</main>\n</body>\n</html>\n")


def main() -> None:
    source, target = Path(sys.argv[1]), Path(sys.argv[2])
    target.write_text(reading_page(source.read_text(encoding="utf-8")), encoding="utf-8")


if __name__ == "__main__":
    main()
