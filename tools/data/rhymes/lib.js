'use strict';
// Shared pieces of the rhyme-book derivation: group lists, pinyin handling,
// Unihan and OpenCC access, the tsv writer.

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const REPO = path.resolve(__dirname, '../../..');
// The shared source data: $QUILLORA_SHARED_DATA, else ../shared/data beside the
// clone (or beside the folder that holds it, for a work tree).
function sharedDir() {
  if (process.env.QUILLORA_SHARED_DATA) return process.env.QUILLORA_SHARED_DATA;
  const candidates = [path.resolve(REPO, '../shared/data'), path.resolve(REPO, '../../shared/data')];
  return candidates.find((d) => fs.existsSync(d)) || candidates[0];
}

const PINGSHUI_NAMES = [...(
  '东冬江支缁微鱼虞齐佳灰真文元寒删先萧肴豪歌麻阳筐青蒸尤侵覃盐咸' +
  '董肿讲纸尾语雨荠蟹贿轸吻阮旱潸铣小巧皓哿马养梗迥有寝感琰槛' +
  '送宋绛置邃未御遇霁泰卦队震问愿翰谏霰啸效号个驾漾敬径宥沁勘艳陷' +
  '屋沃觉质物月曷黠屑药陌锡职缉合叶洽')];
const XINYUN_NAMES = [...'麻波皆开微豪尤寒文唐庚齐支姑'];
const TONGYUN_NAMES = [...'啊喔鹅衣乌迂哀欸熬欧安恩昂英雍儿'];
const CILIN_GROUPS = 19;

// Number ranges of the 108 groups by tone section of the source file.
const PINGSHUI_SECTIONS = {
  上平声部: { first: 1, last: 16, label: '上平' },
  下平声部: { first: 17, last: 31, label: '下平' },
  上声部: { first: 32, last: 60, label: '上声' },
  去声部: { first: 61, last: 91, label: '去声' },
  入声部: { first: 92, last: 108, label: '入声' },
};
// Source group names whose rhyme character differs from the one-character name.
const PINGSHUI_ALIASES = { 庚: '筐', 麌: '雨', 筱: '小', 豏: '槛', 寘: '置', 祃: '驾' };

const isLevelGroup = (g) => g >= 1 && g <= 31;

// 廣韻 rhyme (as the phonological position names it) → 平水韵 group for
// 平 上 去 入, following the 同用 merges.
const GUANGYUN_TO_PINGSHUI = (() => {
  const rows = [
    ['東', 1, 32, 61, 92], ['冬鍾', 2, 33, 62, 93], ['江', 3, 34, 63, 94],
    ['支脂之', 4, 35, 64, 0], ['微', 6, 36, 66, 0], ['魚', 7, 37, 67, 0],
    ['虞模', 8, 38, 68, 0], ['齊祭', 9, 39, 69, 0], ['泰', 0, 0, 70, 0],
    ['佳皆夬', 10, 40, 71, 0], ['灰咍廢', 11, 41, 72, 0],
    ['真臻', 12, 42, 73, 95], ['文殷', 13, 43, 74, 96], ['元魂痕', 14, 44, 75, 97],
    ['寒', 15, 45, 76, 98], ['刪山', 16, 46, 77, 99], ['先仙', 17, 47, 78, 100],
    ['蕭宵', 18, 48, 79, 0], ['肴', 19, 49, 80, 0], ['豪', 20, 50, 81, 0],
    ['歌', 21, 51, 82, 0], ['麻', 22, 52, 83, 0], ['陽唐', 23, 53, 84, 101],
    ['庚耕清', 24, 54, 85, 102], ['青', 25, 55, 86, 103], ['蒸登', 26, 55, 86, 104],
    ['尤侯幽', 27, 56, 87, 0], ['侵', 28, 57, 88, 105], ['覃談', 29, 58, 89, 106],
    ['鹽添嚴', 30, 59, 90, 107], ['咸銜凡', 31, 60, 91, 108],
  ];
  const tones = ['平', '上', '去', '入'];
  const map = new Map();
  for (const [rhymes, ...groups] of rows)
    for (const r of rhymes)
      tones.forEach((t, i) => { if (groups[i]) map.set(r + t, groups[i]); });
  return map;
})();

