"""Checks the derived pattern books and library the way the program reads
them. Exits non-zero on the first table with faults."""
import re
import sys

from common import read_tsv

SYMBOLS = set('○●⊙◎△▲')


def browser_pattern_lines(gelv):
    """The pattern box lines the pattern browser makes of a stored 格律:
    every "-" closes a line, the text after the last one is dropped."""
    lines, p = [], gelv
    while True:
        i = p.find('-')
        if i < 0:
            break
        lines.append(p[:i])
        p = p[i + 1:].strip(' ')
    return lines


def browser_example_lines(zhengwen):
    lines, e = [], zhengwen
    while True:
        i = e.find('-')
        if i < 0:
            break
        lines.append(e[:i].replace('\r\n', ''))
        e = e[i + 1:].strip(' ')
    return lines


def check_patterns(name, rows, faults):
    """Symbols, rhyme lines and example lines beside pattern lines; □
    stands for a character the source lost."""
    titles = set()
    for title, gelv, zhengwen in rows:
        where = f'{name} {title}'
        if not title or title in titles:
            faults.append(f'{where}: empty or repeated title')
        titles.add(title)
        if not gelv.endswith('-') or set(gelv) - SYMBOLS - {'-'}:
            faults.append(f'{where}: 格律 holds more than the six symbols and "-"')
        pattern = browser_pattern_lines(gelv)
        if not pattern or any(not l for l in pattern):
            faults.append(f'{where}: empty pattern line')
        if not any(l and l[-1] in '△▲' for l in pattern):
            faults.append(f'{where}: no rhyme line')
        example = browser_example_lines(zhengwen)
        if len(example) < len(pattern) + 1:
            faults.append(f'{where}: fewer example lines than pattern lines')
            continue
        for k, (p, e) in enumerate(zip(pattern, example)):
            if len(re.sub(r'[^\u3400-\u9fff□]', '', e)) != len(p):
                faults.append(f'{where}: example line {k + 1} "{e}" does not fit "{p}"')
    return titles


def main():
    faults = []
    h, rows = read_tsv('常用词谱.tsv')
    assert h == ['篇名', '格律', '正文'], h
    check_patterns('常用词谱', rows, faults)
    by_title = {r[0]: r for r in rows}
    regulated = [r[0] for r in rows[:16]]
    if len(set(regulated)) != 16 or not all(re.match('^[五七][绝律]', t) for t in regulated):
        faults.append('常用词谱 must begin with the 16 regulated-verse patterns')
    hxs = browser_pattern_lines(by_title.get('浣溪沙', ('', '', ''))[1])
    rhymes = [k + 1 for k, l in enumerate(hxs) if l.endswith('△')]
    if len(hxs) != 6 or any(len(l) != 7 for l in hxs) or rhymes != [1, 2, 3, 5, 6]:
        faults.append(f'浣溪沙: {hxs}')
    h, bx = read_tsv('白香词谱.tsv')
    assert h == ['篇名', '格律', '正文'], h
    check_patterns('白香词谱', bx, faults)
    if len(bx) != 100 or bx[0][0] != '菩萨蛮' or bx[-1][0] != '翠楼吟':
        faults.append('白香词谱 must hold the book\'s 100 tunes from 菩萨蛮 to 翠楼吟')
    h, qd = read_tsv('钦定词谱.tsv')
    assert h == ['篇名', '格律', '正文'], h
    check_patterns('钦定词谱', qd, faults)
    # Forms of a tune follow each other: 名, 名·格二, 名·格三 …
    tune, k = None, 0
    for title, _, _ in qd:
        name, _, label = title.partition('·')
        k = k + 1 if name == tune else 1
        tune = name
        if (k == 1) != (label == '') or (k > 1 and not re.fullmatch('格[一二三四五六七八九十百零]+', label)):
            faults.append(f'钦定词谱 {title}: form {k} of its tune')
    if len(qd) < 2000 or len({t.partition('·')[0] for t, _, _ in qd}) != 817:
        faults.append(f'钦定词谱: {len(qd)} rows, expected every form of the 817 tunes')

    h, lib = read_tsv('诗词库.tsv')
    assert h == ['标题', '作者', '正文', '年代'], h
    for k, (title, author, body, year) in enumerate(lib):
        if not title or not author or not body:
            faults.append(f'诗词库 row {k + 2}: empty 标题, 作者 or 正文')
        if '\n' in body.replace('\r\n', '') or '\r' in body.replace('\r\n', ''):
            faults.append(f'诗词库 row {k + 2}: line break other than CR LF')
        if year and not re.fullmatch(r'\d{3,4}', year):
            faults.append(f'诗词库 row {k + 2}: 年代 {year}')
    h, authors = read_tsv('作者.tsv')
    assert h == ['姓名'], h
    order = list(dict.fromkeys(r[1] for r in lib))
    if [a[0] for a in authors] != order:
        faults.append('作者 is not the library\'s authors in order of first appearance')

    for f in faults[:50]:
        print(f, file=sys.stderr)
    print(f'checked 常用词谱 {len(rows)}, 白香词谱 {len(bx)}, 钦定词谱 {len(qd)}, 诗词库 {len(lib)}, '
          f'作者 {len(authors)}: {len(faults)} faults', file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
