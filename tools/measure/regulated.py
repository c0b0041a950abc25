#!/usr/bin/env python3
"""How the checker judges the regulated poems of 唐诗三百首 and 千家诗.

Reads the library (data/诗词库.tsv, first 799 rows), takes the poems that the
chinese-poetry package (dist/mengxue) types as 五言/七言 绝句 or 律诗, and
reports the share judged 合律 and the number of false rhyme-change reports:

  before  the old checker, each poem against the best 常用词谱 form of its
          shape, as a writer would pick it (合律: no ¤ and no 换韵 message)
  after   the new checker with --rules --tune auto --book 平水韵 (ok: true)

Every classic the rules call faulty is listed with its faults.

  regulated.py --poetry node_modules/chinese-poetry/dist/mengxue \
      --old /work/baseline/quillora-check --old-db /work/baseline/lyrkabm.dll \
      --new build/bin/quillora-check --new-db build/bin/lyrkabm.dll
"""
import argparse
import json
import os
import subprocess
import sys

TYPES = {"五言绝句": (5, "五绝"), "七言绝句": (7, "七绝"), "五言律诗": (5, "五律"), "七言律诗": (7, "七律")}
STARTS = ["平起首句入韵", "平起首句不入韵", "仄起首句入韵", "仄起首句不入韵"]


def t2s(texts):
    out = subprocess.run(["opencc", "-c", "t2s"], input="\n".join(texts), capture_output=True, text=True,
                         check=True).stdout
    return out.split("\n")[: len(texts)]


def library(path, rows=799):
    poems = []
    with open(path, encoding="utf-8") as f:
        next(f)
        for i, line in enumerate(f):
            if i >= rows:
                break
            cells = line.rstrip("\n").split("\t")
            if len(cells) < 3:
                continue
            body = cells[2].replace("\\r\\n", "\n").replace("\\n", "\n")
            poems.append({"title": cells[0], "author": cells[1], "poem": body})
    return poems


def typed_titles(poetry):
    """(title, author) -> type, in simplified characters."""
    entries = []
    for name in ("tangshisanbaishou.json", "qianjiashi.json"):
        with open(os.path.join(poetry, name), encoding="utf-8") as f:
            data = json.load(f)
        for section in data["content"]:
            for poem in section["content"]:
                author = poem.get("author") or ""
                author = author.split("）")[-1]
                entries.append((poem["chapter"], author, section["type"]))
    simple = t2s([e[0] for e in entries] + [e[1] for e in entries] + [e[2] for e in entries])
    n = len(entries)
    return [(simple[i], simple[n + i], simple[2 * n + i]) for i in range(n)]


def batch(tool, db, requests):
    text = "".join(json.dumps(r, ensure_ascii=False) + "\n" for r in requests)
    out = subprocess.run([tool, "--db", db, "--batch"], input=text, capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines()]


def verse_lines(poem):
    return [l for l in poem.replace("\r", "").split("\n") if l.strip()]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--library", default=os.path.join(os.path.dirname(__file__), "../../data/诗词库.tsv"))
    ap.add_argument("--poetry", required=True)
    ap.add_argument("--old", default="/work/baseline/quillora-check")
    ap.add_argument("--old-db", default="/work/baseline/lyrkabm.dll")
    ap.add_argument("--new", required=True)
    ap.add_argument("--new-db", required=True)
    ap.add_argument("--list", action="store_true", help="list every poem the rules call faulty")
    args = ap.parse_args()

    typed = typed_titles(args.poetry)
    poems, seen = [], set()
    for i, p in enumerate(library(args.library)):
        kinds = [t for (title, author, t) in typed if title == p["title"] and t in TYPES and
                 (not author or author == p["author"])]
        if not kinds or i in seen:
            continue
        seen.add(i)
        p["type"] = kinds[0]
        poems.append(p)

    # Before: every 常用词谱 form of the poem's shape; the writer keeps the best.
    requests, owners = [], []
    for k, p in enumerate(poems):
        size, prefix = TYPES[p["type"]]
        lines = verse_lines(p["poem"])
        if prefix.endswith("律") and len(lines) != 8:
            continue  # 排律: no form of the old pattern book fits
        for start in STARTS:
            requests.append({"poem": p["poem"], "book": "平水韵", "tune": prefix + start, "title": p["title"]})
            owners.append(k)
    before = {}
    for k, r in zip(owners, batch(args.old, args.old_db, requests)):
        wrong = r.get("marks", "").count("¤")
        change = "换韵" in r.get("summary", "")
        score = (wrong + (1 if change else 0), wrong)
        if k not in before or score < before[k][0]:
            before[k] = (score, wrong == 0 and not change, change)

    after = batch(args.new, args.new_db,
                  [{"poem": p["poem"], "book": "平水韵", "tune": "auto", "rules": True, "title": p["title"]}
                   for p in poems])

    n = len(poems)
    old_ok = sum(1 for k in range(n) if k in before and before[k][1])
    old_change = sum(1 for k in range(n) if k in before and before[k][2])
    new_ok = sum(1 for r in after if r.get("rules", {}).get("ok"))
    new_rhyme = sum(1 for r in after if any(f["kind"] == "出韵" for f in r.get("rules", {}).get("faults", [])))
    new_change = sum(1 for r in after if "换韵" in r.get("summary", ""))
    print(f"poems: {n} (唐诗三百首 and 千家诗 regulated verse found in the library)")
    print(f"before: 合律 {old_ok}/{n} = {old_ok / n:.1%}; 换韵 reported for {old_change} poems")
    print(f"after:  合律 {new_ok}/{n} = {new_ok / n:.1%}; 出韵 reported for {new_rhyme} poems "
          f"(the plain judgement still says 换韵 for {new_change})")
    for kind in TYPES:
        ks = [k for k in range(n) if poems[k]["type"] == kind]
        if not ks:
            continue
        o = sum(1 for k in ks if k in before and before[k][1])
        a = sum(1 for k in ks if after[k].get("rules", {}).get("ok"))
        print(f"  {kind}: {len(ks)} poems, 合律 before {o} ({o / len(ks):.0%}), after {a} ({a / len(ks):.0%})")
    kinds = {}
    for r in after:
        for f in r.get("rules", {}).get("faults", []):
            kinds[f["kind"]] = kinds.get(f["kind"], 0) + 1
    print("faults by kind:", ", ".join(f"{k} {v}" for k, v in sorted(kinds.items(), key=lambda x: -x[1])))
    if args.list:
        for p, r in zip(poems, after):
            rules = r.get("rules", {})
            if rules.get("ok"):
                continue
            print(f"\n《{p['title']}》 {p['author']} ({p['type']}, form {rules.get('form')})")
            for line in verse_lines(p["poem"]):
                print("   ", line)
            for f in rules.get("faults", []):
                print(f"  · {f['line']}.{f['pos']} {f['kind']}: {f['text']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
