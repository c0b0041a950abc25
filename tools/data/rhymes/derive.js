'use strict';
// Derives data/平水韵.tsv, data/中华新韵.tsv, data/词林正韵.tsv, data/中华通韵.tsv
// and data/字典.tsv from the rhyme-book sources, the 廣韻 (tshet-uinh), 全唐诗
// (chinese-poetry), Unihan and OpenCC, applying the audit's rules (audit.js) as
// it goes. Run through derive.sh.

const fs = require('fs');
const path = require('path');
const TshetUinh = require('tshet-uinh');
const L = require('./lib');
const A = require('./audit');
const C = require('./cilin');

const REPO = L.REPO;
const SHARED = L.sharedDir();
const DATA = path.join(REPO, 'data');
const POETRY = path.join(path.dirname(require.resolve('chinese-poetry/package.json')), 'dist');

const log = (...a) => console.log(...a);
const uniq = (xs) => [...new Set(xs)];

// ---------------------------------------------------------------- sources

const unihan = L.loadUnihan();

// Hand-checked readings for library characters that no other source here holds.
const curated = new Map(fs.readFileSync(path.join(__dirname, 'curated.tsv'), 'utf8').split('\n')
  .filter((l) => l && !l.startsWith('#')).slice(1).map((l) => l.split('\t'))
  .map(([c, groups, pinyin, basis]) => [c, { groups: groups.split(' ').map(Number), pinyin, basis }]));
const withCurated = (f) => (c) => {
  const r = f(c);
  return r.length || !curated.get(c)?.pinyin ? r : [curated.get(c).pinyin];
};
const U = { ...unihan, readings: withCurated(unihan.readings), allReadings: withCurated(unihan.allReadings) };

const guangyun = new Map(); // 字頭 → entries, in book order
for (const e of TshetUinh.資料.廣韻.iter條目()) {
  if (!guangyun.has(e.字頭)) guangyun.set(e.字頭, []);
  guangyun.get(e.字頭).push(e);
}
const pingshuiGroupOfEntry = (e) =>
  (e.音韻地位 && L.GUANGYUN_TO_PINGSHUI.get(e.音韻地位.韻 + e.音韻地位.聲)) || 0;

// The library: 唐诗三百首 and 千家诗 (traditional), 宋词三百首 (simplified), and
// the project's own 诗词库 once it exists.
function libraryTexts() {
  const read = (f) => JSON.parse(fs.readFileSync(path.join(POETRY, f), 'utf8'));
  const anthology = (book) => book.content.flatMap((sec) => sec.content)
    .map((p) => [p.chapter, p.subchapter || '', ...p.paragraphs].join('\n')).join('\n');
  const traditional = [anthology(read('mengxue/tangshisanbaishou.json')),
    anthology(read('mengxue/qianjiashi.json'))].join('\n');
  const songci = read('songci/宋词三百首.json')
    .map((p) => [p.rhythmic, ...p.paragraphs].join('\n')).join('\n');
  let simplified = L.openccText(traditional, 't2s.json') + '\n' + songci;
  const own = path.join(DATA, '诗词库.tsv');
  const hasOwn = fs.existsSync(own);
  if (hasOwn) simplified += '\n' + L.readTsv(own).map((r) => `${r.标题}\n${r.作者}\n${r.正文}`).join('\n');
  return { traditional, simplified, hasOwn };
}

const lib = libraryTexts();
const librarySimplified = uniq(L.hanChars(lib.simplified));
const libraryTraditional = uniq([...L.hanChars(lib.traditional),
  ...L.hanChars(L.openccText(lib.simplified, 's2t.json'))]);
const gb2312 = U.gb2312();
const cover = uniq([...gb2312, ...librarySimplified]); // simplified characters both books must hold
log(`library: ${librarySimplified.length} simplified, ${libraryTraditional.length} traditional characters` +
  (lib.hasOwn ? ' (with data/诗词库.tsv)' : ' (data/诗词库.tsv not present)'));

// ---------------------------------------------------------------- traditional forms

const pingshuiJson = JSON.parse(fs.readFileSync(path.join(SHARED, 'rhymebooks/Pingshui_Rhyme.json'), 'utf8'));
const xinyunJson = JSON.parse(fs.readFileSync(path.join(SHARED, 'rhymebooks/Xinyun_Rhyme.json'), 'utf8'));
const sourceChars = uniq([
  ...Object.values(pingshuiJson).flatMap((sec) => Object.values(sec).flat()),
  ...Object.values(xinyunJson).flatMap((g) => Object.values(g).flat()),
]);

