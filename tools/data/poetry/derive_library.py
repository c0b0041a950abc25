"""Derives data/诗词库.tsv and data/作者.tsv from npm chinese-poetry.

Order of the library: all of 唐诗三百首, 宋词三百首 and 千家诗, then the
best-ranked further 唐诗, then the best-ranked further 宋词, until
TARGET poems. Everything is converted to simplified characters.
"""
import collections
import difflib
import glob
import math
import os
import re
import sys

from common import CANON, CP, load_json, opencc, t2s, write_tsv

TARGET = 5000
# Of the ranked additions, this share goes to 唐诗, the rest to 宋词.
TANG_SHARE = 0.55

# Birth years of major Tang poets whose entries in the corpus carry no
# dates (the Tang author notes give none); standard reference dates.
TANG_BIRTH = {
    '李白': 701, '杜甫': 712, '王维': 701, '白居易': 772, '李商隐': 813,
    '杜牧': 803, '孟浩然': 689, '韩愈': 768, '柳宗元': 773, '刘禹锡': 772,
    '元稹': 779, '李贺': 790, '贺知章': 659, '张九龄': 678, '孟郊': 751,
    '贾岛': 779, '韦庄': 836, '王勃': 650, '陈子昂': 659, '王昌龄': 698,
    '岑参': 715, '高适': 704, '韦应物': 737, '王之涣': 688, '温庭筠': 812,
    '罗隐': 833, '杜荀鹤': 846, '李煜': 937, '张籍': 766, '王建': 767,
    '宋之问': 656, '沈佺期': 656, '李峤': 645,
}

PUNCT_END = '，。？！；'
CLOSERS = '”’」』）'
NOTE = re.compile(r'[(（][^()（）]*[)）]')
BAD = re.compile(r'[□■\[\]{}<>《》]')
CN_DIGITS = {'〇': 0, '○': 0, '零': 0, '一': 1, '二': 2, '三': 3, '四': 4,
             '五': 5, '六': 6, '七': 7, '八': 8, '九': 9}


def clean_title(t):
    t = NOTE.sub('', t or '').replace('・', '·').replace('•', '·')
    t = re.sub(r'\s+', ' ', t).strip()
    # 唐诗 numbers the poems of a set as "古風 一": write it the usual way.
    t = re.sub(r' ([一二三四五六七八九十百]+)$', r'·其\1', t)
    return t.replace(' ', '·')


def verse_lines(paragraphs):
    """Joins the paragraphs, drops editorial notes in brackets (which may run
    across paragraphs) and cuts the text after every end punctuation."""
    text = '\n'.join(paragraphs)
    text = NOTE.sub('', text)
    text = re.sub(r'[(（][^()（）]*$', '', text)  # a note left open at the end
    text = text.replace('\n', '')
    text = (text.replace(',', '，').replace('?', '？').replace('!', '！')
                .replace(';', '；').replace(':', '：'))
    text = re.sub(r'\s+', '', text)
    lines, cur = [], ''
    for c in text:
        if c in CLOSERS and not cur and lines:
            lines[-1] += c
            continue
        cur += c
        if c in PUNCT_END:
            lines.append(cur)
            cur = ''
    if cur:
        lines.append(cur)
    return lines


def content_key(lines):
    s = re.sub(r'[^\u3400-\u9fff]', '', ''.join(lines))
    return s[:24]


def parse_year(desc):
    """Birth year from the head of an author note: (1037-1101), （约 1084－…),
    or Chinese numerals as in （九二七～九七六）."""
    head = (desc or '')[:80]
    m = re.search(r'[(（]\s*(?:约|約)?\s*(\d{3,4})\s*[?？]?\s*[-－―—～~]', head)
    if m:
        return m.group(1)
    m = re.search(r'[(（](?:约|約)?([〇○零一二三四五六七八九]{3,4})[-－―—～~]', head)
    if m:
        return str(int(''.join(str(CN_DIGITS[c]) for c in m.group(1))))
    return ''


def birth_years():
    years = {}
    for a in load_json(CP, 'songci', 'author.song.json'):
        y = parse_year(a.get('description', ''))
        if y:
            years.setdefault(a['name'], y)
    song_poets = load_json(CP, 'quantangshi', 'authors.song.json')
    names = t2s([a['name'] for a in song_poets])
    for n, a in zip(names, song_poets):
        y = parse_year(a.get('desc', ''))
        if y:
            years.setdefault(n, y)
    for n, y in TANG_BIRTH.items():
        years.setdefault(n, str(y))
    return years


