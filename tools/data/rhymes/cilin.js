'use strict';
// 词林正韵 (戈载, 19 部) from the 平水韵: each 平水韵 group belongs to one 部,
// except the groups 戈载 divides (佳 灰 元 and their 上去 counterparts), whose
// characters go to the 部 the book lists them under. Sources: the book's own
// 部 and 韵目 (cilin.wikitext, the Wikisource transcription), couyun-hanzi's
// hanzi_class.py (a per-character table with the 部 of each 平水韵 group,
// read as data) and Cilin_Rhyme.json.

const fs = require('fs');
const path = require('path');
const L = require('./lib');

const NUMERALS = { 一: 1, 二: 2, 三: 3, 四: 4, 五: 5, 六: 6, 七: 7, 八: 8, 九: 9 };
// 一 … 三十 → 1 … 30.
function numeral(text) {
  const m = text.match(/^(?:([一二三四五六七八九]?)十)?([一二三四五六七八九]?)$/);
  if (!m || !text) return null;
  const tens = text.includes('十') ? (m[1] ? NUMERALS[m[1]] : 1) : 0;
  return tens * 10 + (m[2] ? NUMERALS[m[2]] : 0);
}

// Our group number of the k-th group of a tone section (the book's and
// hanzi_class.py's count: 上 1–29, 去 1–30 with 寘 the fourth, 入 1–17).
function groupOf(section, k) {
  if (section === '上') return 31 + k;
  if (section === '去') return k <= 4 ? 60 + k : 61 + k;
  if (section === '入') return 91 + k;
  throw new Error(`词林正韵: section ${section}`);
}

// hanzi_class.py: lists [characters, tone 1–4, group (signed), 部 (signed), index].
// Returns { bySection: Map group → Map 部 → Set characters }.
function readHanziClass(file) {
  const text = fs.readFileSync(file, 'utf8');
  const groups = new Map();
  const re = /^\w+\s*=\s*\[\s*"""([\s\S]*?)""",\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),?\s*\]/gm;
  let lists = 0;
  for (const m of text.matchAll(re)) {
    lists++;
    const tone = Number(m[2]), k = Math.abs(Number(m[3])), bu = Math.abs(Number(m[4]));
    // Level groups run 1–30 there (no empty 缁): ours are 1–4 and 6–31.
    const g = tone === 1 ? (k <= 4 ? k : k + 1) : groupOf(['', '', '上', '去', '入'][tone], k);
    if (!groups.has(g)) groups.set(g, new Map());
    const m2 = groups.get(g);
    if (!m2.has(bu)) m2.set(bu, new Set());
    for (const c of m[1]) if (L.isHan(c)) m2.get(bu).add(c);
  }
  if (lists < 100) throw new Error(`hanzi_class.py: only ${lists} lists read`);
  return groups;
}

// cilin.wikitext: Map group → Map 部 → Set characters (traditional), and the
// 部 of every group from the headers. Glosses in （） are left out; {{!|字|…}}
// stands for its character.
function readWikitext(file, levelGroupOfName) {
  const text = fs.readFileSync(file, 'utf8');
  const groups = new Map();
  // The 【韵目】 lines follow the header's order, which tells 上 from 去 (the
  // header and the lines spell a few names differently: 七虞 for 七麌).
  let bu = 0, labels = [];
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    let m;
    if ((m = line.match(/^==第(.+)部==$/))) {
      bu = numeral(m[1]);
      continue;
    }
    if ((m = line.match(/^===(平聲|仄聲|入聲)：(.*)===$/))) {
      labels = [];
      const body = m[2].replace(/(通用|獨用)$/, '');
      let section = m[1] === '平聲' ? '平' : m[1] === '入聲' ? '入' : null;
      for (const part of body.split(/(上聲|去聲)/)) {
        if (part === '上聲') { section = '上'; continue; }
        if (part === '去聲') { section = '去'; continue; }
        for (const [, ord, name, half] of part.matchAll(/([一二三四五六七八九十]+)(\p{Unified_Ideograph})(<半>)?/gu)) {
          const g = section === '平' ? levelGroupOfName(name) : groupOf(section, numeral(ord));
          labels.push({ ord, g });
          if (!groups.has(g)) groups.set(g, new Map());
          if (!groups.get(g).has(bu)) groups.get(g).set(bu, new Set());
          void half;
        }
      }
      continue;
    }
    if ((m = line.match(/^【([^】<]+)(?:<半>)?】(.*)$/))) {
      const next = labels.shift();
      if (!next || !m[1].startsWith(next.ord)) throw new Error(`词林正韵: 韵目 ${m[1]} out of its header's order`);
      const g = next.g;
      const chars = m[2].replace(/\{\{!\|([^|}]+)\|[^}]*\}\}/g, '$1').replace(/（[^）]*）/g, '');
      for (const c of chars) if (L.isHan(c)) groups.get(g).get(bu).add(c);
    }
  }
  return groups;
}