const CHINESE_DIGITS = [...'零一二三四五六七八九'];
function chineseOrdinal(n) {
  if (n < 10) return CHINESE_DIGITS[n];
  const tens = Math.floor(n / 10), ones = n % 10;
  return (tens > 1 ? CHINESE_DIGITS[tens] : '') + '十' + (ones ? CHINESE_DIGITS[ones] : '');
}

const isHan = (c) => /^\p{Unified_Ideograph}$/u.test(c);
const hanChars = (text) => [...text].filter(isHan);

// ---- pinyin ----

const TONE_MARKS = { '\u0304': 1, '\u0301': 2, '\u030C': 3, '\u0300': 4 };

// 'dōng' → { plain: 'dong', tone: 1 }; ü is written v, neutral tone is 5.
function parseSyllable(marked) {
  let tone = 5, plain = '', circumflex = false;
  for (const ch of marked.normalize('NFD').toLowerCase()) {
    if (TONE_MARKS[ch]) tone = TONE_MARKS[ch];
    else if (ch === '\u0308') plain = plain.replace(/u$/, 'v');
    else if (ch === '\u0302') circumflex = true;
    else if (/[a-z]/.test(ch)) plain += ch;
  }
  return plain ? { plain, tone, circumflex } : null;
}

const toNumbered = (marked) => {
  const s = parseSyllable(marked);
  return s ? s.plain + s.tone : null;
};

// The final of a syllable in its full spelling (yu → v, wei → uei, liu → iou);
// "-i" for the vowel of zhi chi shi ri zi ci si, "ê" for ê; null for m, n, ng
// and the like.
function finalOf(syl) {
  if (syl.circumflex) return 'ê';
  const s = syl.plain;
  if (/^(zh|ch|sh|r|z|c|s)i$/.test(s)) return '-i';
  if (s === 'er') return 'er';
  const m = s.match(/^(zh|ch|sh|[bpmfdtnlgkhjqxrzcsyw])?([aeiouv].*)$/);
  if (!m) return null;
  const initial = m[1] || '';
  let fin = m[2];
  if (initial === 'y') fin = fin[0] === 'u' ? 'v' + fin.slice(1) : fin[0] === 'i' ? fin : 'i' + fin;
  else if (initial === 'w') fin = fin === 'u' ? 'u' : 'u' + fin;
  else if ('jqx'.includes(initial) && initial && fin[0] === 'u') fin = 'v' + fin.slice(1);
  return { iu: 'iou', ui: 'uei', un: 'uen' }[fin] || fin;
}

// The final → group tables of 中华新韵 (14 groups) and 中华通韵 (16), read
// as data from couyun-hanzi's new_rhythm.py: { xin: Map, tong: Map }.
function parseFinalTables(text) {
  const table = (name) => {
    const m = text.match(new RegExp(`^${name}\\s*=\\s*\\{([\\s\\S]*?)\\}`, 'm'));
    if (!m) throw new Error(`new_rhythm.py: no table ${name}`);
    const out = new Map();
    for (const [, g, list] of m[1].matchAll(/(\d+)\s*:\s*\[([^\]]*)\]/g))
      for (const [, fin] of list.matchAll(/'([^']*)'/g)) out.set(fin, Number(g));
    return out;
  };
  return { xin: table('xin_yun'), tong: table('tong_yun') };
}
let finalTablesCache = null;
const finalTables = () => finalTablesCache
  || (finalTablesCache = parseFinalTables(fs.readFileSync(path.join(sharedDir(), 'couyun-hanzi/new_rhythm.py'), 'utf8')));

// Finals the tables do not spell out: yo rhymes with o, ê with ie.
const FINAL_ALIASES = { io: 'o', 'ê': 'ie' };
function groupOfFinal(table, syl) {
  const fin = finalOf(syl);
  if (!fin) return null;
  return table.get(FINAL_ALIASES[fin] || fin) ?? null;
}

// The 中华新韵 and 中华通韵 groups of a syllable, from its final; null for m,
// n, ng and the like.
const xinyunGroup = (syl) => groupOfFinal(finalTables().xin, syl);
const tongyunGroup = (syl) => groupOfFinal(finalTables().tong, syl);

// Level "0" for tones 1 and 2, oblique "1" for 3 and 4, null for neutral.
const toneClass = (tone) => (tone === 1 || tone === 2 ? 0 : tone === 3 || tone === 4 ? 1 : null);

// ---- Unihan ----

