#!/usr/bin/env python3
"""Checks the tone marks quoted in the pages against the rhyme books.

A page marks a quoted line as 汉字（○●…） for 平水韵 and 汉字〔○●…〕 for
中华新韵; the marks stand for the last characters before the bracket.
○ △ ask for a level tone, ● ▲ for an oblique one, ⊙ ◎ for either.
A character with both readings passes either mark and is listed, so that a
reader can confirm the reading meant in that line. Reads the source tables
under ../shared/data beside the clone (a writing aid only; the build never runs it).
"""
import json
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
BOOKS = HERE.parents[2].parent / "shared" / "data" / "rhymebooks"
MARKED = re.compile(r"([\u4e00-\u9fff]+)([（〔])([○●⊙◎△▲]+)[）〕]")


def pingshui():
    data = json.loads((BOOKS / "Pingshui_Rhyme.json").read_text(encoding="utf-8"))
    tones = {}
    for part, groups in data.items():
        level = part in ("上平声部", "下平声部")
        for chars in groups.values():
            for c in chars:
                tones.setdefault(c, set()).add("○" if level else "●")
    return tones


def xinyun():
    data = json.loads((BOOKS / "Xinyun_Rhyme.json").read_text(encoding="utf-8"))
    tones = {}
    for group in data.values():
        for tone, chars in group.items():
            for c in chars:
                tones.setdefault(c, set()).add("○" if tone == "平" else "●")
    return tones


def main():
    books = {"（": pingshui(), "〔": xinyun()}
    faults = 0
    for path in sorted((HERE / "pages").glob("*.txt")):
        text = path.read_text(encoding="utf-8")
        for m in MARKED.finditer(text):
            chars, marks = m.group(1), m.group(3)
            book = books[m.group(2)]
            if len(chars) < len(marks):
                print(f"{path.name}: {chars}{marks}: fewer characters than marks")
                faults += 1
                continue
            for c, mark in zip(chars[-len(marks):], marks):
                want = {"○": "○", "△": "○", "●": "●", "▲": "●"}.get(mark)
                have = book.get(c, set())
                if want is None:
                    continue
                if not have:
                    print(f"{path.name}: {chars}: {c} is not in the book")
                elif want not in have:
                    print(f"{path.name}: {chars}: {c} marked {mark}, book says {''.join(sorted(have))}")
                    faults += 1
                elif len(have) > 1:
                    print(f"{path.name}: {chars}: {c} has both readings (marked {mark})")
    print(f"{faults} wrong marks")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
