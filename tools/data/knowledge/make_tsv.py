#!/usr/bin/env python3
"""Writes data/常识.tsv from the page files in pages/.

Each page file is named NN-标题.txt: its first line is the title, every
further non-empty line is one paragraph. Paragraphs are joined by CR LF,
the line break the knowledge window shows.

    python3 tools/data/knowledge/make_tsv.py          # write the table
    python3 tools/data/knowledge/make_tsv.py --check  # fail if it is stale
"""
import argparse
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
PAGES = HERE / "pages"
TABLE = HERE.parents[2] / "data" / "常识.tsv"

MIN_CHARS = 300
MAX_CHARS = 1500


class PageError(Exception):
    pass


def escape(field):
    # Backslash first, so the escapes added after it stay single.
    return (field.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\n", "\\n").replace("\r", "\\r"))


def unescape(field):
    out, i = [], 0
    table = {"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}
    while i < len(field):
        c = field[i]
        if c == "\\" and i + 1 < len(field) and field[i + 1] in table:
            out.append(table[field[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_page(path):
    """Returns (title, content) of one page file."""
    raw = path.read_bytes()
    if raw.startswith(b"\xef\xbb\xbf"):
        raise PageError(f"{path.name}: starts with a byte-order mark")
    lines = raw.decode("utf-8").splitlines()
    if not lines or not lines[0].strip():
        raise PageError(f"{path.name}: the first line must be the title")
    title = lines[0].strip()
    expected = path.stem.split("-", 1)[-1]
    if title != expected:
        raise PageError(f"{path.name}: title {title!r} differs from the file name")
    paragraphs = [line.rstrip() for line in lines[1:] if line.strip()]
    for p in paragraphs:
        if "\t" in p:
            raise PageError(f"{path.name}: tab inside a paragraph")
    content = "\r\n".join(paragraphs)
    length = len(content)
    if not MIN_CHARS <= length - 2 * content.count("\r\n") or length > MAX_CHARS:
        raise PageError(f"{path.name}: {length} characters, outside "
                        f"{MIN_CHARS}..{MAX_CHARS}")
    return title, content


def page_files(folder):
    files = sorted(folder.glob("*.txt"))
    if not files:
        raise PageError(f"no pages in {folder}")
    return files


def render(pages):
    rows = ["标题\t内容"]
    rows += [escape(t) + "\t" + escape(c) for t, c in pages]
    return "\n".join(rows) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the stored table instead of writing it")
    parser.add_argument("--pages", type=pathlib.Path, default=PAGES)
    parser.add_argument("--out", type=pathlib.Path, default=TABLE)
    args = parser.parse_args(argv)
    try:
        pages = [read_page(p) for p in page_files(args.pages)]
    except PageError as e:
        print(f"make_tsv: {e}", file=sys.stderr)
        return 1
    text = render(pages)
    if args.check:
        current = args.out.read_text(encoding="utf-8") if args.out.exists() else None
        if current != text:
            print(f"make_tsv: {args.out} is out of date; run make_tsv.py",
                  file=sys.stderr)
            return 1
    else:
        args.out.parent.mkdir(parents=True, exist_ok=True)
        args.out.write_bytes(text.encode("utf-8"))
    for n, (title, content) in enumerate(pages, 1):
        print(f"{n:2d} {title}\t{len(content)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