function readBz2Lines(file, wanted) {
  const text = execFileSync('bzcat', [file], { maxBuffer: 1 << 30 }).toString('utf8');
  const out = new Map();
  for (const line of text.split('\n')) {
    if (!line.startsWith('U+')) continue;
    const [cp, field, value] = line.split('\t');
    if (!wanted.includes(field)) continue;
    const c = String.fromCodePoint(parseInt(cp.slice(2), 16));
    if (!out.has(field)) out.set(field, new Map());
    out.get(field).set(c, value);
  }
  return out;
}

function loadUnihan(dir = '/usr/share/unicode') {
  const readings = readBz2Lines(`${dir}/Unihan_Readings.txt.bz2`,
    ['kMandarin', 'kXHC1983', 'kHanyuPinyin', 'kDefinition']);
  const variants = readBz2Lines(`${dir}/Unihan_Variants.txt.bz2`,
    ['kTraditionalVariant', 'kSimplifiedVariant', 'kSemanticVariant', 'kZVariant']);
  const other = readBz2Lines(`${dir}/Unihan_OtherMappings.txt.bz2`, ['kGB0']);
  const field = (m, f) => m.get(f) || new Map();
  const codePoints = (v) => (v || '').split(' ').filter((x) => x.startsWith('U+'))
    .map((x) => String.fromCodePoint(parseInt(x.slice(2).split('<')[0], 16)));
  // 'NNNN.NNN,NNNN.NNN:gān NNNN.NNN:gàn' → ['gān', 'gàn']
  const dictReadings = (v) => (v || '').split(' ').filter(Boolean)
    .flatMap((e) => e.slice(e.indexOf(':') + 1).split(','));
  const uniq = (xs) => [...new Set(xs)];
  return {
    // The modern readings as tone-marked syllables: kXHC1983, else kMandarin,
    // else kHanyuPinyin.
    readings(c) {
      const xhc = uniq(dictReadings(field(readings, 'kXHC1983').get(c)));
      if (xhc.length) return xhc;
      const man = uniq((field(readings, 'kMandarin').get(c) || '').split(' ').filter(Boolean));
      if (man.length) return man;
      return uniq(dictReadings(field(readings, 'kHanyuPinyin').get(c)));
    },
    // The one customary reading (the first of kMandarin), else the first of readings().
    customary(c) {
      const man = (field(readings, 'kMandarin').get(c) || '').split(' ').filter(Boolean);
      return man[0] || this.readings(c)[0] || null;
    },
    // Every reading any of the three fields knows, for matching a form.
    allReadings(c) {
      return uniq([
        ...dictReadings(field(readings, 'kXHC1983').get(c)),
        ...(field(readings, 'kMandarin').get(c) || '').split(' ').filter(Boolean),
        ...dictReadings(field(readings, 'kHanyuPinyin').get(c)),
      ]);
    },
    definition: (c) => field(readings, 'kDefinition').get(c) || '',
    traditional: (c) => codePoints(field(variants, 'kTraditionalVariant').get(c)),
    simplified: (c) => codePoints(field(variants, 'kSimplifiedVariant').get(c)),
    semantic: (c) => [...codePoints(field(variants, 'kSemanticVariant').get(c)),
      ...codePoints(field(variants, 'kZVariant').get(c))],
    withSimplifiedVariant: () => [...field(variants, 'kSimplifiedVariant').keys()],
    // GB2312 characters in code order.
    gb2312() {
      return [...field(other, 'kGB0')].sort((a, b) => a[1].localeCompare(b[1])).map(([c]) => c);
    },
  };
}

// ---- OpenCC ----

// Converts each character on its own (no phrase context); returns a Map.
function openccChars(chars, config) {
  const list = [...new Set(chars)];
  const out = execFileSync('opencc', ['-c', config], { input: list.join('\n') + '\n', maxBuffer: 1 << 28 })
    .toString('utf8').split('\n');
  const map = new Map();
  list.forEach((c, i) => map.set(c, out[i]));
  return map;
}

function openccText(text, config) {
  return execFileSync('opencc', ['-c', config], { input: text, maxBuffer: 1 << 28 }).toString('utf8');
}

// ---- tsv ----

const escapeField = (s) => String(s).replace(/\\/g, '\\\\').replace(/\t/g, '\\t')
  .replace(/\n/g, '\\n').replace(/\r/g, '\\r');

function writeTsv(file, columns, rows) {
  const lines = [columns.join('\t'), ...rows.map((r) => r.map(escapeField).join('\t'))];
  fs.writeFileSync(file, lines.join('\n') + '\n');
}

