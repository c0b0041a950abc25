#!/usr/bin/env bash
# Re-derives data/平水韵.tsv, data/中华新韵.tsv, data/词林正韵.tsv, data/中华通韵.tsv and
# data/字典.tsv, then audits and checks them. The shared source data is found at
# ../shared/data beside the clone, or at $QUILLORA_SHARED_DATA.
set -euo pipefail
cd "$(dirname "$0")"

need=()
command -v opencc >/dev/null || need+=(opencc)
command -v bzcat >/dev/null || need+=(bzip2)
[ -f /usr/share/unicode/Unihan_Readings.txt.bz2 ] || need+=(unicode-data)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update && apt-get install -y "${need[@]}"
fi
npm ci --no-audit --no-fund

node derive.js
node audit.js
node check.js
node --test audit.test.js
