#!/usr/bin/env python3
"""A cold judgement against the cost of opening the database.

Runs, in turn, the sqlcipher shell (open the database with its key, read the
whole rhyme book) and quillora-check (judge one poem against the same book),
each a fresh process, and prints the median of the ratios of the pairs.

    bench/cold_check.py build/bin/quillora-check build/bin/lyrkabm.dll [--runs 21]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

POEM = "床前明月光，疑是地上霜。\n举头望明月，低头思故乡。\n"
DEFAULT_KEY = "%q9!z*&m=+w~k^p@r"


def timed(command, stdin=None):
    start = time.perf_counter()
    done = subprocess.run(command, input=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("check", help="the quillora-check program")
    parser.add_argument("db", help="the database both read")
    parser.add_argument("--book", default="中华新韵")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--sqlcipher", default="sqlcipher")
    args = parser.parse_args()

    key = os.environ.get("QUILLORA_DB_KEY", DEFAULT_KEY)
    shell_input = f"PRAGMA key='{key.replace(chr(39), chr(39) * 2)}';\nselect * from {args.book};\n".encode()
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8", delete=False) as poem:
        poem.write(POEM)
    check = [args.check, "--db", args.db, "--book", args.book, poem.name]
    shell = [args.sqlcipher, args.db]
    try:
        # One of each first, so that both find the file in the page cache.
        timed(shell, shell_input)
        timed(check)
        shells, checks, ratios = [], [], []
        for i in range(args.runs):
            # Alternate which goes first, so neither always follows the other.
            if i % 2:
                c = timed(check)
                s = timed(shell, shell_input)
            else:
                s = timed(shell, shell_input)
                c = timed(check)
            shells.append(s)
            checks.append(c)
            ratios.append(c / s)
    finally:
        os.unlink(poem.name)
    ms = lambda v: f"{v * 1000:.1f} ms"
    print(f"sqlcipher shell (open + read {args.book}): median {ms(statistics.median(shells))}")
    print(f"quillora-check (one poem, cold):          median {ms(statistics.median(checks))}")
    print(f"ratio check / shell over {args.runs} pairs: median {statistics.median(ratios):.2f} "
          f"(min {min(ratios):.2f}, max {max(ratios):.2f})")


if __name__ == "__main__":
    main()
