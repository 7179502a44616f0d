#!/usr/bin/env python3
"""The text check (scripts/check_texts.py): its reader of C++ and JavaScript finds the string
literals and skips the comments, and over a small tree it names each Korean literal outside the
catalogue by file and line and lets the tests' Korean be; of the page's markup and manifest it
reads the texts, not the comments."""
import importlib.util
import pathlib
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent.parent / "scripts" / "check_texts.py"
_spec = importlib.util.spec_from_file_location("check_texts", SCRIPT)
check_texts = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_texts)


class Literals(unittest.TestCase):
    def test_finds_the_literals_of_cpp_and_skips_its_comments(self):
        cases = [
            ('f("가나");', [(1, "가나")]),
            ('// "가"\nint x;', []),
            ('/* "가"\n */ g("나");', [(2, "나")]),
            ('"a\\"가";', [(1, 'a\\"가')]),
            ('"a"\n\n"가";', [(1, "a"), (3, "가")]),
            ('R"x(가 "나")x";', [(1, '가 "나"')]),
            ('u8R"(가\n나)" "다";', [(1, "가\n나"), (2, "다")]),
            ("int n = 1'000; h(\"가\");", [(1, "가")]),
            ("char c = 'a'; // '가'", [(1, "a")]),
            ('"http://a" // "가"', [(1, "http://a")]),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(check_texts.literals(source, javascript=False), expected)

    def test_finds_the_literals_of_javascript_and_skips_its_comments(self):
        cases = [
            ("notify('가');", [(1, "가")]),
            ('a = "나"; // "다"', [(1, "나")]),
            ("t = `가 ${n}\n나`;", [(1, "가 ${n}\n나")]),
            ("/* `가` */ b = 'x';", [(1, "x")]),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(check_texts.literals(source, javascript=True), expected)


class Faults(unittest.TestCase):
    def tree(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        return root

    def test_names_each_korean_literal_outside_the_catalogue_by_file_and_line(self):
        root = self.tree({
            "game/screen.cpp": '// "주석" is a comment\nshow("시작하기");\nshow("Start");\n',
            "game/screen.h": "inline constexpr auto A = u8\"ㄱ\";\n",
            "game/language_texts.def": 'TAVLO_TEXT(START, "시작하기")\n',
            "tests/screen_test.cpp": 'EXPECT_EQ(text, "시작하기");\n',
            "page/page.js": "// 한국어\nconst a = `기록`;\n",
        })
        self.assertEqual(check_texts.faults(root), [
            'game/screen.cpp:2: Korean text outside the catalogue: "시작하기"',
            'game/screen.h:1: Korean text outside the catalogue: "ㄱ"',
            'page/page.js:2: Korean text outside the catalogue: "기록"',
        ])

    def test_reads_the_pages_markup_and_manifest_by_their_texts_not_their_comments(self):
        root = self.tree({
            "web/index.html": '<!doctype html>\n<!-- "홈 화면에 추가"\n  -->\n'
                              '<h1>@GAME_TITLE@</h1>\n<button aria-label="관리">@PEOPLE_TEXT::CORNER@'
                              '</button>\n<p>\n  불러오는 중</p>\n',
            "web/manifest.webmanifest": '{\n  "name": "@PAGE_TEXT::APP_NAME@",\n'
                                        '  "description": "어르신 놀이"\n}\n',
            "docs/page.html": "<p>안내</p>\n",
        })
        self.assertEqual(check_texts.faults(root), [
            'web/index.html:5: Korean text outside the catalogue: '
            '"<button aria-label="관리">@PEOPLE_TEXT::CORNER@</button>"',
            'web/index.html:7: Korean text outside the catalogue: "불러오는 중</p>"',
            'web/manifest.webmanifest:3: Korean text outside the catalogue: "어르신 놀이"',
        ])


if __name__ == "__main__":
    unittest.main()