const s2t = L.openccChars([...cover, ...sourceChars], 's2t.json');
const t2sUniverse = uniq([...guangyun.keys(), ...U.withSimplifiedVariant(), ...libraryTraditional]).filter(L.isHan);
const t2s = L.openccChars(t2sUniverse, 't2s.json');
const reverse = new Map(); // simplified → traditional candidates found from the traditional side
const addReverse = (s, t) => {
  if (s === t || [...s].length !== 1) return;
  if (!reverse.has(s)) reverse.set(s, new Set());
  reverse.get(s).add(t);
};
for (const [t, s] of t2s) addReverse(s, t);
for (const t of U.withSimplifiedVariant()) for (const s of U.simplified(t)) addReverse(s, t);
// Phrase conversion writes some forms that no single character converts to
// (背人 → 揹人, 干戚 → 干鏚): take them from the library converted as text.
{
  const simpleLines = lib.simplified.split('\n');
  const tradLines = L.openccText(lib.simplified, 's2t.json').split('\n');
  simpleLines.forEach((line, i) => {
    const a = [...line], b = [...(tradLines[i] || '')];
    if (a.length !== b.length) return;
    a.forEach((s, j) => { if (L.isHan(s) && L.isHan(b[j])) addReverse(s, b[j]); });
  });
}

// The traditional and variant forms of a simplified character, itself excluded.
function traditionalForms(c) {
  const fromOpencc = s2t.get(c);
  return uniq([...U.traditional(c), ...(fromOpencc && [...fromOpencc].length === 1 ? [fromOpencc] : []),
    ...(reverse.get(c) || [])]).filter((t) => t !== c && L.isHan(t));
}

// ---------------------------------------------------------------- helpers

// Stamps the tone code on every row of a character: "2" when its rows mix
// level and oblique. isLevel(row) may be null (the row tells nothing); a
// character none of whose rows tells is judged by fallback(row).
function stampToneCodes(rows, isLevel, fallback = isLevel) {
  const seen = new Map();
  for (const r of rows) {
    const s = seen.get(r.c) || { level: false, oblique: false, fallback: { level: false, oblique: false } };
    const level = isLevel(r);
    if (level === true) s.level = true; else if (level === false) s.oblique = true;
    if (fallback(r)) s.fallback.level = true; else s.fallback.oblique = true;
    seen.set(r.c, s);
  }
  for (const r of rows) {
    let s = seen.get(r.c);
    if (!s.level && !s.oblique) s = s.fallback;
    r.tone = s.level && s.oblique ? '2' : s.level ? '0' : '1';
  }
}

const numberedReadings = (c) => {
  let rs = U.readings(c);
  if (!rs.length) rs = traditionalForms(c).flatMap((t) => U.readings(t));
  return uniq(rs.map(L.toNumbered).filter(Boolean));
};

// Rows for the traditional forms, after the simplified rows: each form takes
// the rows of its simplified characters. Where the form's own readings tell
// which of those rows belong to it, only those are kept.
function traditionalRows(rows, keyOf, ownKeys) {
  const inBook = new Set(rows.map((r) => r.c));
  const candidates = new Map(); // t → rows, first seen first
  for (const r of rows)
    for (const t of traditionalForms(r.c)) {
      if (inBook.has(t)) continue;
      if (!candidates.has(t)) candidates.set(t, []);
      const list = candidates.get(t);
      if (!list.some((x) => keyOf(x) === keyOf(r))) list.push(r);
    }
  const kept = new Map();
  for (const [t, list] of candidates) {
    const own = ownKeys(t);
    const matching = list.filter((r) => own.has(keyOf(r)));
    kept.set(t, new Set(matching.length ? matching : list));
  }
  const out = [];
  const done = new Set();
  for (const r of rows)
    for (const t of traditionalForms(r.c)) {
      if (!kept.has(t) || !kept.get(t).has(r) || done.has(t + '\0' + keyOf(r))) continue;
      done.add(t + '\0' + keyOf(r));
      out.push({ ...r, c: t, from: r.c, traditional: true });
    }
  return out;
}

// ---------------------------------------------------------------- 平水韵

function pingshuiGroupNumber(section, sourceName) {
  const range = L.PINGSHUI_SECTIONS[section];
  const rhyme = [...sourceName].pop();
  const name = L.PINGSHUI_ALIASES[rhyme] || rhyme;
  const n = L.PINGSHUI_NAMES.indexOf(name, range.first - 1) + 1;
  if (n < range.first || n > range.last) throw new Error(`平水韵: no group for ${section} ${sourceName}`);
  return n;
}

