"""Helpers shared by the poetry derivation scripts."""
import json
import os
import re
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, '..', '..', '..'))
DATA = os.path.join(REPO, 'data')
CP = os.path.join(HERE, 'node_modules', 'chinese-poetry', 'dist')
# Rows at the head of 诗词库: 唐诗三百首, 宋词三百首 and 千家诗 without repeats.
CANON = 799


def shared_data():
    """../shared/data beside the clone (or beside its parent, from a worktree)."""
    if os.environ.get('QUILLORA_SHARED_DATA'):
        return os.environ['QUILLORA_SHARED_DATA']
    for candidate in (os.path.join(REPO, '..', 'shared', 'data'), os.path.join(REPO, '..', '..', 'shared', 'data')):
        if os.path.isdir(candidate):
            return os.path.abspath(candidate)
    return os.path.abspath(os.path.join(REPO, '..', 'shared', 'data'))


CIPU = os.environ.get('QUILLORA_CIPU', os.path.join(shared_data(), 'cipu'))


def load_json(*parts):
    with open(os.path.join(*parts), encoding='utf-8') as f:
        return json.load(f)


def opencc(texts, config):
    """Converts a list of one-line strings with OpenCC in one run."""
    if not texts:
        return []
    for t in texts:
        assert '\n' not in t and '\r' not in t
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'in.txt')
        dst = os.path.join(tmp, 'out.txt')
        with open(src, 'w', encoding='utf-8') as f:
            f.write('\n'.join(texts) + '\n')
        subprocess.run(['opencc', '-c', config, '-i', src, '-o', dst], check=True)
        with open(dst, encoding='utf-8') as f:
            out = f.read().split('\n')
    out = out[:len(texts)]
    assert len(out) == len(texts)
    return out


def t2s(texts):
    return opencc(texts, 't2s.json')


def escape_field(s):
    return (s.replace('\\', '\\\\').replace('\t', '\\t')
             .replace('\n', '\\n').replace('\r', '\\r'))


def write_tsv(name, columns, rows):
    path = os.path.join(DATA, name)
    os.makedirs(DATA, exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\t'.join(columns) + '\n')
        for r in rows:
            assert len(r) == len(columns), r
            f.write('\t'.join(escape_field(v) for v in r) + '\n')
    return path


def read_tsv(name):
    """Reads a data/ table back; used by the checks."""
    def unescape(s):
        out, i = [], 0
        while i < len(s):
            c = s[i]
            if c == '\\' and i + 1 < len(s):
                out.append({'\\': '\\', 't': '\t', 'n': '\n', 'r': '\r'}[s[i + 1]])
                i += 2
            else:
                out.append(c)
                i += 1
        return ''.join(out)
    with open(os.path.join(DATA, name), encoding='utf-8') as f:
        lines = f.read().split('\n')
    assert lines[-1] == ''
    header = lines[0].split('\t')
    return header, [[unescape(v) for v in l.split('\t')] for l in lines[1:-1]]
