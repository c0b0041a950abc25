"""Derives data/白香词谱.tsv from the Wikisource transcription of 舒梦兰's
白香词谱 (page 白香詞譜, revision 1537933, CC BY-SA 4.0).

Each tune of the book is a <poem> block of example lines, each followed by
its line of symbols (○ 平, ● 仄, ⊙ either, △ 平韵, ▲ 仄韵), with the book's
notes in {{*|…}}. The rows take the shape of 常用词谱: the pattern lines and
the example lines each followed by "-", then the notes. A line that ends in
a pause (、) and no rhyme is joined with the next one, as 读 stays inside a
line in 常用词谱. The book's ⊙ becomes ◎ where the example's character is
level, as the 钦定词谱's 中 does.

Fifteen tunes of the transcription do not line up character for symbol;
REPAIRS and FILLS below set them right, each against the 钦定词谱 or 唐宋词格律
form of the same tune and length (the check in `verify_repairs`).
"""
import os
import re
import sys

from common import CIPU, load_json, t2s, write_tsv
import derive_patterns as dp

SOURCE = os.environ.get('QUILLORA_BAIXIANG',
                        os.path.join(os.path.dirname(CIPU), 'baixiang', 'baixiang.wikitext'))
BOOK_SYMBOLS = set('○●⊙△▲')
HAN = re.compile(r'[\u3400-\u9fff\U00020000-\U0002ffff□]')

# Typos of the transcription's tune names.
NAMES = {'清玉案': '青玉案', '雨淋铃': '雨霖铃'}
# Tunes the cipu index holds under another name (the name of the form the
# repairs are checked against and the source of the aliases).
CIPU_NAME = {'离亭燕': '离亭宴', '薄幸': '薄倖', '潇湘夜雨': '满庭芳', '一翦梅': '一剪梅'}

# Symbol lines with one symbol too many: (tune, example line, book's
# symbols, repaired symbols, the form that decides).
REPAIRS = [
    ('桂枝香', '彩舟雲淡', '●○○○●', '●○○●', ('桂枝香', 0)),
    ('河傳', '常記那回', '⊙●●●○', '⊙●●○', ('河传', 25)),
    ('瑣窗寒', '靜鎖一庭愁雨', '●●●⊙○○▲', '●●⊙○○▲', ('琐窗寒', 0)),
    ('瑣窗寒', '桃李自春', '⊙●●⊙○', '⊙●⊙○', ('琐窗寒', 0)),
    ('祝英臺近', '才簪又重數', '⊙○●●○▲', '⊙○●○▲', ('祝英台近', 5)),
    ('永遇樂', '潤侵山閣', '⊙⊙○⊙●', '⊙○⊙●', ('永遇乐', 0)),
]
# Characters the transcription lost (□): (tune, example line, character,
# where it is found). Three are in no source at hand and stay □.
FILLS = [
    ('一斛珠', '羅袖□殘殷色可', '裛', '钦定词谱 一斛珠 格一, the same poem'),
    ('一斛珠', '杯深旋被香醪□', '涴', '钦定词谱 一斛珠 格一, the same poem'),
    ('謁金門', '手□紅杏蕊', '挼', 'chinese-poetry 御定全唐诗 卷898, 冯延巳 谒金门 (written 挪 there)'),
    ('滿庭芳', '漸酒空金□', '榼', 'chinese-poetry 全宋词, 秦观 满庭芳'),
    ('解語花', '露□烘爐', '浥', 'chinese-poetry 全宋词, 周邦彦 解语花'),
    ('賀新郎', '□酒懨懨病', '殢', 'chinese-poetry 全宋词, 李玉 贺新郎'),
    ('賀新郎', '未□整', '忺', 'chinese-poetry 全宋词, 李玉 贺新郎'),
    ('瀟湘夜雨', '長煙嫋□', '穟', '钦定词谱 满庭芳 格五, the same poem'),
    ('沁園春', '短艇湖中閑采□', '蓴', '钦定词谱 沁园春 格一, the same poem'),
    ('南鄉子', '鬥帳春寒起未□', '忺', 'chinese-poetry 全宋词, the same poem under 无名氏'),
    ('南鄉子', '閑把繡絲□', '撏', 'chinese-poetry 全宋词, the same poem under 无名氏'),
]
KEPT_GAPS = [('滿江紅', '胭脂井壞寒□泣'), ('春風嫋娜', '輕□染草'), ('春風嫋娜', '疏籬□')]
def strip_markup(text):
    return re.sub(r'-\{([^{}]*)\}-', r'\1', text)