// The 廣韻 groups of a character: its own entries and those of its
// traditional forms; variant forms only when these give nothing.
function guangyunGroups(c) {
  const groupsOf = (forms) => uniq(forms.flatMap((f) => (guangyun.get(f) || []).map(pingshuiGroupOfEntry)))
    .filter(Boolean);
  const forms = [c, ...traditionalForms(c)];
  let groups = groupsOf(forms);
  if (!groups.length) groups = groupsOf(uniq(forms.flatMap((f) => U.semantic(f))));
  if (!groups.length && curated.has(c)) groups = [...curated.get(c).groups];
  return groups.sort((a, b) => a - b);
}

// Source rows known to be wrong, as "character\0group".
const corrections = A.readExemptions(path.join(__dirname, 'corrections.tsv'));
const exemptions = corrections;

function buildPingshui() {
  const rows = [];
  const seen = new Set(corrections);
  const checkTable = [];
  for (const [section, groups] of Object.entries(pingshuiJson))
    for (const [name, chars] of Object.entries(groups)) {
      const g = pingshuiGroupNumber(section, name);
      checkTable.push(`${section} ${name} → ${g} ${L.PINGSHUI_NAMES[g - 1]} (${chars.length})`);
      for (const c of chars) {
        if (seen.has(c + '\0' + g)) continue;
        seen.add(c + '\0' + g);
        rows.push({ c, g, source: true });
      }
    }
  const fromSource = new Set(rows.map((r) => r.c));
  const sourceRowCount = rows.length;

  // The group 讲 is missing from the file: source characters read in the 講 rhyme get it.
  const supplements = [];
  for (const c of fromSource)
    if (guangyunGroups(c).includes(34)) supplements.push({ c, g: 34 });
  const order = new Map(cover.map((c, i) => [c, i]));
  const missing = [];
  for (const c of cover) {
    if (fromSource.has(c)) continue;
    const groups = guangyunGroups(c);
    if (!groups.length) missing.push(c);
    for (const g of groups) supplements.push({ c, g });
  }
  supplements.sort((a, b) => a.g - b.g || (order.get(a.c) ?? 1e9) - (order.get(b.c) ?? 1e9));
  rows.push(...supplements);
  for (const r of rows) r.pinyin = numberedReadings(r.c).join(' ');

  const isLevel = (r) => L.isLevelGroup(r.g);
  // A form's own 廣韻 readings, with those of its variants (爲 beside 為) but
  // not of the simplified characters it stands for (台 beside 臺).
  const ownGroups = (t) => {
    const simplifiedOf = new Set([...U.simplified(t), t2s.get(t)]);
    const forms = [t, ...U.semantic(t).filter((v) => !simplifiedOf.has(v))];
    return new Set(forms.flatMap((f) => (guangyun.get(f) || []).map(pingshuiGroupOfEntry)));
  };
  const trad = traditionalRows(rows, (r) => r.g, ownGroups);

  // The audit's rules, applied: each character gains the 廣韻 readings it
  // lacks (a reading of the other tone class only where 全唐诗 rhymes it so),
  // and each head its own group.
  const allChars = uniq([...rows, ...trad].map((r) => r.c));
  const s2tAll = L.openccChars(allChars, 's2t.json');
  const t2sAll = L.openccChars(allChars, 't2s.json');
  const single = (m) => (c) => { const v = m.get(c); return v && [...v].length === 1 ? v : null; };
  const asAuditRows = (list) => list.map((r) => ({ 汉字: r.c, 韵调: String(r.g) }));
  const rhymeCounts = () => {
    const groups = groupsByChar([...rows, ...trad]);
    return L.tangRhymeCounts(POETRY, (c) => (groups.get(c) || []).filter(L.isLevelGroup), single(t2sAll));
  };
  const required = A.guangyunGroupsFinder(guangyun, single(s2tAll));
  const tradChars = new Set(trad.map((r) => r.c));
  const added = [];
  // Added readings let more poems show their rhyme group: repeat until the
  // counts attest nothing new.
  for (let counts = rhymeCounts().counts, round = 0; round < 5; round++, counts = rhymeCounts().counts) {
    const attested = (c, g) => ((counts.get(c) || new Map()).get(g) || 0) >= 2;
    const lacking = [
      ...A.readingFaults(asAuditRows([...rows, ...trad]), required, exemptions, attested),
      ...A.headFaults(asAuditRows([...rows, ...trad]), A.pingshuiHeads(pingshuiJson)),
    ];
    if (!lacking.length) break;
    for (const { c, g } of lacking) {
      const list = tradChars.has(c) ? trad : rows;
      if (list.some((r) => r.c === c && r.g === g)) continue;
      const row = { ...list.find((r) => r.c === c), c, g, source: false, readingAdded: true };
      added.push(row);
      list.push(row);
    }
  }
  stampToneCodes(rows, isLevel);
  stampToneCodes(trad, isLevel);

  const counts = rhymeCounts().counts;
  const fit = finalFit(rows);
  const primaries = new Map();
  // A reading added from the 廣韻 is primary only where 全唐诗 rhymes it clearly.
  const addedKeys = new Set(added.map((r) => `${r.c}\0${r.g}`));
  const original = (c, gs) => {
    const kept = gs.filter((g) => !addedKeys.has(`${c}\0${g}`));
    return kept.length ? kept : gs;
  };
  const primaryBy = (c, gs, readingOf) =>
    L.clearRhymeGroup(counts.get(c), gs) ?? primaryGroup(c, original(c, gs), fit, readingOf);
  const simplifiedOrdered = primaryLast(rows, (c, gs) => {
    const g = primaryBy(c, gs);
    primaries.set(c, g);
    return g;
  });
  // A traditional form follows the primary reading of its simplified character
  // where it has that group, unless it rhymes clearly elsewhere itself.
  const fromOf = groupsByChar(trad.map((r) => ({ c: r.c, g: r.from })));
  const tradOrdered = primaryLast(trad, (t, gs) => {
    const clear = L.clearRhymeGroup(counts.get(t), gs);
    if (clear !== null) return clear;
    if (primaryOverrides.has(t)) return primaryGroup(t, original(t, gs), fit);
    const inherited = (fromOf.get(t) || []).map((f) => primaries.get(f)).find((g) => gs.includes(g));
    return inherited ?? primaryGroup(t, original(t, gs), fit, fromOf.get(t)[0]);
  });
  const key = (r) => `${r.c}\t${r.g}\t${r.from || ''}`;
  const before = [...rows, ...trad].map(key).sort().join('\n');
  if ([...simplifiedOrdered.rows, ...tradOrdered.rows].map(key).sort().join('\n') !== before)
    throw new Error('平水韵: reordering lost or repeated a row');
  return { rows: [...simplifiedOrdered.rows, ...tradOrdered.rows], sourceRowCount, supplementCount: supplements.length,
    readingsAdded: added.length,
    traditionalCount: trad.length, missing, checkTable, groupOrdered: [...rows, ...trad],
    primaryChanged: [...simplifiedOrdered.changed, ...tradOrdered.changed],
    hoistedCount: simplifiedOrdered.hoisted + tradOrdered.hoisted };
}