// The 部 of each group, or throws where the two sources disagree.
function groupParts(fromBook, fromTable) {
  const parts = new Map();
  for (let g = 1; g <= 108; g++) {
    const a = [...(fromBook.get(g) || new Map()).keys()].sort((x, y) => x - y).join();
    const b = [...(fromTable.get(g) || new Map()).keys()].sort((x, y) => x - y).join();
    if (a !== b) throw new Error(`词林正韵: group ${g} ${L.PINGSHUI_NAMES[g - 1]}: book ${a}, table ${b}`);
    if (a) parts.set(g, a.split(',').map(Number));
  }
  return parts;
}

// The 部 of a 廣韻 rhyme in the divided groups: 灰 賄 隊 廢 with 支 (第三部),
// 咍 海 代 皆 夬 with 佳 (第五部), 元 阮 願 with 寒 (第七部), 魂 痕 with 真
// (第六部); 泰 by its medial (合口 第三部, 開口 第五部).
function partOfRhyme({ 韻, 呼 }) {
  if (韻 === '泰') return 呼 === '合' ? 3 : 5;
  return { 灰: 3, 廢: 3, 咍: 5, 皆: 5, 夬: 5, 元: 7, 魂: 6, 痕: 6 }[韻] ?? null;
}

// rows: the 平水韵 rows { c, g, pinyin, from? } in table order, primary last.
// formsOf(c) → other forms to look a character up by (its traditional forms).
// preferredPart(c, parts) → the 部 to put last where a character is in two.
// guangyunRhymes(c, g) → the 廣韻 positions { 韻, 呼 } of the character's
// readings in group g, for characters neither source lists.
function buildCilin({ shared, rows, formsOf, levelGroupOfName, preferredPart, guangyunRhymes = () => [] }) {
  const book = readWikitext(path.join(shared, 'cilin/cilin.wikitext'), levelGroupOfName);
  const table = readHanziClass(path.join(shared, 'couyun-hanzi/hanzi_class.py'));
  const parts = groupParts(book, table);
  const stats = { byBook: 0, byTable: 0, byGuangyun: 0, byMajority: 0 };
  const majority = new Map([...parts].filter(([, ps]) => ps.length > 1).map(([g, ps]) => {
    const size = (bu) => (table.get(g).get(bu) || new Set()).size;
    return [g, ps.reduce((a, b) => (size(b) > size(a) ? b : a))];
  }));
  // The 部 of one 平水韵 row.
  const partsOfRow = (c, g) => {
    const ps = parts.get(g);
    if (!ps) throw new Error(`词林正韵: no 部 for group ${g}`);
    if (ps.length === 1) return ps;
    const forms = [c, ...formsOf(c)];
    const listed = (src) => ps.filter((bu) => forms.some((f) => (src.get(g).get(bu) || new Set()).has(f)));
    let found = listed(book);
    if (found.length) { stats.byBook++; return found; }
    found = listed(table);
    if (found.length) { stats.byTable++; return found; }
    found = [...new Set(guangyunRhymes(c, g).map(partOfRhyme).filter((bu) => ps.includes(bu)))];
    if (found.length) { stats.byGuangyun++; return found; }
    stats.byMajority++;
    return [majority.get(g)];
  };

  const byChar = new Map();
  for (const r of rows) {
    if (!byChar.has(r.c)) byChar.set(r.c, []);
    byChar.get(r.c).push(r);
  }
  const out = [];
  const labels = []; // { c, bu, level } per 平水韵 row, for the dictionary
  for (const [c, rs] of byChar) {
    const order = [];
    let level = false, oblique = false;
    for (const r of rs) {
      let ps = partsOfRow(c, r.g);
      if (ps.length > 1) {
        const p = preferredPart(c, ps);
        ps = [...ps.filter((x) => x !== p), p];
      }
      for (const bu of ps) {
        labels.push({ c, bu, level: L.isLevelGroup(r.g), g: r.g });
        const i = order.indexOf(bu);
        if (i >= 0) order.splice(i, 1);
        order.push(bu);
      }
      if (L.isLevelGroup(r.g)) level = true; else oblique = true;
    }
    const tone = level && oblique ? '2' : level ? '0' : '1';
    for (const bu of order) out.push({ c, g: bu, tone, pinyin: rs[rs.length - 1].pinyin, traditional: rs[0].traditional });
  }
  // Simplified characters first, then the traditional forms, as in the 平水韵.
  const rowsOut = [...out.filter((r) => !r.traditional), ...out.filter((r) => r.traditional)];
  return { rows: rowsOut, labels, stats, parts, book };
}

module.exports = { numeral, groupOf, partOfRhyme, readHanziClass, readWikitext, groupParts, buildCilin };