def parse(text):
    """The book's tunes: dicts with number, name, title, author and pairs
    [example line, symbol line, notes], in the book's order."""
    text = strip_markup(text)
    heads = list(re.finditer(
        r'^===([^、=]+)、(.+?) · (.+?)\{\{\*\|(.+?)\}\}===\s*$', text, re.M))
    tunes = []
    for k, h in enumerate(heads):
        end = heads[k + 1].start() if k + 1 < len(heads) else len(text)
        poem = re.search(r'<poem>(.*?)</poem>', text[h.end():end], re.S).group(1)
        pairs, cur = [], None
        for raw in poem.split('\n'):
            notes = re.findall(r'\{\{\*\|(.*?)\}\}', raw)
            line = re.sub(r'\{\{\*\|.*?\}\}', '', raw)
            line = re.sub(r'[\s\u3000]', '', line)
            if not line:
                continue
            if set(line) <= BOOK_SYMBOLS:
                assert cur is not None, (h.group(2), line)
                pairs.append([cur[0], line, cur[1] + notes])
                cur = None
            else:
                assert cur is None, (h.group(2), cur)
                cur = (line, notes)
        assert cur is None, h.group(2)
        tunes.append({'number': h.group(1), 'name': h.group(2), 'title': h.group(3),
                      'author': h.group(4), 'pairs': pairs})
    return tunes


def bare(line):
    return ''.join(HAN.findall(line))


def find(pairs, text):
    """Index of the pair whose example is `text`, □ standing for any
    character; the line must be there once."""
    rx = re.compile(re.escape(text).replace('□', '.'))
    hits = [k for k, p in enumerate(pairs) if rx.fullmatch(bare(p[0]))]
    assert len(hits) == 1, (text, hits)
    return hits[0]


def repair(tunes):
    """Applies REPAIRS and FILLS; each must find its line exactly once."""
    by_name = {t['name']: t for t in tunes}
    for name, text, wrong, right, _ in REPAIRS:
        pair = by_name[name]['pairs'][find(by_name[name]['pairs'], text)]
        assert pair[1] == wrong, (name, text, pair)
        pair[1] = right
    for name, text, char, _ in FILLS:
        pair = by_name[name]['pairs'][find(by_name[name]['pairs'], text)]
        assert bare(pair[0]) == text, (name, text, pair)
        pair[0] = pair[0].replace('□', char, 1)
    for t in tunes:
        for example, symbols, _ in t['pairs']:
            assert len(bare(example)) == len(symbols), (t['name'], example, symbols)


def book_tone(symbol):
    return {'○': '平', '△': '平', '●': '仄', '▲': '仄', '⊙': '中'}[symbol]


def cipu_index():
    """Every name of a tune of the cipu index -> its index entry."""
    out = {}
    for e in load_json(CIPU, 'ci_index.json'):
        for n in e['names']:
            out.setdefault(n, e)
    return out


def verify_repairs(tunes, index):
    """Every repaired tune has the length of a form of its tune, and a
    repaired symbol line agrees with the form named for it: no 平 of the
    book where the form has 仄 or the other way round."""
    by_name = {t['name']: t for t in tunes}

    def forms(name):
        s = t2s([name])[0]
        return load_json(CIPU, 'ci_list', f"cipai_{index[CIPU_NAME.get(s, s)]['idx']}.json")

    for name in {r[0] for r in REPAIRS + FILLS + KEPT_GAPS}:
        n = sum(len(p[1]) for p in by_name[name]['pairs'])
        assert any(len(f['ge_lyu_str']) == n for f in forms(name)), (name, n)
    for name, text, _, _, (form_name, k) in REPAIRS:
        pairs = by_name[name]['pairs']
        g = load_json(CIPU, 'ci_list', f"cipai_{index[form_name]['idx']}.json")[k]['ge_lyu_str']
        assert len(g) == sum(len(p[1]) for p in pairs), (name, form_name, k)
        at = find(pairs, text)
        start = sum(len(p[1]) for p in pairs[:at])
        line = pairs[at][1]
        for s, f in zip(line, g[start:start + len(line)]):
            t = book_tone(s)
            assert t == '中' or f == '中' or t == f, (name, text, line, g[start:start + len(line)])