function readTsv(file) {
  const unescape = (s) => s.replace(/\\(.)/g, (_, c) => ({ t: '\t', n: '\n', r: '\r', '\\': '\\' }[c] ?? c));
  const [head, ...lines] = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.length);
  const cols = head.split('\t');
  return lines.map((l) => Object.fromEntries(l.split('\t').map((v, i) => [cols[i], unescape(v)])));
}

// ---- 全唐诗: the rhyme feet of regulated verse

// Poems of 全唐诗 (chinese-poetry, traditional characters) in the shape of
// regulated verse: an even number (at least four) of lines, all of five or
// all of seven characters. Yields each poem's lines as arrays of characters.
function* regulatedTangPoems(poetryDist) {
  const dir = path.join(poetryDist, 'quantangshi');
  const files = fs.readdirSync(dir).filter((f) => /^poet\.tang\.\d+\.json$/.test(f)).sort();
  for (const f of files)
    for (const poem of JSON.parse(fs.readFileSync(path.join(dir, f), 'utf8'))) {
      const text = poem.paragraphs.join('').replace(/[(（][^)）]*[)）]/g, '');
      const lines = text.split(/[，。？！；：]/).map((l) => l.trim()).filter(Boolean).map((l) => [...l]);
      if (lines.length < 4 || lines.length % 2) continue;
      const n = lines[0].length;
      if ((n !== 5 && n !== 7) || !lines.every((l) => l.length === n && l.every(isHan))) continue;
      yield lines;
    }
}

// How often each character ends a rhyming line of regulated verse in each
// level group: Map character → Map group → count. A poem's group is the level
// group that all its even-line ends but at most one hold (at least two of
// them), found with levelGroupsOf(character) → groups. Every even-line end
// counts in that group, whether or not the book gives it that group (so that a
// missing reading shows), the first line's end only where it has the group.
// simplifiedOf maps a traditional character to its simplified form, which is
// counted as well.
function tangRhymeCounts(poetryDist, levelGroupsOf, simplifiedOf) {
  const counts = new Map();
  const add = (c, g) => {
    for (const form of new Set([c, simplifiedOf(c) || c])) {
      if (!counts.has(form)) counts.set(form, new Map());
      const m = counts.get(form);
      m.set(g, (m.get(g) || 0) + 1);
    }
  };
  let poems = 0;
  for (const lines of regulatedTangPoems(poetryDist)) {
    const feet = lines.filter((_, i) => i % 2 === 1).map((l) => l[l.length - 1]);
    const tally = new Map();
    for (const f of feet) for (const g of new Set(levelGroupsOf(f))) tally.set(g, (tally.get(g) || 0) + 1);
    const ranked = [...tally].sort((a, b) => b[1] - a[1]);
    if (!ranked.length || ranked[0][1] < Math.max(2, feet.length - 1)) continue;
    if (ranked.length > 1 && ranked[1][1] === ranked[0][1]) continue;
    const g = ranked[0][0];
    poems++;
    for (const f of feet) add(f, g);
    const first = lines[0][lines[0].length - 1];
    if (levelGroupsOf(first).includes(g)) add(first, g);
  }
  return { counts, poems };
}

// The group a character clearly rhymes in: at least 5 uses and twice the
// uses of any other of its groups; else null.
function clearRhymeGroup(countsOfChar, groups) {
  if (!countsOfChar) return null;
  const ranked = groups.map((g) => [g, countsOfChar.get(g) || 0]).sort((a, b) => b[1] - a[1]);
  if (!ranked.length || ranked[0][1] < 5) return null;
  if (ranked.length > 1 && ranked[0][1] < 2 * ranked[1][1]) return null;
  return ranked[0][0];
}

module.exports = {
  REPO, sharedDir, TONGYUN_NAMES, CILIN_GROUPS, parseFinalTables, finalTables, groupOfFinal, tongyunGroup,
  regulatedTangPoems, tangRhymeCounts, clearRhymeGroup,
  PINGSHUI_NAMES, XINYUN_NAMES, PINGSHUI_SECTIONS, PINGSHUI_ALIASES, GUANGYUN_TO_PINGSHUI,
  isLevelGroup, chineseOrdinal, isHan, hanChars, parseSyllable, toNumbered, finalOf, xinyunGroup,
  toneClass, loadUnihan, openccChars, openccText, writeTsv, readTsv,
};