// ---------------------------------------------------------------- 平水韵: the primary reading last

// A look-up takes the group of a character from its last row, so the row of
// its primary reading goes after its other rows. The primary group is
//  1. the one named in primary.tsv (poetic usage the modern reading misleads on,
//     checked against the line ends of the library);
//  2. else the one the character's customary modern reading (the first of
//     kMandarin) points to: tones 1, 2 keep the level groups, tones 3, 4 the
//     oblique ones, 入声 groups stay with either (the modern tones of 入声
//     characters are scattered), tone 3 prefers 上声 over 去声; of the groups
//     left, the one that holds the reading's final at least twice as often as
//     any other, counted over the characters of one group only (还 huán 删 over
//     先, 说 shuō 屑 over 霁, 度 dù 遇 over 药);
//  3. else, a tie, the last of the groups left in the stored order.
const primaryOverrides = new Map(fs.readFileSync(path.join(__dirname, 'primary.tsv'), 'utf8').split('\n')
  .filter((l) => l && !l.startsWith('#')).slice(1).map((l) => l.split('\t')).map(([c, g]) => [c, Number(g)]));
const isEnteringGroup = (g) => g >= 92;
const isRisingGroup = (g) => g >= 32 && g <= 60;

function groupsByChar(rows) {
  const m = new Map();
  for (const r of rows) {
    if (!m.has(r.c)) m.set(r.c, []);
    if (!m.get(r.c).includes(r.g)) m.get(r.c).push(r.g);
  }
  return m;
}
const customarySyllable = (c) => {
  const marked = U.customary(c);
  return marked ? L.parseSyllable(marked) : null;
};

