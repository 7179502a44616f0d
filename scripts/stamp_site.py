#!/usr/bin/env python3
"""Names one build of the browser site, so two builds never mix in a browser.

usage: stamp_site.py SITE SERVICE_WORKER_TEMPLATE

The build's name is a hash of every file the site serves. It goes into the page (a meta tag, and
the addresses of its style sheets, its script, the modules the script imports, the program and
the font, so no cache between the browser and the host hands an older copy of one of them to a
newer page, and the service worker serves each page its own build's files) and into the program's
script, which the page checks against its own. The service worker is written from its template with the build's
name and each file's SHA-256: it keeps exactly these files, under a cache named after the build.

Stamping again after a file changed gives a new name: the stamps of an earlier run are taken out
before the hash is made.
"""
import hashlib
import json
import re
import sys
from pathlib import Path

WORKER = "service-worker.js"
# Kept for the site's visitors but not served to the game: the archive and the research's source.
LEFT_OUT = {WORKER, "RESEARCH_BASIS.md"}
META = re.compile(r'(<meta name="tavlo-build" content=")[0-9a-f]*(">)')
VERSIONED = re.compile(r'((?:href|src)="(?:page\.css|page_constants\.css|page\.js))(?:\?v=[0-9a-f]+)?(")')
# A module's imports of the page's other modules: a relative address loses the importer's "?v=".
IMPORT = re.compile(r'((?:^|\n)(?:import|export)\b[^;]*?\bfrom "\.{1,2}/[^"?]+\.js)(?:\?v=[0-9a-f]+)?(")')
PROGRAM_STAMP = re.compile(r'\n?Module\.tavloBuild = "[0-9a-f]*";\n$')
FONT = re.compile(r'(url\("fonts/[^"?]+)(?:\?v=[0-9a-f]+)?("\))')


def is_module(name: str) -> bool:
    """The page's script and its modules, in page/."""
    return name == "page.js" or (name.startswith("page/") and name.endswith(".js"))


def unstamped(site: Path) -> dict[str, bytes]:
    files = {}
    for path in sorted(site.rglob("*")):
        name = path.relative_to(site).as_posix()
        if not path.is_file() or name in LEFT_OUT:
            continue
        data = path.read_bytes()
        if name == "index.html":
            text = META.sub(r"\g<1>\g<2>", data.decode("utf-8"))
            data = VERSIONED.sub(r"\g<1>\g<2>", text).encode("utf-8")
        elif name == "page.css":
            data = FONT.sub(r"\g<1>\g<2>", data.decode("utf-8")).encode("utf-8")
        elif is_module(name):
            data = IMPORT.sub(r"\g<1>\g<2>", data.decode("utf-8")).encode("utf-8")
        elif name == "tavlo.js":
            data = PROGRAM_STAMP.sub("\n", data.decode("utf-8"), count=1).encode("utf-8")
        files[name] = data
    return files


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site = Path(sys.argv[1])
    template = Path(sys.argv[2]).read_text(encoding="utf-8")
    files = unstamped(site)
    for needed in ("index.html", "page.js", "tavlo.js", "tavlo.wasm"):
        if needed not in files:
            print(f"stamp_site.py: {site} has no {needed}", file=sys.stderr)
            return 1
    whole = hashlib.sha256()
    for name, data in files.items():
        whole.update(name.encode("utf-8") + b"\0" + hashlib.sha256(data).digest())
    build = whole.hexdigest()[:12]

    page = files["index.html"].decode("utf-8")
    if not META.search(page):
        print("stamp_site.py: index.html has no tavlo-build meta tag", file=sys.stderr)
        return 1
    page = META.sub(rf"\g<1>{build}\g<2>", page)
    page = VERSIONED.sub(rf"\g<1>?v={build}\g<2>", page)
    files["index.html"] = page.encode("utf-8")
    files["tavlo.js"] = files["tavlo.js"].rstrip(b"\n") + f'\nModule.tavloBuild = "{build}";\n'.encode()
    stamped = ["index.html", "tavlo.js"]
    for name in filter(is_module, list(files)):
        files[name] = IMPORT.sub(rf"\g<1>?v={build}\g<2>", files[name].decode("utf-8")).encode("utf-8")
        stamped.append(name)
    if "page.css" in files:
        files["page.css"] = FONT.sub(rf"\g<1>?v={build}\g<2>", files["page.css"].decode("utf-8")).encode("utf-8")
        stamped.append("page.css")
    for name in stamped:
        (site / name).write_bytes(files[name])

    digests = {name: hashlib.sha256(data).hexdigest() for name, data in files.items()}
    # The marks are strings of the template, so that it stays JavaScript (and can be linted); the
    # list of files takes the place of its string, quotes and all.
    for mark in ("@BUILD@", '"@FILES@"'):
        if mark not in template:
            print(f"stamp_site.py: the service worker's template has no {mark}", file=sys.stderr)
            return 1
    worker = template.replace("@BUILD@", build).replace(
        '"@FILES@"', json.dumps(digests, indent=2, ensure_ascii=False))
    (site / WORKER).write_text(worker, encoding="utf-8")
    print(build)
    return 0


if __name__ == "__main__":
    sys.exit(main())
