"""Derives data/常用词谱.tsv and data/钦定词谱.tsv.

常用词谱 rows: the 16 regulated-verse patterns (regulated.py), then every
form of every tune of 龙榆生's 唐宋词格律 (cipu/ci_long), then the first
form (正体) of every further tune of the 钦定词谱 (cipu/ci_list), ordered by
how many poems of the 宋词 corpus of chinese-poetry are written to it.
钦定词谱 rows: every form of every tune of the 钦定词谱 (cipu/ci_list).

Stored format: 格律 is the pattern lines, each followed by "-"; 正文 is
the example, one line per pattern line, each followed by "-", then the
notes and the example's author, each followed by "-".
"""
import collections
import glob
import itertools
import os
import difflib
import re
import sys

from common import CIPU, CP, load_json, write_tsv
import regulated

SYMBOLS = set('○●⊙◎△▲')
# Marks of the 词谱 pattern text. Everything that ends a verse line: 韵
# and its kin (叶 rhymes with an earlier foot, 叠/重 repeat one, 换… starts
# a new rhyme), and 句. 读 is a pause inside a line.
LINE_END = ['换平韵', '换仄韵', '叶平韵', '叶仄韵', '换韵', '换叶',
            '韵', '句', '叶', '叠', '重', '换']
PAUSE = ['读']
CN = '零一二三四五六七八九'