// How often a group holds a modern final, over the characters of one group only.
function finalFit(rows) {
  const counts = new Map(), finals = new Set();
  for (const [c, gs] of groupsByChar(rows)) {
    const syl = customarySyllable(c);
    const fin = syl && L.finalOf(syl);
    if (gs.length !== 1 || !fin) continue;
    finals.add(fin);
    if (!counts.has(gs[0])) counts.set(gs[0], new Map());
    const m = counts.get(gs[0]);
    m.set(fin, (m.get(fin) || 0) + 1);
  }
  return (fin, g) => {
    const m = counts.get(g) || new Map();
    const total = [...m.values()].reduce((a, b) => a + b, 0);
    return ((m.get(fin) || 0) + 1) / (total + finals.size);
  };
}

function primaryGroup(c, groups, fit, readingOf = c) {
  if (groups.includes(primaryOverrides.get(c))) return primaryOverrides.get(c);
  let candidates = groups;
  const syl = customarySyllable(c) || customarySyllable(readingOf);
  if (syl && syl.tone <= 4) {
    const level = syl.tone <= 2;
    const kept = groups.filter((g) => isEnteringGroup(g) || L.isLevelGroup(g) === level);
    if (kept.length) candidates = kept;
    if (syl.tone === 3 && candidates.some(isRisingGroup))
      candidates = candidates.filter((g) => isRisingGroup(g) || isEnteringGroup(g));
    const fin = L.finalOf(syl);
    if (fin && candidates.length > 1) {
      const ranked = candidates.map((g) => [g, fit(fin, g)]).sort((x, y) => y[1] - x[1]);
      if (ranked[0][1] >= 2 * ranked[1][1]) candidates = [ranked[0][0]];
    }
  }
  return candidates[candidates.length - 1];
}

// Moves the rows that follow the primary row of their character to a block in
// front, in their order; the rest keep theirs. Returns the rows and the
// characters whose last row changed.
function primaryLast(rows, primaryOf) {
  const primaryIndex = new Map();
  for (const [c, gs] of groupsByChar(rows)) {
    if (gs.length < 2) continue;
    const g = primaryOf(c, gs);
    primaryIndex.set(c, rows.findIndex((r) => r.c === c && r.g === g));
  }
  const hoisted = rows.filter((r, i) => primaryIndex.has(r.c) && i > primaryIndex.get(r.c));
  const moved = new Set(hoisted.map((r) => r.c));
  return { rows: [...hoisted, ...rows.filter((r, i) => !(primaryIndex.has(r.c) && i > primaryIndex.get(r.c)))],
    changed: [...moved], hoisted: hoisted.length };
}

// ---------------------------------------------------------------- 中华新韵

const syllables = (marked) => marked.map(L.parseSyllable).filter(Boolean);
const xinyunKey = (r) => `${r.g}:${r.cls}`;

