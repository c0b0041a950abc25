#!/usr/bin/env python3
"""How the checker judges the ci of 宋词三百首 by the rules, with 词林正韵.

Each ci of 宋词三百首 in the library (found as fit_forms.py finds them; run
`npm ci` in tools/data/poetry first) is judged with --rules under its tune
name: the form of the tune that fits best across the three pattern books.
Reports how many are 合律, how many have 出韵 feet, the faults by kind, and
the same for the ci whose lines are exactly those of the form chosen (a ci
that does not fit its form has its rhyme positions guessed).

  ci.py --check build/bin/quillora-check --db build/bin/lyrkabm.dll [--list]
"""
import argparse
import collections
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'data', 'poetry'))
from fit_forms import song_ci_300  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--check', required=True)
    ap.add_argument('--db', required=True)
    ap.add_argument('--list', action='store_true', help='list every ci that fits its form and has a fault')
    args = ap.parse_args()

    poems = song_ci_300()
    requests = [{'poem': body.replace('\r\n', '\n'), 'book': '词林正韵', 'tune': title.split('·')[0],
                 'title': title, 'rules': True} for title, _, body, *_ in poems]
    text = ''.join(json.dumps(r, ensure_ascii=False) + '\n' for r in requests)
    out = subprocess.run([args.check, '--db', args.db, '--batch'], input=text, capture_output=True, text=True).stdout
    results = [json.loads(line).get('rules') or {} for line in out.splitlines()]

    def report(name, pairs):
        kinds = collections.Counter(f['kind'] for _, r in pairs for f in r.get('faults', []))
        ok = sum(1 for _, r in pairs if r.get('ok'))
        rhyme = sum(1 for _, r in pairs if any(f['kind'] == '出韵' for f in r.get('faults', [])))
        licences = collections.Counter(f['kind'] for _, r in pairs for f in r.get('licensed', []))
        print(f'{name}: {len(pairs)} ci, 合律 {ok}, with 出韵 {rhyme}')
        print('  faults:', ', '.join(f'{k} {v}' for k, v in kinds.most_common()))
        print('  licences:', ', '.join(f'{k} {v}' for k, v in licences.most_common()))

    pairs = list(zip(poems, results))
    report('宋词三百首', pairs)
    fit = [(p, r) for p, r in pairs
           if r and not any(f['kind'] in ('字数', '句数') for f in r.get('faults', []))]
    report('that fit the form chosen', fit)
    if args.list:
        for p, r in fit:
            if r.get('ok'):
                continue
            print(f"\n《{p[0]}》 {p[1]} (form {r.get('form')}, {r.get('book')})")
            for line in p[2].split('\r\n'):
                print('   ', line)
            for f in r.get('faults', []):
                print(f"  · {f['line']}.{f['pos']} {f['kind']}: {f['text']}")
    return 0


if __name__ == '__main__':
    sys.exit(main())