def cn_number(n):
    """Chinese numeral as the 词谱 write character counts (二百四十字)."""
    if n < 10:
        return CN[n]
    if n < 20:
        return '十' + (CN[n % 10] if n % 10 else '')
    if n < 100:
        return CN[n // 10] + '十' + (CN[n % 10] if n % 10 else '')
    h, r = divmod(n, 100)
    s = CN[h] + '百'
    if r == 0:
        return s
    if r < 10:
        return s + '零' + CN[r]
    return s + CN[r // 10] + '十' + (CN[r % 10] if r % 10 else '')


def count_word(n):
    return '两' if n == 2 else cn_number(n)


def pingshui_tones():
    """char -> set of '平'/'仄' from the 平水韵 table of the shared data."""
    book = load_json(os.path.join(os.path.dirname(CIPU), 'rhymebooks',
                                  'Pingshui_Rhyme.json'))
    tones = collections.defaultdict(set)
    for part, groups in book.items():
        tone = '平' if '平' in part else '仄'
        for chars in groups.values():
            for c in chars:
                tones[c].add(tone)
    return tones


TONES = None


def tone_of(*chars):
    """'平' or '仄' when the first known of the given forms of a character
    has one tone only; None when it has both or none is known."""
    for c in chars:
        t = TONES.get(c)
        if t:
            return next(iter(t)) if len(t) == 1 else None
    return None


def tokens(sep):
    """The marks and symbols of one ge_lyu_sep piece: ('s', symbol),
    ('end', mark) or ('rhyme?', symbol) for a 平/仄 right before 韵, which is
    either a symbol or part of a 平韵/仄韵 mark."""
    out, i = [], 0
    while i < len(sep):
        mark = next((m for m in LINE_END if sep.startswith(m, i)), None)
        if mark:
            out.append(('end', mark))
            i += len(mark)
            continue
        c = sep[i]
        if c in '平仄' and sep.startswith('韵', i + 1):
            out.append(('rhyme?', c))
        elif c in '平仄中':
            out.append(('s', c))
        i += 1  # 读, the full-width blank and refrain words stay out
    return out


def parse_sep(sep, expected, start):
    """Cuts one ge_lyu_sep piece into verse lines of positions start,
    start + 1, ... The piece must spell out the symbols `expected`; a 平 or 仄
    before 韵 is taken as a mark (平韵, 仄韵) where the count says so."""
    toks = tokens(sep)
    unsure = [i for i, t in enumerate(toks) if t[0] == 'rhyme?']
    for choice in itertools.product((True, False), repeat=len(unsure)):
        as_mark = {i for i, m in zip(unsure, choice) if m}
        syms = ''.join(t[1] for i, t in enumerate(toks)
                       if t[0] == 's' or (t[0] == 'rhyme?' and i not in as_mark))
        if syms == expected:
            break
    else:
        # The source's two spellings disagree (行香子 格三 once): the piece
        # with its line marks wins when it has the right length.
        for choice in itertools.product((True, False), repeat=len(unsure)):
            as_mark = {i for i, m in zip(unsure, choice) if m}
            syms = ''.join(t[1] for i, t in enumerate(toks)
                           if t[0] == 's' or (t[0] == 'rhyme?' and i not in as_mark))
            if len(syms) == len(expected):
                print(f'note: {sep} read as {syms}, not {expected}', file=sys.stderr)
                break
        else:
            raise ValueError(f'pattern piece {sep} does not spell {expected}')
    lines, cur, pos = [], [], start
    for i, t in enumerate(toks):
        if t[0] == 'end' or i in as_mark:
            if cur:
                lines.append(cur)
                cur = []
        else:
            cur.append(pos)
            pos += 1
    if cur:
        lines.append(cur)
    return lines, syms


def example_units(origin, n):
    """The example as n character units, each with the punctuation that
    follows it, or None when the example does not have n characters."""
    units = []
    for c in origin:
        if re.match(r'[\u3400-\u9fff\U00020000-\U0002ffff]', c):
            units.append(c)
        elif units and not c.isspace():
            units[-1] += c
    return units if len(units) == n else None


def sep_lines(form):
    """Verse lines (lists of positions) and the spelled symbols, cut as the
    form's ge_lyu_sep marks them."""
    g = form['ge_lyu_str']
    n = len(g)
    sizes = [len(re.sub(r'\s', '', c)) for c in form['ci_sep']]
    if len(sizes) != len(form['ge_lyu_sep']) or sum(sizes) != n:
        raise ValueError(f"ci_sep does not cover the form: {form['ci_sep']}")
    lines, start, spelled = [], 0, ''
    for sep, m in zip(form['ge_lyu_sep'], sizes):
        got, syms = parse_sep(sep, g[start:start + m], start)
        lines += got
        spelled += syms
        start += m
    assert sum(len(l) for l in lines) == n, form['ge_lyu_sep']
    return lines, spelled


def origin_lines(form):
    """Verse lines cut at the example's punctuation (、 is a pause inside a
    line), for the few forms whose ge_lyu_sep is cut short or carries
    refrain words among the marks."""
    n = len(form['ge_lyu_str'])
    units = example_units(form['origin'], n)
    if units is None:
        raise ValueError(f"example does not have {n} characters: {form['origin']}")
    lines, cur = [], []
    for p, u in enumerate(units):
        cur.append(p)
        if re.search('[，。；？！：]', u[1:]):
            lines.append(cur)
            cur = []
    if cur:
        lines.append(cur)
    return lines, form['ge_lyu_str']


def free_tone(bare, tbare, g, p, line):
    """平 or 仄 for a free position p of `line`: the example character's
    tone, else the tone of its partner in the two-syllable foot (中仄, 中平)."""
    t = tone_of(bare[p], tbare[p])
    if t:
        return t
    k = line.index(p)
    for q in ([line[k + 1]] if k + 1 < len(line) else []) + \
             ([line[k - 1]] if k > 0 else []):
        if g[q] in '平仄':
            return g[q]
    return '平'


def convert_form(form):
    """One 词谱 form -> (pattern lines, example lines, rhyme tones per line)."""
    n = len(form['ge_lyu_str'])
    try:
        lines, g = sep_lines(form)
    except ValueError as e:
        print(f'note: {e}; lines cut at the example\'s punctuation', file=sys.stderr)
        lines, g = origin_lines(form)
        covered = sum(len(re.sub(r'\s', '', c)) for c in form['ci_sep'])
        # Where the marks stop short, the rhyme positions stop with them;
        # a ci ends on a rhyme.
        extra_rhyme = {n - 1} if covered < n else set()
    else:
        extra_rhyme = set()
    units = example_units(form['origin'], n)
    trad = example_units(form.get('origin_trad', ''), n)
    if units is None:
        plain = re.sub(r'\s', '', ''.join(form['ci_sep']))
        assert len(plain) == n, form['ci_sep']
        units = list(plain)
    bare = [u[0] for u in units]
    tbare = [u[0] for u in trad] if trad else bare
    rhyme = set(form['rhyme_pos']) | extra_rhyme

    def rhyme_tone(p, line):
        if g[p] in '平仄':
            return g[p]
        return free_tone(bare, tbare, g, p, line)

    pattern, example, tones = [], [], []
    for line in lines:
        syms = []
        for p in line:
            s = g[p]
            syms.append('○' if s == '平' else '●' if s == '仄' else
                        '◎' if free_tone(bare, tbare, g, p, line) == '平' else '⊙')
        last = line[-1]
        rt = None
        if last in rhyme:
            rt = rhyme_tone(last, line)
            syms[-1] = '△' if rt == '平' else '▲'
        pattern.append(''.join(syms))
        example.append(''.join(units[p] for p in line))
        tones.append(rt)
    return pattern, example, tones


def read_txt(path):
    """Blocks of a cipu text file, one per form: (labels, description,
    author). A block holds the tune name (first block only), label lines
    (格二, 定格, 格一（七言绝句式，仄起）), the description (钦定词谱 only),
    the author, then an example line and a pattern line for every 段."""
    blocks = [b.strip().split('\n') for b in
              open(path, encoding='utf-8').read().split('\n\n') if b.strip()]
    out = []
    for i, b in enumerate(blocks):
        if i == 0:
            b = b[1:]
        # A pattern line is mostly symbols; a label such as 平韵格 is not.
        first_pattern = next(k for k, l in enumerate(b)
                             if sum(c in '平仄中' for c in l) >= 0.5 * len(l))
        head = b[:first_pattern - 1]
        labels = [l for l in head if re.match(r'^(定格|格[一二三四五六七八九十]|慢曲|长调)', l)]
        rest = [l for l in head if l not in labels]
        desc = next((l for l in rest if '字' in l and re.search('[调叠韵句]', l)), '')
        others = [l for l in rest if l != desc]
        # Before the author may stand a name of the form (变格, 平韵格).
        labels += others[:-1]
        out.append((labels, desc, others[-1] if others else ''))
    return out


def rhyme_summary(tones):
    """两仄韵、两平韵: the rhyme feet in runs of one tone."""
    runs = []
    for t in tones:
        if not t:
            continue
        if runs and runs[-1][0] == t:
            runs[-1][1] += 1
        else:
            runs.append([t, 1])
    if len(runs) > 4:
        # Many changes of rhyme: the totals say more than the runs.
        total = collections.Counter(t for t in tones if t)
        return '、'.join(count_word(total[t]) + t + '韵' for t in ('平', '仄') if total[t])
    return '、'.join(count_word(c) + t + '韵' for t, c in runs)


def describe(form, pattern, tones, others):
    """The notes line of a 唐宋词格律 form. Its text files give none, so it
    is taken from the 钦定词谱 form of the same tune with the same length
    and rhyme feet (the closest such pattern); failing that, it is made
    from the form itself (双调八十二字，十八句六仄韵)."""
    g = form['ge_lyu_str']

    def likeness(q):
        return sum(1 for x, y in zip(q['ge_lyu_str'], g) if x == y or '中' in (x, y))
    same = [(q, d) for q, d in others if len(q['ge_lyu_str']) == len(g) and d]
    exact = [(q, d) for q, d in same if q['rhyme_pos'] == form['rhyme_pos']]
    if exact:
        return max(exact, key=lambda qd: likeness(qd[0]))[1]
    kind = same[0][1].split('，')[0] if same else cn_number(len(g)) + '字'
    return f"{kind}，{cn_number(len(pattern))}句{rhyme_summary(tones)}"


def row(title, pattern, example, notes):
    assert len(pattern) == len(example)
    for line in pattern:
        assert line and set(line) <= SYMBOLS, (title, line)
    for text in example + notes:
        assert '-' not in text and text == text.strip(), (title, text)
    gelv = ''.join(p + '-' for p in pattern)
    zhengwen = ''.join(e + '-' for e in example) + ''.join(n + '-' for n in notes)
    return (title, gelv, zhengwen)


def song_tune_counts():
    counts = collections.Counter()
    for f in glob.glob(os.path.join(CP, 'songci', 'ci.song.*.json')):
        if not re.search(r'\.\d+\.json$', f):
            continue
        for p in load_json(f):
            counts[re.split(r'[・·]', p['rhythmic'])[0].strip()] += 1
    return counts


def main():
    global TONES
    TONES = pingshui_tones()
    index = load_json(CIPU, 'ci_index.json')
    rows = [row(*r) for r in regulated.rows()]

    # 龙榆生's 唐宋词格律: every form, 正体 first.
    n_long = 0
    for e in index:
        if not e['long_exist']:
            continue
        name = e['names'][0]
        forms = load_json(CIPU, 'ci_long', f"cipai_{e['idx']}_long.json")
        texts = read_txt(os.path.join(CIPU, 'ci_long_origin',
                                      f"cipai_{e['idx']}_long.txt"))
        assert len(forms) == len(texts), name
        others = list(zip(load_json(CIPU, 'ci_list', f"cipai_{e['idx']}.json"),
                          (t[1] for t in read_txt(os.path.join(
                              CIPU, 'ci_origin', f"cipai_{e['idx']}.txt")))))
        for k, (form, (labels, _, author)) in enumerate(zip(forms, texts)):
            pattern, example, tones = convert_form(form)
            notes = [describe(form, pattern, tones, others)]
            for label in labels:
                if not re.match(r'^(定格|格[一二三四五六七八九十])', label) and label not in notes[0]:
                    notes.append(label)
                notes += [m for m in re.findall(r'（([^（）]+)）', label) if m != name]
            notes.append('据龙榆生《唐宋词格律》')
            if author:
                notes.append('例词：' + author)
            rows.append(row(form_title(name, k), pattern, example, notes))
            n_long += 1

    # The other tunes of the 钦定词谱, the most used first.
    counts = song_tune_counts()
    rest = [e for e in index if not e['long_exist']]
    rest.sort(key=lambda e: -sum(counts.get(n, 0) for n in set(e['names'])))
    for e in rest:
        form = load_json(CIPU, 'ci_list', f"cipai_{e['idx']}.json")[0]
        _, desc, author = read_txt(
            os.path.join(CIPU, 'ci_origin', f"cipai_{e['idx']}.txt"))[0]
        pattern, example, tones = convert_form(form)
        notes = [desc or f"{cn_number(len(form['ge_lyu_str']))}字，"
                         f"{cn_number(len(pattern))}句{rhyme_summary(tones)}"]
        if len(e['names']) > 1:
            notes.append('又名' + '、'.join(e['names'][1:]))
        notes.append('据《钦定词谱》')
        if author:
            notes.append('例词：' + author)
        rows.append(row(e['names'][0], pattern, example, notes))

    check_titles(rows)
    write_tsv('常用词谱.tsv', ['篇名', '格律', '正文'], rows)
    print(f'常用词谱 {len(rows)} rows: 16 regulated, {n_long} 唐宋词格律 forms, '
          f'{len(rest)} 钦定词谱 tunes', file=sys.stderr)

    qinding = qinding_rows(index)
    write_tsv('钦定词谱.tsv', ['篇名', '格律', '正文'], qinding)
    print(f'钦定词谱 {len(qinding)} rows of {len(index)} tunes', file=sys.stderr)


def check_titles(rows):
    titles = collections.Counter(r[0] for r in rows)
    assert all(c == 1 for c in titles.values()), [t for t, c in titles.items() if c > 1]


def form_title(name, k):
    """名 for the first form of a tune, 名·格二, 名·格三 … for the others."""
    return name if k == 0 else f'{name}·格{cn_number(k + 1)}'


def mended(form):
    """The form with the source's one stray letter set right: the
    bopomofo ㄠ written for 幺 (六幺, 惜秋华 格二)."""
    fix = {k: form[k].replace('ㄠ', '幺') for k in ('origin', 'origin_trad') if k in form}
    fix['ci_sep'] = [c.replace('ㄠ', '幺') for c in form['ci_sep']]
    return {**form, **fix}


def inherit_free(pattern, first):
    """A 又一体's pattern with the free positions of the tune's first form.

    The book marks 可平可仄 in full only for a tune's first form (正体); an
    又一体 prints its example's own tones and leaves the rest to the first
    form. So a line of the same length, matched in order (difflib over the
    line lengths), takes the first form's ◎ and ⊙ where it has ○ or ●: ○
    becomes ◎ and ● becomes ⊙. A line's last symbol (the rhyme or the line's
    end) stays as printed."""
    out = list(pattern)
    matcher = difflib.SequenceMatcher(None, [len(l) for l in first], [len(l) for l in pattern], autojunk=False)
    for a, b, size in matcher.get_matching_blocks():
        for i in range(size):
            src, dst = first[a + i], pattern[b + i]
            syms = list(dst)
            for p in range(len(dst) - 1):
                if src[p] in '◎⊙' and dst[p] in '○●':
                    syms[p] = '◎' if dst[p] == '○' else '⊙'
            out[b + i] = ''.join(syms)
    return out


def qinding_rows(index):
    """Every form of every tune of the 钦定词谱, in the order of the index.
    The tune's other names stay in 正文 so that a search finds them."""
    rows = []
    for e in index:
        name = e['names'][0]
        forms = load_json(CIPU, 'ci_list', f"cipai_{e['idx']}.json")
        texts = read_txt(os.path.join(CIPU, 'ci_origin', f"cipai_{e['idx']}.txt"))
        assert len(forms) == len(texts), name
        first = None
        for k, (form, (labels, desc, author)) in enumerate(zip(forms, texts)):
            pattern, example, tones = convert_form(mended(form))
            if k == 0:
                first = pattern
            else:
                pattern = inherit_free(pattern, first)
            notes = [desc or f"{cn_number(len(form['ge_lyu_str']))}字，"
                             f"{cn_number(len(pattern))}句{rhyme_summary(tones)}"]
            notes += [l for l in labels if not re.match(r'^格[一二三四五六七八九十]+$', l)]
            if len(e['names']) > 1:
                notes.append('又名：' + '、'.join(e['names'][1:]))
            notes.append('据《钦定词谱》')
            if author:
                notes.append('例词：' + author)
            rows.append(row(form_title(name, k), pattern, example, notes))
    check_titles(rows)
    return rows


if __name__ == '__main__':
    main()
