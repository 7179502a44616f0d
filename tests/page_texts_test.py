#!/usr/bin/env python3
"""The page's texts written in from the catalogue (scripts/page_texts.py): each mark becomes its
text, escaped for HTML or for a JSON string; a name the catalogue lacks, a stray at sign or a
manifest broken by its texts stops the build with the file and the line; and every mark of the
page's own markup and manifest names a text of the catalogue as page_constants prints it (the tool
named by TAVLO_PAGE_CONSTANTS)."""
import importlib.util
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCRIPT = ROOT / "scripts" / "page_texts.py"
_spec = importlib.util.spec_from_file_location("page_texts", SCRIPT)
page_texts = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(page_texts)

TEXTS = {
    "GAME_TITLE": "Tavlo",
    "PEOPLE_TEXT::START": "시작하기",
    "PAGE_TEXT::LOADING": "불러오는 중입니다…",
    "PAGE_TEXT::ODD": "<b>\"A&B\"</b> 'x' \\ 끝\n다음",
}


class Fill(unittest.TestCase):
    def test_writes_each_text_escaped_for_where_it_stands(self):
        cases = [
            (".html", "<h1>@GAME_TITLE@</h1>", "<h1>Tavlo</h1>"),
            (".html", '<button aria-label="@PEOPLE_TEXT::START@">@PEOPLE_TEXT::START@</button>\n',
             '<button aria-label="시작하기">시작하기</button>\n'),
            (".html", "<p>@PAGE_TEXT::LOADING@</p>", "<p>불러오는 중입니다…</p>"),
            (".html", '<p title="@PAGE_TEXT::ODD@">',
             '<p title="&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt; &#x27;x&#x27; \\ 끝\n다음">'),
            (".html", "<p>no marks</p>", "<p>no marks</p>"),
            (".webmanifest", '{"name": "@GAME_TITLE@: @PEOPLE_TEXT::START@"}',
             '{"name": "Tavlo: 시작하기"}'),
            (".webmanifest", '{"name": "@PAGE_TEXT::ODD@"}',
             '{"name": "<b>\\"A&B\\"</b> \'x\' \\\\ 끝\\n다음"}'),
        ]
        for suffix, template, expected in cases:
            with self.subTest(template=template):
                self.assertEqual(page_texts.fill(template, TEXTS, suffix), expected)

    def test_a_manifests_text_reads_back_as_it_stands_in_the_catalogue(self):
        filled = page_texts.fill('{"description": "@PAGE_TEXT::ODD@"}', TEXTS, ".webmanifest")
        self.assertEqual(json.loads(filled)["description"], TEXTS["PAGE_TEXT::ODD"])

    def test_refuses_what_the_catalogue_cannot_fill(self):
        cases = [
            (".html", "<p>\n@PEOPLE_TEXT::STRAT@</p>",
             "line 2: no text named PEOPLE_TEXT::STRAT in the catalogue"),
            (".html", "<p>@GAME_TITLE@ @NOPE@</p>", "line 1: no text named NOPE in the catalogue"),
            (".html", "<p>@PEOPLE_TEXT:START@</p>", "line 1: an at sign outside a text's mark"),
            (".html", "<p>@people_text::start@</p>", "line 1: an at sign outside a text's mark"),
            (".html", "<p>mail@example.org</p>", "line 1: an at sign outside a text's mark"),
            (".webmanifest", '{"name": @GAME_TITLE@}', "not JSON once filled"),
            (".css", "p { content: '@GAME_TITLE@'; }", "no escaping known for a .css file"),
        ]
        for suffix, template, fault in cases:
            with self.subTest(template=template):
                with self.assertRaises(page_texts.TextError) as raised:
                    page_texts.fill(template, TEXTS, suffix)
                self.assertIn(fault, str(raised.exception))

    def test_the_command_rewrites_the_files_or_stops_naming_the_fault(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "texts.json").write_text(json.dumps(TEXTS), encoding="utf-8")
            page, manifest = root / "index.html", root / "manifest.webmanifest"
            page.write_text("<title>@GAME_TITLE@</title>\n", encoding="utf-8")
            manifest.write_text('{"name": "@PEOPLE_TEXT::START@"}\n', encoding="utf-8")
            command = [sys.executable, str(SCRIPT), str(root / "texts.json"), str(page), str(manifest)]
            done = subprocess.run(command, capture_output=True, text=True, check=False)
            self.assertEqual((done.returncode, done.stderr), (0, ""))
            self.assertEqual(page.read_text(encoding="utf-8"), "<title>Tavlo</title>\n")
            self.assertEqual(manifest.read_text(encoding="utf-8"), '{"name": "시작하기"}\n')

            page.write_text("<title>@GAME_TITEL@</title>\n", encoding="utf-8")
            done = subprocess.run(command[:-1], capture_output=True, text=True, check=False)
            self.assertEqual(done.returncode, 1)
            self.assertIn("index.html: line 1: no text named GAME_TITEL", done.stderr)
            self.assertEqual(page.read_text(encoding="utf-8"), "<title>@GAME_TITEL@</title>\n")


TOOL = os.environ.get("TAVLO_PAGE_CONSTANTS")


@unittest.skipUnless(TOOL, "TAVLO_PAGE_CONSTANTS names no page_constants tool")
class ThePagesOwnFiles(unittest.TestCase):
    def test_every_mark_of_the_markup_and_the_manifest_names_a_text_of_the_catalogue(self):
        printed = subprocess.run([TOOL, "texts"], capture_output=True, text=True, check=True).stdout
        texts = json.loads(printed)
        self.assertEqual(texts["GAME_TITLE"], "Tavlo")
        self.assertEqual(texts["PEOPLE_TEXT::START"], "시작하기")
        web = ROOT / "time_orientation" / "web"
        for name in ("index.html", "manifest.webmanifest"):
            with self.subTest(file=name):
                template = (web / name).read_text(encoding="utf-8")
                self.assertTrue(page_texts.MARK.search(template), "the file names its texts")
                page_texts.fill(template, texts, pathlib.Path(name).suffix)


if __name__ == "__main__":
    unittest.main()
