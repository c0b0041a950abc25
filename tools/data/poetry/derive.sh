#!/bin/sh
# Re-derives data/常用词谱.tsv, data/钦定词谱.tsv, data/白香词谱.tsv,
# data/诗词库.tsv and data/作者.tsv, then checks them.
set -eu
cd "$(dirname "$0")"
command -v opencc >/dev/null 2>&1 || { apt-get update && apt-get install -y opencc; }
[ -d node_modules/chinese-poetry ] || npm ci --no-audit --no-fund
python3 derive_library.py
python3 derive_patterns.py
python3 derive_baixiang.py
python3 check_data.py