def join_pauses(pairs):
    """Joins a line ending in a pause (、) without a rhyme to the next."""
    out = []
    for example, symbols, notes in pairs:
        if out and out[-1][0].endswith('、') and out[-1][1][-1] not in '△▲':
            out[-1] = [out[-1][0] + example, out[-1][1] + symbols, out[-1][2] + notes]
        else:
            out.append([example, symbols, notes])
    return out


def program_symbols(simp, trad, symbols):
    """The book's symbols in the program's notation: ⊙ by the example's
    character as the 钦定词谱's 中 is converted."""
    g = ''.join(book_tone(s) for s in symbols)
    line = list(range(len(g)))
    out = []
    for p, s in enumerate(symbols):
        if s == '⊙':
            s = '◎' if dp.free_tone(simp, trad, g, p, line) == '平' else '⊙'
        out.append(s)
    return ''.join(out)


def keep_bmp(simplified, traditional):
    """A character that OpenCC maps outside the BMP (殢 to 𣨼) keeps its
    traditional form, as in the library."""
    if len(simplified) != len(traditional):
        return simplified
    return ''.join(t if ord(s) > 0xFFFF else s for s, t in zip(simplified, traditional))


def rows(tunes, index):
    # One batch through OpenCC: names, titles, authors, example lines, notes.
    texts = []
    for t in tunes:
        texts += [t['name'], t['title'], t['author']]
        for example, _, notes in t['pairs']:
            texts += [example] + notes
    simp = iter(t2s(texts))
    out = []
    for t in tunes:
        name, title, author = next(simp), next(simp), next(simp)
        name = NAMES.get(name, name)
        pairs = []
        for example, symbols, notes in t['pairs']:
            s_example = keep_bmp(next(simp), example)
            s_notes = [next(simp) for _ in notes]
            pairs.append([(s_example, example), symbols, s_notes])
        pattern, lines, book_notes = [], [], []
        for (s_example, example), symbols, notes in pairs:
            s_bare, t_bare = bare(s_example), bare(example)
            assert len(s_bare) == len(t_bare) == len(symbols), (name, example)
            pattern.append(program_symbols(s_bare, t_bare, symbols))
            lines.append(s_example)
            book_notes += [f'{s_bare}：{n}' for n in notes]
        joined = join_pauses([[l, p, []] for l, p in zip(lines, pattern)])
        m = re.match(r'^(.*?)\s*（(.*)）$', author)
        author = f'（{m.group(2)}）{m.group(1)}' if m else author
        notes = list(book_notes)
        if any('□' in l for l in lines):
            notes.append('□：传本缺字')
        e = index.get(CIPU_NAME.get(name, name))
        if e:
            aliases = [n for n in e['names'] if n != name]
            if aliases:
                notes.append('又名：' + '、'.join(aliases))
        notes.append('据舒梦兰《白香词谱》')
        notes.append(f'例词：{author}《{title}》')
        out.append([name, title, [j[1] for j in joined], [j[0] for j in joined], notes])
    # The title of the example joins the name only where two tunes share it.
    names = [r[0] for r in out]
    return [dp.row(r[0] if names.count(r[0]) == 1 else f'{r[0]}·{r[1]}', r[2], r[3], r[4])
            for r in out]


def main():
    dp.TONES = dp.pingshui_tones()
    with open(SOURCE, encoding='utf-8') as f:
        tunes = parse(f.read())
    assert len(tunes) == 100, len(tunes)
    index = cipu_index()
    repair(tunes)
    verify_repairs(tunes, index)
    table = rows(tunes, index)
    write_tsv('白香词谱.tsv', ['篇名', '格律', '正文'], table)
    print(f'白香词谱 {len(table)} rows, {len(REPAIRS)} symbol lines repaired, '
          f'{len(FILLS)} lost characters restored, {len(KEPT_GAPS)} left as □',
          file=sys.stderr)


if __name__ == '__main__':
    main()