def to_bmp(rows):
    """OpenCC maps a few rare traditional characters onto simplified forms
    outside the Basic Multilingual Plane (and the 宋词 corpus has some of its
    own); the program's text boxes and rhyme books work best with BMP
    characters, so such a character goes back to its traditional form."""
    rare = sorted({c for t, a, ls in rows for c in t + a + ''.join(ls)
                   if ord(c) > 0xFFFF})
    back = dict(zip(rare, opencc(rare, 's2t.json')))
    fix = {c: b for c, b in back.items() if len(b) == 1 and ord(b) <= 0xFFFF}

    def f(s):
        return ''.join(fix.get(c, c) for c in s)
    return [(f(t), f(a), [f(l) for l in ls]) for t, a, ls in rows]


def num(f):
    m = re.search(r'\.(\d+)\.json$', f)
    return int(m.group(1)) if m else None


def ranked(kind):
    """Poems of the 唐诗 or 宋词 corpus with their rank score: the smallest
    of the logarithmic hit counts over four search engines, so that a poem
    must be well known everywhere, not noisy in one engine."""
    if kind == 'tang':
        files = glob.glob(os.path.join(CP, 'quantangshi', 'poet.tang.*.json'))
        rfiles = glob.glob(os.path.join(CP, 'rank', 'poet', 'poet.tang.rank.*.json'))
        key = 'title'
    else:
        files = glob.glob(os.path.join(CP, 'songci', 'ci.song.*.json'))
        rfiles = glob.glob(os.path.join(CP, 'rank', 'ci', 'ci.song.rank.*.json'))
        key = 'rhythmic'
    files = sorted((f for f in files if num(f) is not None), key=num)
    rfiles = [f for f in rfiles if num(f) is not None]
    ranks = collections.defaultdict(list)
    for f in rfiles:
        for q in load_json(f):
            ranks[(q[key], q['author'])].append(q)
    engines = ('baidu', 'so360', 'bing', 'google')
    out = []
    for f in files:
        for p in load_json(f):
            qs = ranks.get((p[key], p['author']))
            if not qs:
                continue
            q = qs[0]
            score = min(math.log10(1 + (q.get(e) or 0)) for e in engines)
            out.append((score, len(out), p[key], p['author'], p['paragraphs']))
    out.sort(key=lambda x: (-x[0], x[1]))
    return out


HAN = re.compile(r'^[\u3400-\u9fff]+$')


def songci_texts():
    """The paragraphs of every ci of 全宋词, by (author, tune)."""
    out = collections.defaultdict(list)
    for f in glob.glob(os.path.join(CP, 'songci', 'ci.song.*.json')):
        for e in load_json(f):
            out[(e['author'], e['rhythmic'])].append(e['paragraphs'])
    return out


def restore_lost(paras, candidates):
    """宋词三百首's file has lost some characters (rare ones mostly: 紞如三鼓
    reads 如三鼓, 辘轳 reads 辘，): where the same ci of 全宋词 has the text
    with only Han characters more (or a Han character where the lost one left a
    comma), those characters are put back. Nothing else of the text changes;
    a ci whose versions differ otherwise is left as it is."""
    text = ''.join(paras)
    owner = [i for i, p in enumerate(paras) for _ in p]
    for cand in candidates:
        other = ''.join(cand)
        ops = difflib.SequenceMatcher(None, text, other, autojunk=False).get_opcodes()
        added, ok = 0, True
        for tag, i1, i2, j1, j2 in ops:
            if tag == 'equal':
                continue
            if tag == 'insert' and HAN.match(other[j1:j2]):
                added += j2 - j1
            elif tag == 'replace' and i2 - i1 == j2 - j1:
                # Variant forms (後 for 后) stay as they are; a comma where a
                # character was lost takes the character back.
                if all(c in '，、' for c in text[i1:i2]) and HAN.match(other[j1:j2]):
                    added += j2 - j1
                elif not HAN.match(text[i1:i2]) or not HAN.match(other[j1:j2]):
                    ok = False
            else:
                ok = False
        if not ok or added == 0 or added > 4:
            continue
        out = [''] * len(paras)
        for tag, i1, i2, j1, j2 in ops:
            if tag == 'equal' or (tag == 'replace' and not all(c in '，、' for c in text[i1:i2])):
                for i in range(i1, i2):
                    out[owner[i]] += text[i]
            else:
                at = owner[i1 - 1] if i1 > 0 else 0
                out[at] += other[j1:j2]
        return out
    return paras


