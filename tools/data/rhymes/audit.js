'use strict';
// The audit of the four rhyme books against their sources, by rule:
//  - 中华新韵 final: every row's group holds the final of one of the row's own
//    readings (its 拼音), by the 14-group table of new_rhythm.py; 中华通韵 the
//    same by the 16-group table;
//  - 平水韵 廣韻: every character has the groups of its 廣韻 readings, unless
//    corrections.tsv leaves one out with a reason; a reading of the other tone
//    class counts only where 全唐诗's regulated verse rhymes the character in
//    that group (see readingFaults);
//  - 平水韵 heads: the first character of each group of the source is in it;
//  - tone codes: "0" where every reading is level, "1" where every one is
//    oblique, "2" only where both occur (平水韵 by its groups, 中华新韵 and
//    中华通韵 by the tones of the pinyin, 词林正韵 as the character's 平水韵);
//  - 平水韵 primary: the last row of a character is the group it rhymes in at
//    the line ends of regulated verse in 全唐诗, where that is clear (at least
//    5 uses and twice any other of its groups).
// `node audit.js` audits data/ and exits non-zero on any fault; `--counts`
// prints the fault counts and always exits 0. The rules are exported for the
// derivation and the tests.

const fs = require('fs');
const path = require('path');
const L = require('./lib');

const byCharacter = (rows) => {
  const m = new Map();
  for (const r of rows) {
    if (!m.has(r.汉字)) m.set(r.汉字, []);
    m.get(r.汉字).push(r);
  }
  return m;
};
const syllablesOf = (pinyin) => pinyin.split(' ').filter(Boolean).map((p) => {
  const m = p.match(/^([a-z]+)([1-5])$/);
  return m ? { plain: m[1], tone: Number(m[2]), circumflex: false } : null;
}).filter(Boolean);

// Rows whose group holds the final of none of the row's readings.
function finalFaults(rows, groupOf) {
  return rows.filter((r) => !syllablesOf(r.拼音).some((s) => groupOf(s) === Number(r.韵调)));
}

// Characters whose tone code is not the one their readings give. classesOf(row)
// → the tone classes (0 level, 1 oblique) that row stands for.
function toneCodeFaults(rows, classesOf) {
  const out = [];
  for (const [c, rs] of byCharacter(rows)) {
    const classes = new Set(rs.flatMap(classesOf));
    const expected = classes.has(0) && classes.has(1) ? '2' : classes.has(0) ? '0' : classes.has(1) ? '1' : null;
    // Neutral-tone readings only (们 men): the readings tell nothing.
    if (expected === null) continue;
    if (rs.some((r) => r.平仄 !== expected)) out.push({ c, expected, found: [...new Set(rs.map((r) => r.平仄))].join() });
  }
  return out;
}
const pinyinClasses = (r) => syllablesOf(r.拼音).map((s) => L.toneClass(s.tone)).filter((x) => x !== null);
const pingshuiClasses = (r) => [L.isLevelGroup(Number(r.韵调)) ? 0 : 1];

// Missing 廣韻 groups: [{ c, g }] for every character of the book and every
// group of requiredGroups(c) it lacks, less the pairs `exempt` holds
// ("c\0g"). A group of the other tone class than all of the character's rows
// counts only where attested(c, g): a rare 又音 of the other class would mark a
// common character as read both ways, which the judgement then never faults.
function readingFaults(rows, requiredGroups, exempt, attested) {
  const out = [];
  for (const [c, rs] of byCharacter(rows)) {
    const have = new Set(rs.map((r) => Number(r.韵调)));
    const levels = new Set([...have].map(L.isLevelGroup));
    for (const g of requiredGroups(c)) {
      if (have.has(g) || exempt.has(`${c}\0${g}`)) continue;
      const otherClass = levels.size === 1 && !levels.has(L.isLevelGroup(g));
      if (otherClass && !attested(c, g)) continue;
      out.push({ c, g });
    }
  }
  return out;
}

// Heads not in their own group: heads is [[character, group]].
function headFaults(rows, heads) {
  const have = new Set(rows.map((r) => `${r.汉字}\0${r.韵调}`));
  return heads.filter(([c, g]) => !have.has(`${c}\0${g}`)).map(([c, g]) => ({ c, g }));
}

// Characters whose last row is not the group they clearly rhyme in.
function primaryFaults(rows, countsOf) {
  const out = [];
  for (const [c, rs] of byCharacter(rows)) {
    const groups = [...new Set(rs.map((r) => Number(r.韵调)))];
    if (groups.length < 2) continue;
    const clear = L.clearRhymeGroup(countsOf(c), groups);
    const last = Number(rs[rs.length - 1].韵调);
    if (clear !== null && clear !== last) out.push({ c, g: clear, last });
  }
  return out;
}

// The 廣韻 rhyme groups of a character: the readings of its traditional form
// where it is a simplified character that stands for one (听 for 聽), else its
// own. Returns (c) → sorted groups.
function guangyunGroupsFinder(guangyun, traditionalOf) {
  const groupsOf = (f) => (guangyun.get(f) || [])
    .map((e) => (e.音韻地位 && L.GUANGYUN_TO_PINGSHUI.get(e.音韻地位.韻 + e.音韻地位.聲)) || 0).filter(Boolean);
  return (c) => {
    const t = traditionalOf(c);
    let gs = t && t !== c ? groupsOf(t) : [];
    if (!gs.length) gs = groupsOf(c);
    return [...new Set(gs)].sort((a, b) => a - b);
  };
}

