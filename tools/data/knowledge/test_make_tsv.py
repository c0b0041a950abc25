#!/usr/bin/env python3
"""Tests of make_tsv.py: python3 tools/data/knowledge/test_make_tsv.py"""
import pathlib
import tempfile
import unittest

import make_tsv

BODY = "第一段" + "字" * 300


class EscapeTest(unittest.TestCase):
    def test_round_trip_of_every_escaped_character(self):
        for text in ["a\\tb", "行一\r\n行二", "x\ty", "\\\\\r\n\\", "尾\\"]:
            with self.subTest(text=text):
                escaped = make_tsv.escape(text)
                self.assertNotIn("\t", escaped)
                self.assertNotIn("\n", escaped)
                self.assertNotIn("\r", escaped)
                self.assertEqual(make_tsv.unescape(escaped), text)

    def test_backslash_before_letter_is_doubled(self):
        self.assertEqual(make_tsv.escape("\\n"), "\\\\n")


class PageTest(unittest.TestCase):
    def write(self, name, text):
        path = pathlib.Path(self.dir.name) / name
        path.write_text(text, encoding="utf-8")
        return path

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def test_paragraphs_joined_by_crlf_and_blank_lines_dropped(self):
        path = self.write("01-平仄.txt", f"平仄\n\n{BODY}  \n\n　　白日依山尽\n")
        title, content = make_tsv.read_page(path)
        self.assertEqual(title, "平仄")
        self.assertEqual(content, f"{BODY}\r\n　　白日依山尽")

    def test_rejected_pages(self):
        cases = {
            "title differs from name": ("01-平仄.txt", f"四声\n{BODY}\n"),
            "too short": ("01-平仄.txt", "平仄\n太短\n"),
            "too long": ("01-平仄.txt", "平仄\n" + "字" * 1501 + "\n"),
            "tab in text": ("01-平仄.txt", f"平仄\n{BODY}\tx\n"),
            "byte-order mark": ("01-平仄.txt", f"\ufeff平仄\n{BODY}\n"),
        }
        for case, (name, text) in cases.items():
            with self.subTest(case=case):
                with self.assertRaises(make_tsv.PageError):
                    make_tsv.read_page(self.write(name, text))

    def test_table_lists_pages_in_file_order_and_check_spots_stale_table(self):
        pages = pathlib.Path(self.dir.name) / "pages"
        pages.mkdir()
        (pages / "02-乙.txt").write_text(f"乙\n{BODY}\n", encoding="utf-8")
        (pages / "01-甲.txt").write_text(f"甲\n{BODY}\n{BODY}\n", encoding="utf-8")
        out = pathlib.Path(self.dir.name) / "常识.tsv"
        args = ["--pages", str(pages), "--out", str(out)]
        self.assertEqual(make_tsv.main(args), 0)
        lines = out.read_text(encoding="utf-8").split("\n")
        self.assertEqual(lines[0], "标题\t内容")
        self.assertEqual(lines[1], f"甲\t{BODY}\\r\\n{BODY}")
        self.assertEqual(lines[2], f"乙\t{BODY}")
        self.assertEqual(lines[3], "")
        self.assertEqual(make_tsv.main(args + ["--check"]), 0)
        (pages / "02-乙.txt").write_text(f"乙\n{BODY}改\n", encoding="utf-8")
        self.assertEqual(make_tsv.main(args + ["--check"]), 1)


if __name__ == "__main__":
    unittest.main()
