"""The 16 patterns of regulated verse (近体诗) for 常用词谱.

Four line types of five characters, the seven-character ones put two
characters of the opposite tone in front:
  A 仄仄平平仄  B 平平仄仄平  a 平平平仄仄  b 仄仄仄平平
Free positions: the first (and in seven-character lines the third) where a
change breaks no rule. Fixed are the first of B (its third in seven
characters), or the line has 孤平; the third of b (fifth in seven), or it
ends in 三平尾.
The example of each pattern is the first poem of the library (唐诗三百首
and 千家诗 first) whose every character fits the pattern in the 平水韵 and
whose rhyme feet share one 平水韵 group.
"""
import collections
import os
import re

from common import CANON, CIPU, load_json, read_tsv

FIVE = {'A': '⊙●○○●', 'B': '○○●●△', 'a': '◎○○●●', 'b': '⊙●●○△'}
SEVEN = {'A': '◎○⊙●○○●', 'B': '⊙●○○●●△', 'a': '⊙●◎○○●●', 'b': '◎○⊙●●○△'}

# First line types of a quatrain; the octave repeats the quatrain's last
# two lines' sequence (粘 and 对 follow from the types).
START = {
    ('仄起', False): 'ABab', ('仄起', True): 'bBab',
    ('平起', False): 'abAB', ('平起', True): 'BbAB',
}
OCTAVE_TAIL = {'ABab': 'ABab', 'bBab': 'ABab', 'abAB': 'abAB', 'BbAB': 'abAB'}

# In seven-character lines the second character decides 平起/仄起, and the
# seven-character form of a five-character type flips it.
FLIP = {'仄起': '平起', '平起': '仄起'}

KINDS = [('五绝', '五言绝句', 5, 4), ('七绝', '七言绝句', 7, 4),
         ('五律', '五言律诗', 5, 8), ('七律', '七言律诗', 7, 8)]


def patterns():
    """(title, form name, qi, rhymes first line, pattern lines)."""
    out = []
    for short, long_name, size, n in KINDS:
        for qi in ('平起', '仄起'):
            for first in (True, False):
                key = START[(qi if size == 5 else FLIP[qi], first)]
                types = key + (OCTAVE_TAIL[key] if n == 8 else '')
                table = FIVE if size == 5 else SEVEN
                lines = [table[t] for t in types]
                title = f"{short}{qi}首句{'入韵' if first else '不入韵'}"
                out.append((title, long_name, qi, first, lines))
    return out


def pingshui():
    book = load_json(os.path.join(os.path.dirname(CIPU), 'rhymebooks',
                                  'Pingshui_Rhyme.json'))
    tones = collections.defaultdict(set)
    level_groups = collections.defaultdict(set)
    for part, groups in book.items():
        level = '平' in part
        for g, chars in groups.items():
            for c in chars:
                tones[c].add('平' if level else '仄')
                if level:
                    level_groups[c].add(g)
    return tones, level_groups


def fits(lines, pattern, tones, groups):
    """Number of characters of both tones when the poem fits, else None."""
    if len(lines) != len(pattern) or any(len(l) != len(p) for l, p in zip(lines, pattern)):
        return None
    both = 0
    feet = []
    for line, pat in zip(lines, pattern):
        for c, s in zip(line, pat):
            t = tones.get(c)
            if not t:
                return None
            if s in '○△' and '平' not in t or s == '●' and '仄' not in t:
                return None
            if s in '○●△' and len(t) > 1:
                both += 1
        if pat[-1] == '△':
            feet.append(groups.get(line[-1], set()))
    if not feet or not set.intersection(*feet):
        return None
    return both


def example_for(pattern, library, tones, groups):
    """The best fitting poem of the anthologies at the head of the library,
    else of the whole library: fewest characters of both tones, then the
    library's order."""
    return (best_fit(pattern, library[:CANON], tones, groups)
            or best_fit(pattern, library, tones, groups))


def best_fit(pattern, library, tones, groups):
    best = None
    for order, (title, author, body) in enumerate(library):
        shown = [l for l in body.split('\r\n') if re.search(r'[\u4e00-\u9fff]', l)]
        lines = [re.sub(r'[^\u4e00-\u9fff]', '', l) for l in shown]
        score = fits(lines, pattern, tones, groups)
        if score is not None and (best is None or (score, order) < best[0]):
            best = ((score, order), title, author, shown)
            if score == 0:
                break
    return best


def rows():
    tones, groups = pingshui()
    _, lib = read_tsv('诗词库.tsv')
    library = [(r[0], r[1], r[2]) for r in lib]
    out = []
    for title, long_name, qi, first, pattern in patterns():
        found = example_for(pattern, library, tones, groups)
        assert found, title
        _, ex_title, ex_author, lines = found
        size, n = len(pattern[0]), len(pattern)
        feet = '、'.join('一二三四五六七八'[i] for i, p in enumerate(pattern) if p[-1] == '△')
        notes = [
            f"{long_name}，{qi}，首句{'入韵' if first else '不入韵'}："
            f"{'四' if n == 4 else '八'}句{'二十' if n * size == 20 else '二十八' if n * size == 28 else '四十' if n * size == 40 else '五十六'}字，"
            f"第{feet}句押平声韵，一韵到底",
            '◎⊙处可平可仄；' + ('○○●●△首字须平，免犯孤平；⊙●●○△第三字须仄，免犯三平尾'
                                 if size == 5 else
                                 '⊙●○○●●△第三字须平，免犯孤平；◎○⊙●●○△第五字须仄，免犯三平尾'),
        ]
        if n == 8:
            notes.append('颔联（三、四句）与颈联（五、六句）须对仗')
        notes.append(f'例诗：{ex_author}《{ex_title}》')
        example = lines  # the poem's own lines, punctuation and all
        out.append((title, pattern, example, notes))
    return out