function buildXinyun() {
  const rows = [];
  const seen = new Set();
  for (const [name, lists] of Object.entries(xinyunJson)) {
    const g = L.XINYUN_NAMES.indexOf([...name].pop()) + 1;
    if (!g) throw new Error(`中华新韵: unknown group ${name}`);
    for (const [list, chars] of Object.entries(lists)) {
      const cls = { 平: 0, 仄: 1 }[list];
      if (cls === undefined) throw new Error(`中华新韵: unknown list ${list}`);
      for (const c of chars) {
        const key = `${c}\0${g}:${cls}`;
        if (seen.has(key)) continue;
        seen.add(key);
        rows.push({ c, g, cls, source: true });
      }
    }
  }
  const sourceRowCount = rows.length;
  // The readings that belong to a row's group and tone class. A source row
  // that none of the character's readings fits (身 in 唐, 城 among the oblique
  // of 庚) is a fault of the file and is left out; a character left without
  // rows is filled from its readings like one the file lacks.
  const dropped = [];
  for (const r of rows) {
    // A neutral-tone reading (们 men) fits a row of either tone class.
    const fits = (marked) => syllables(marked)
      .filter((s) => L.xinyunGroup(s) === r.g && (L.toneClass(s.tone) === r.cls || s.tone === 5));
    let picked = fits(U.readings(r.c));
    if (!picked.length) picked = fits(U.allReadings(r.c));
    if (!picked.length) dropped.push(r);
    r.pinyin = uniq(picked.map((s) => s.plain + s.tone)).join(' ');
  }
  rows.splice(0, rows.length, ...rows.filter((r) => r.pinyin));

  const fromSource = new Set(rows.map((r) => r.c));
  const order = new Map(cover.map((c, i) => [c, i]));
  const supplements = [];
  const missing = [];
  for (const c of uniq([...cover, ...dropped.map((r) => r.c)])) {
    if (fromSource.has(c)) continue;
    let marked = U.readings(c);
    if (!marked.length) marked = traditionalForms(c).flatMap((t) => U.readings(t));
    const byKey = new Map();
    for (const s of syllables(marked)) {
      const g = L.xinyunGroup(s), cls = L.toneClass(s.tone);
      if (!g || cls === null) continue;
      const key = `${g}:${cls}`;
      if (!byKey.has(key)) byKey.set(key, { c, g, cls, readings: [] });
      byKey.get(key).readings.push(s.plain + s.tone);
    }
    if (!byKey.size) missing.push(c);
    for (const r of byKey.values()) supplements.push({ ...r, pinyin: uniq(r.readings).join(' ') });
  }
  supplements.sort((a, b) => a.g - b.g || a.cls - b.cls || (order.get(a.c) ?? 1e9) - (order.get(b.c) ?? 1e9));
  rows.push(...supplements);

  // The code follows the tones of the readings; neutral ones tell nothing.
  const isLevel = (r) => {
    const classes = r.pinyin.split(' ').map((p) => L.toneClass(Number(p.slice(-1)))).filter((x) => x !== null);
    return classes.length ? classes.includes(0) : null;
  };
  const byList = (r) => r.cls === 0;
  stampToneCodes(rows, isLevel, byList);
  const ownKeys = (t) => new Set(syllables(U.readings(t)).map((s) => `${L.xinyunGroup(s)}:${L.toneClass(s.tone)}`));
  const trad = traditionalRows(rows, xinyunKey, ownKeys);
  stampToneCodes(trad, isLevel, byList);
  // A 平 and a 仄 row of one group that end with the same pinyin say nothing apart.
  const shown = new Set();
  const distinct = [...rows, ...trad].filter((r) => {
    const key = [r.c, r.g, r.tone, r.pinyin].join('\t');
    return !shown.has(key) && shown.add(key);
  });
  return { rows: distinct, sourceRowCount, supplementCount: supplements.length,
    traditionalCount: trad.length, missing, droppedCount: dropped.length };
}

// ---------------------------------------------------------------- 词林正韵

function buildCilinBook(pingshuiRows) {
  const names = L.openccChars([...'東冬江支微魚虞齊佳灰真文元寒刪先蕭餚豪歌麻陽庚青蒸尤侵覃鹽咸'], 't2s.json');
  const levelGroupOfName = (name) => {
    const s = names.get(name) || name;
    const g = L.PINGSHUI_NAMES.indexOf(L.PINGSHUI_ALIASES[s] || s) + 1;
    if (g < 1 || g > 31) throw new Error(`词林正韵: level group ${name}`);
    return g;
  };
  // Where a row falls in two 部, the one its customary reading rhymes in comes
  // last: 佳 jiā and 涯 yá 第十部 (with 麻).
  const byXinyun = { 1: 10, 4: 5, 5: 3, 12: 3, 9: 6, 8: 7 };
  const preferredPart = (c, parts) => {
    const syl = customarySyllable(c);
    const bu = syl && byXinyun[L.xinyunGroup(syl)];
    return parts.includes(bu) ? bu : parts[parts.length - 1];
  };
  const guangyunRhymes = (c, g) => [c, ...traditionalForms(c)].flatMap((f) => guangyun.get(f) || [])
    .filter((e) => pingshuiGroupOfEntry(e) === g).map((e) => ({ 韻: e.音韻地位.韻, 呼: e.音韻地位.呼 }));
  return C.buildCilin({ shared: SHARED, rows: pingshuiRows, formsOf: traditionalForms, levelGroupOfName, preferredPart,
    guangyunRhymes });
}

// ---------------------------------------------------------------- 中华通韵