// The first character of each group of the 平水韵 source, with its group:
// 东 of 一东 …, 讲 for the group the source lacks.
function pingshuiHeads(pingshuiJson) {
  const heads = [['讲', 34]];
  for (const [section, groups] of Object.entries(pingshuiJson))
    for (const name of Object.keys(groups)) {
      const range = L.PINGSHUI_SECTIONS[section];
      const rhyme = [...name].pop();
      const g = L.PINGSHUI_NAMES.indexOf(L.PINGSHUI_ALIASES[rhyme] || rhyme, range.first - 1) + 1;
      heads.push([rhyme, g]);
    }
  return heads;
}

function readExemptions(file) {
  return new Set(fs.readFileSync(file, 'utf8').split('\n').filter((l) => l && !l.startsWith('#')).slice(1)
    .map((l) => l.split('\t')).filter(([c, g, reason]) => c && g && reason).map(([c, g]) => `${c}\0${g}`));
}

// Runs every rule on the tables of dataDir; returns { kind: faults }.
function auditData(dataDir, log = () => {}) {
  const TshetUinh = require('tshet-uinh');
  const poetry = path.join(path.dirname(require.resolve('chinese-poetry/package.json')), 'dist');
  const read = (name) => {
    const file = path.join(dataDir, `${name}.tsv`);
    return fs.existsSync(file) ? L.readTsv(file) : null;
  };
  const pingshui = read('平水韵'), xinyun = read('中华新韵'), cilin = read('词林正韵'), tongyun = read('中华通韵');

  const guangyun = new Map();
  for (const e of TshetUinh.資料.廣韻.iter條目()) {
    if (!guangyun.has(e.字頭)) guangyun.set(e.字頭, []);
    guangyun.get(e.字頭).push(e);
  }
  const chars = [...new Set(pingshui.map((r) => r.汉字))];
  const s2t = L.openccChars(chars, 's2t.json');
  const t2s = L.openccChars(chars, 't2s.json');
  const single = (m) => (c) => { const v = m.get(c); return v && [...v].length === 1 ? v : null; };
  const required = guangyunGroupsFinder(guangyun, single(s2t));
  const ps = byCharacter(pingshui);
  const levelGroups = (c) => (ps.get(c) || []).map((r) => Number(r.韵调)).filter(L.isLevelGroup);
  const { counts, poems } = L.tangRhymeCounts(poetry, levelGroups, single(t2s));
  log(`全唐诗: ${poems} regulated poems with a clear rhyme group`);
  const attested = (c, g) => ((counts.get(c) || new Map()).get(g) || 0) >= 2;
  const pingshuiJson = JSON.parse(fs.readFileSync(path.join(L.sharedDir(), 'rhymebooks/Pingshui_Rhyme.json'), 'utf8'));

  const exempt = readExemptions(path.join(__dirname, 'corrections.tsv'));
  const unrhymed = readingFaults(pingshui, required, exempt, () => true).length
    - readingFaults(pingshui, required, exempt, attested).length;
  log(`平水韵: ${unrhymed} 廣韻 readings of the other tone class left out (not rhymed so in 全唐诗)`);
  const faults = {
    '平水韵 lacks a 廣韻 reading': readingFaults(pingshui, required, exempt, attested),
    '平水韵 head not in its group': headFaults(pingshui, pingshuiHeads(pingshuiJson)),
    '平水韵 tone code': toneCodeFaults(pingshui, pingshuiClasses),
    '平水韵 primary not the clear rhyme group': primaryFaults(pingshui, (c) => counts.get(c)),
    '中华新韵 group holds no final of the row': finalFaults(xinyun, L.xinyunGroup),
    '中华新韵 tone code': toneCodeFaults(xinyun, pinyinClasses),
  };
  if (tongyun) {
    faults['中华通韵 group holds no final of the row'] = finalFaults(tongyun, L.tongyunGroup);
    faults['中华通韵 tone code'] = toneCodeFaults(tongyun, pinyinClasses);
  }
  if (cilin) {
    // 词林正韵 reads like the 平水韵 it is made from.
    const psCode = new Map([...ps].map(([c, rs]) => [c, rs[0].平仄]));
    faults['词林正韵 tone code'] = toneCodeFaults(cilin, (r) => {
      const code = psCode.get(r.汉字);
      return code === '2' ? [0, 1] : code === '0' ? [0] : code === '1' ? [1] : [];
    });
    faults['词林正韵 entering 部 coded level'] = cilin.filter((r) => Number(r.韵调) >= 15 && r.平仄 === '0');
  }
  return faults;
}

const describe = (f) => (f.汉字 ? `${f.汉字}${f.韵调}` : f.found !== undefined ? `${f.c}:${f.found}→${f.expected}`
  : f.last !== undefined ? `${f.c}:${f.last}→${f.g}` : `${f.c}${f.g}`);

if (require.main === module) {
  const countsOnly = process.argv.includes('--counts');
  const dataDir = process.argv.slice(2).find((a) => !a.startsWith('--')) || path.join(L.REPO, 'data');
  const faults = auditData(dataDir, console.log);
  let total = 0;
  for (const [kind, list] of Object.entries(faults)) {
    total += list.length;
    console.log(`${list.length ? 'FAULT' : 'ok   '} ${kind}: ${list.length}` +
      (list.length ? ` (${list.slice(0, 30).map(describe).join(' ')}${list.length > 30 ? ' …' : ''})` : ''));
  }
  console.log(`audit: ${total} faults`);
  process.exit(total && !countsOnly ? 1 : 0);
}

module.exports = {
  finalFaults, toneCodeFaults, readingFaults, headFaults, primaryFaults, guangyunGroupsFinder, pingshuiHeads,
  pinyinClasses, pingshuiClasses, readExemptions, auditData,
};