def acceptable(title, author, lines):
    if len(title) < 2 or BAD.search(title) or BAD.search(author):
        return False
    if re.match(r'^(句|偈|颂|頌)', title) or '偈' in title:
        return False
    if author in ('不详', '不詳', '佚名', '无名氏', '無名氏'):
        return False
    if any(ord(c) > 0xFFFF for c in title + author + ''.join(lines)):
        return False
    if len(lines) < 4 or any(BAD.search(l) for l in lines):
        return False
    return True


def main():
    entries = []  # (title, author, lines, traditional?)
    tsb = load_json(CP, 'mengxue', 'tangshisanbaishou.json')
    for g in tsb['content']:
        for e in g['content']:
            entries.append((e['chapter'], e['author'], e['paragraphs'], 'canon'))
    full = songci_texts()
    mended = 0
    for e in load_json(CP, 'songci', '宋词三百首.json'):
        paras = restore_lost(e['paragraphs'], full.get((e['author'], e['rhythmic']), []))
        mended += paras != e['paragraphs']
        entries.append((e['rhythmic'], e['author'], paras, 'canon'))
    print(f'宋词三百首: {mended} ci with lost characters restored from 全宋词', file=sys.stderr)
    qjs = load_json(CP, 'mengxue', 'qianjiashi.json')
    for g in qjs['content']:
        for e in g['content']:
            author = re.sub(r'^[(（][^)）]*[)）]', '', e['author'])
            if all(isinstance(x, str) for x in e['paragraphs']):
                entries.append((e['chapter'], author, e['paragraphs'], 'canon'))
                continue
            # A set of poems under one title: each part is a poem of its own.
            for part in e['paragraphs']:
                entries.append((e['chapter'] + '·' + part['subchapter'], author,
                                part['paragraphs'], 'canon'))
    n_canon = len(entries)
    tang = ranked('tang')
    ci = ranked('ci')
    print(f'ranked 唐诗 {len(tang)}, 宋词 {len(ci)}', file=sys.stderr)

    # Convert every candidate to simplified characters in one OpenCC run.
    def prepare(items):
        flat = []
        for title, author, paras, _ in items:
            lines = verse_lines(paras)
            flat.append((clean_title(title), author.strip(), lines))
        strings = []
        for t, a, ls in flat:
            strings += [t, a] + ls
        conv = iter(t2s(strings))
        out = []
        for t, a, ls in flat:
            out.append((next(conv), next(conv), [next(conv) for _ in ls]))
        return out

    canon = prepare(entries)
    # Only the best part of the ranked corpora is ever needed.
    tang_c = prepare([(t, a, p, '') for _, _, t, a, p in tang[:TARGET * 2]])
    ci_c = prepare([(t, a, p, '') for _, _, t, a, p in ci[:TARGET * 2]])

    seen = set()
    rows = []

    def add(t, a, ls):
        k = content_key(ls)
        if not k or k in seen:
            return False
        seen.add(k)
        rows.append((t, a, ls))
        return True

    for t, a, ls in canon:
        add(t, a, ls)
    n_after_canon = len(rows)
    assert n_after_canon == CANON, n_after_canon
    room = TARGET - len(rows)
    tang_quota = round(room * TANG_SHARE)
    for t, a, ls in tang_c:
        if len(rows) - n_after_canon >= tang_quota:
            break
        if acceptable(t, a, ls):
            add(t, a, ls)
    for t, a, ls in ci_c:
        if len(rows) >= TARGET:
            break
        if acceptable(t, a, ls):
            add(t, a, ls)

    rows = to_bmp(rows)
    years = birth_years()
    lib = [(t, a, '\r\n'.join(ls), years.get(a, '')) for t, a, ls in rows]
    write_tsv('诗词库.tsv', ['标题', '作者', '正文', '年代'], lib)
    authors, seen_a = [], set()
    for _, a, _, _ in lib:
        if a not in seen_a:
            seen_a.add(a)
            authors.append((a,))
    write_tsv('作者.tsv', ['姓名'], authors)
    print(f'canon entries {n_canon} -> {n_after_canon} distinct; '
          f'library {len(lib)} poems, {len(authors)} authors, '
          f'{sum(1 for r in lib if r[3])} with a year', file=sys.stderr)


if __name__ == '__main__':
    main()