// From the readings of the (audited) 中华新韵 rows, by final; the readings of
// the character's last 中华新韵 row decide its last 部 (the customary reading's
// 部 where that row has readings of two).
function buildTongyun(xinyunRows) {
  const byChar = new Map();
  for (const r of xinyunRows) {
    if (!byChar.has(r.c)) byChar.set(r.c, []);
    byChar.get(r.c).push(r);
  }
  const out = [], labels = [];
  for (const [c, rs] of byChar) {
    const parts = new Map(); // 部 → { readings, classes }
    const order = [];
    let toned = false;
    const seen = { level: false, oblique: false }, fallback = { level: false, oblique: false };
    rs.forEach((r, i) => {
      let readings = r.pinyin.split(' ').filter(Boolean);
      if (i === rs.length - 1) {
        const customary = customarySyllable(c);
        const first = customary && customary.plain + customary.tone;
        readings = [...readings.filter((p) => p !== first), ...readings.filter((p) => p === first)];
      }
      for (const p of readings) {
        const syl = { plain: p.slice(0, -1), tone: Number(p.slice(-1)), circumflex: false };
        const g = L.tongyunGroup(syl);
        if (!g) continue;
        const cls = L.toneClass(syl.tone);
        if (cls !== null) { toned = true; (cls === 0 ? (seen.level = true) : (seen.oblique = true)); }
        (r.cls === 0 ? (fallback.level = true) : (fallback.oblique = true));
        labels.push({ c, g, cls: cls ?? r.cls });
        if (!parts.has(g)) parts.set(g, []);
        if (!parts.get(g).includes(p)) parts.get(g).push(p);
        const at = order.indexOf(g);
        if (at >= 0) order.splice(at, 1);
        order.push(g);
      }
    });
    const s = toned ? seen : fallback;
    const tone = s.level && s.oblique ? '2' : s.level ? '0' : '1';
    for (const g of order) out.push({ c, g, tone, pinyin: parts.get(g).join(' '), traditional: rs[0].traditional });
  }
  return { rows: [...out.filter((r) => !r.traditional), ...out.filter((r) => r.traditional)], labels };
}

// ---------------------------------------------------------------- 字典

const pingshuiLabel = (() => {
  const labels = new Map();
  for (const [section, groups] of Object.entries(pingshuiJson))
    for (const name of Object.keys(groups))
      labels.set(pingshuiGroupNumber(section, name), L.PINGSHUI_SECTIONS[section].label + name.replace(/^入声/, ''));
  labels.set(34, '上声三讲');
  return (g) => labels.get(g) || `第${g}部`;
})();
const xinyunLabel = (g) => L.chineseOrdinal(g) + L.XINYUN_NAMES[g - 1];

const GLOSS_LIMIT = 40;
const MAX_READINGS = 6;

function guangyunLines(forms) {
  const entries = [];
  const seen = new Set();
  for (const f of forms)
    for (const e of guangyun.get(f) || []) {
      const key = e.字頭 + e.來源.小韻號;
      if (seen.has(key)) continue;
      seen.add(key);
      entries.push(e);
    }
  const lines = entries.slice(0, MAX_READINGS).map((e) => {
    const tone = e.音韻地位 ? e.音韻地位.聲 + '聲' : '';
    const fanqie = e.反切 ? e.反切 + '切，' : '';
    let gloss = (e.釋義 || '').replace(/\s+/g, '');
    if ([...gloss].length > GLOSS_LIMIT) gloss = [...gloss].slice(0, GLOSS_LIMIT).join('') + '…';
    return `廣韻 ${e.字頭}：${fanqie}${tone}${e.來源.韻目}韻。${gloss}`;
  });
  if (entries.length > MAX_READINGS) lines.push(`廣韻另有${entries.length - MAX_READINGS}讀，從略。`);
  return lines;
}

const cilinLabel = (bu) => `第${L.chineseOrdinal(bu)}部`;
const tongyunLabel = (g) => L.chineseOrdinal(g) + L.TONGYUN_NAMES[g - 1];

