"""How many ci of 宋词三百首 in the library have the line structure of a
form of their tune.

A poem fits a form when its sequence of line lengths (the library's text
lines, cut at ，。？！；, so a 读 pause stays in its line) is the form's
sequence of pattern line lengths. Before: the one form of the tune in
常用词谱. After: any form of the tune or of one of its other names in
常用词谱, 白香词谱 and 钦定词谱. The tune is the part of the title before "·";
where that names no tune, the part after it (渡江云三犯·渡江云).
"""
import re
import sys

from common import CANON, CIPU, CP, load_json, read_tsv
from derive_library import clean_title

BOOKS = ['常用词谱', '白香词谱', '钦定词谱']
HAN = re.compile(r'[\u3400-\u9fff□]')


def shape(lines):
    return tuple(len(HAN.findall(l)) for l in lines if HAN.search(l))


def pattern_shape(gelv):
    return tuple(len(l) for l in gelv.split('-')[:-1])


def aliases(zhengwen):
    """The other names a row's notes give (又名X、Y or 又名：X、Y)."""
    out = []
    for note in zhengwen.split('-'):
        m = re.match(r'^又名：?(.+)$', note)
        if m:
            out += m.group(1).split('、')
    return out


class Names:
    """Tune names joined into groups of one tune (union-find)."""

    def __init__(self):
        self.parent = {}

    def find(self, n):
        self.parent.setdefault(n, n)
        while self.parent[n] != n:
            self.parent[n] = self.parent[self.parent[n]]
            n = self.parent[n]
        return n

    def join(self, a, b):
        self.parent[self.find(a)] = self.find(b)


def song_ci_300():
    """The library rows of 宋词三百首 (they stand among the first CANON rows)."""
    wanted = {(clean_title(e['rhythmic']), e['author'].strip())
              for e in load_json(CP, 'songci', '宋词三百首.json')}
    _, rows = read_tsv('诗词库.tsv')
    return [r for r in rows[:CANON] if (r[0], r[1]) in wanted]


def main():
    names = Names()
    for e in load_json(CIPU, 'ci_index.json'):
        for n in e['names'][1:]:
            names.join(n, e['names'][0])
    before = {}   # tune name -> shape of its one form in 常用词谱
    after = {}    # tune name -> shapes of all its forms in the three books
    for book in BOOKS:
        _, rows = read_tsv(f'{book}.tsv')
        if book == '常用词谱':
            rows = rows[16:]  # the regulated-verse patterns are no tunes
        for title, gelv, zhengwen in rows:
            tune = title.partition('·')[0]
            for a in aliases(zhengwen):
                names.join(a, tune)
            s = pattern_shape(gelv)
            after.setdefault(tune, set()).add(s)
            if book == '常用词谱' and tune == title:
                before[tune] = s
    groups = {}
    for tune, shapes in after.items():
        groups.setdefault(names.find(tune), set()).update(shapes)

    poems = song_ci_300()
    fit_before = fit_after = 0
    for title, _, body, _ in poems:
        s = shape(body.split('\r\n'))
        parts = title.split('·')
        tune = next((p for p in parts if p in before), parts[0])
        if before.get(tune) == s:
            fit_before += 1
        tune = next((p for p in parts if names.find(p) in groups), parts[0])
        if s in groups.get(names.find(tune), ()):
            fit_after += 1
    n = len(poems)
    print(f'宋词三百首 in the library: {n} ci')
    print(f'before (the one form in 常用词谱): {fit_before} fit, {100 * fit_before / n:.1f} %')
    print(f'after (any form, aliases included, three books): {fit_after} fit, '
          f'{100 * fit_after / n:.1f} %')


if __name__ == '__main__':
    sys.exit(main())