function buildDictionary(pingshui, xinyun, cilinLabels, tongyunLabels) {
  const byChar = (rows) => {
    const m = new Map();
    for (const r of rows) {
      if (!m.has(r.c)) m.set(r.c, []);
      m.get(r.c).push(r);
    }
    return m;
  };
  const ps = byChar(pingshui), xy = byChar(xinyun), cl = byChar(cilinLabels), ty = byChar(tongyunLabels);
  const simplified = uniq([...cover, ...xinyun.filter((r) => !r.traditional).map((r) => r.c),
    ...pingshui.filter((r) => !r.traditional).map((r) => r.c)]).filter((c) => ps.has(c) || xy.has(c));
  const traditional = uniq([...xinyun, ...pingshui].filter((r) => r.traditional).map((r) => r.c));
  const simplifiedSet = new Set(simplified);
  const traditionalOnly = traditional.filter((c) => !simplifiedSet.has(c));

  const entries = [];
  for (const c of [...simplified, ...traditionalOnly]) {
    const lines = [];
    const xyRows = xy.get(c) || [];
    lines.push('中华新韵：' + (xyRows.length
      ? uniq(xyRows.map((r) => xinyunLabel(r.g) + (r.cls === 0 ? '平' : '仄'))).join('、') : '未收'));
    const psRows = ps.get(c) || [];
    lines.push('平水韵：' + (psRows.length
      ? uniq(psRows.map((r) => pingshuiLabel(r.g) + (L.isLevelGroup(r.g) ? '平' : '仄'))).join('、') : '未收'));
    // 词林正韵 and 中华通韵 in 部 order.
    const clRows = [...(cl.get(c) || [])].sort((a, b) => a.bu - b.bu || b.level - a.level);
    lines.push('词林正韵：' + (clRows.length
      ? uniq(clRows.map((r) => cilinLabel(r.bu) + (r.bu >= 15 ? '入' : r.level ? '平' : '仄'))).join('、') : '未收'));
    const tyRows = [...(ty.get(c) || [])].sort((a, b) => a.g - b.g || a.cls - b.cls);
    lines.push('中华通韵：' + (tyRows.length
      ? uniq(tyRows.map((r) => tongyunLabel(r.g) + (r.cls === 0 ? '平' : '仄'))).join('、') : '未收'));
    const isTrad = !simplifiedSet.has(c);
    let forms = isTrad ? [c] : [c, ...traditionalForms(c)];
    if (isTrad && !guangyun.has(c)) forms = [c, ...uniq([...xyRows, ...psRows].map((r) => r.from || ''))];
    lines.push(...guangyunLines(forms));
    if (curated.has(c) && psRows.length) lines.push('平水韵所据：' + curated.get(c).basis);
    const gloss = U.definition(c);
    if (gloss) lines.push('英文：' + gloss);
    let readings = U.readings(c);
    if (!readings.length) readings = (isTrad ? [] : traditionalForms(c)).flatMap((t) => U.readings(t));
    entries.push([c, uniq(readings).join(' '), lines.join('\r\n')]);
  }
  return entries;
}

// ---------------------------------------------------------------- output

const pingshui = buildPingshui();
log('平水韵 groups of the source file:');
for (const line of pingshui.checkTable) log('  ' + line);
const xinyun = buildXinyun();
const cilin = buildCilinBook(pingshui.rows);
const tongyun = buildTongyun(xinyun.rows);
// The dictionary card names the 平水韵 groups in group order.
const dictionary = buildDictionary(pingshui.groupOrdered, xinyun.rows, cilin.labels, tongyun.labels);

L.writeTsv(path.join(DATA, '平水韵.tsv'), ['汉字', '韵调', '平仄', '拼音'],
  pingshui.rows.map((r) => [r.c, String(r.g), r.tone, r.pinyin]));
L.writeTsv(path.join(DATA, '中华新韵.tsv'), ['汉字', '韵调', '平仄', '拼音'],
  xinyun.rows.map((r) => [r.c, String(r.g), r.tone, r.pinyin]));
L.writeTsv(path.join(DATA, '词林正韵.tsv'), ['汉字', '韵调', '平仄', '拼音'],
  cilin.rows.map((r) => [r.c, String(r.g), r.tone, r.pinyin]));
L.writeTsv(path.join(DATA, '中华通韵.tsv'), ['汉字', '韵调', '平仄', '拼音'],
  tongyun.rows.map((r) => [r.c, String(r.g), r.tone, r.pinyin]));
L.writeTsv(path.join(DATA, '字典.tsv'), ['汉字', '拼音', '内容'], dictionary);

const summary = {
  平水韵: { rows: pingshui.rows.length, source: pingshui.sourceRowCount, supplements: pingshui.supplementCount,
    traditional: pingshui.traditionalCount, primaryMovedLast: pingshui.primaryChanged.length, rowsMovedFront: pingshui.hoistedCount,
    readingsAdded: pingshui.readingsAdded, uncovered: pingshui.missing.join('') },
  中华新韵: { rows: xinyun.rows.length, source: xinyun.sourceRowCount, sourceRowsLeftOut: xinyun.droppedCount,
    supplements: xinyun.supplementCount, traditional: xinyun.traditionalCount, uncovered: xinyun.missing.join('') },
  词林正韵: { rows: cilin.rows.length, characters: new Set(cilin.rows.map((r) => r.c)).size,
    splitRowsBy: cilin.stats },
  中华通韵: { rows: tongyun.rows.length, characters: new Set(tongyun.rows.map((r) => r.c)).size },
  字典: { rows: dictionary.length },
  library: { simplified: librarySimplified.length, traditional: libraryTraditional.length, withOwnLibrary: lib.hasOwn },
};
log(JSON.stringify(summary, null, 1));
