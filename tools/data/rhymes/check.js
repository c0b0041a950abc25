'use strict';
// Checks data/平水韵.tsv, data/中华新韵.tsv, data/词林正韵.tsv, data/中华通韵.tsv and
// data/字典.tsv as derived, and the pinyin rules they are derived with.

const fs = require('fs');
const path = require('path');
const L = require('./lib');

const DATA = path.resolve(__dirname, '../../../data');
const POETRY = path.join(path.dirname(require.resolve('chinese-poetry/package.json')), 'dist');

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else { failed++; console.log(`FAIL ${name}${detail ? ': ' + detail : ''}`); }
}
const sample = (xs) => [...xs].slice(0, 40).join('');

// ---- the finals table and the pinyin spelling

const finals = [
  ['zhī', 13], ['sì', 13], ['rì', 13], ['ér', 12], ['jū', 12], ['lǜ', 12], ['yí', 12],
  ['jué', 3], ['yuè', 3], ['lüè', 3], ['xié', 3], ['ê̄', 3],
  ['yuán', 8], ['quán', 8], ['wān', 8], ['yún', 9], ['wén', 9], ['chūn', 9],
  ['wēng', 11], ['yōng', 11], ['dōng', 11], ['yō', 2], ['bō', 2], ['guó', 2], ['gē', 2],
  ['huā', 1], ['yā', 1], ['huái', 4], ['guī', 5], ['wēi', 5], ['yōu', 7], ['liú', 7],
  ['yāo', 6], ['wáng', 10], ['hū', 14], ['wǔ', 14], ['ḿ', null], ['ňg', null],
];
for (const [syllable, group] of finals)
  check(`final of ${syllable}`, L.xinyunGroup(L.parseSyllable(syllable)) === group,
    `got ${L.xinyunGroup(L.parseSyllable(syllable))}`);
for (const [marked, numbered] of [['dōng', 'dong1'], ['lǜ', 'lv4'], ['me', 'me5'], ['NǏ', 'ni3']])
  check(`spelling of ${marked}`, L.toNumbered(marked) === numbered, L.toNumbered(marked));
check('tone classes', [1, 2, 3, 4, 5].map(L.toneClass).join() === '0,0,1,1,');

// ---- the rhyme books

const pingshui = L.readTsv(path.join(DATA, '平水韵.tsv'));
const xinyun = L.readTsv(path.join(DATA, '中华新韵.tsv'));
const dictionary = L.readTsv(path.join(DATA, '字典.tsv'));

function checkBook(name, rows, groupCount, isLevel) {
  const header = fs.readFileSync(path.join(DATA, `${name}.tsv`), 'utf8').split('\n')[0];
  check(`${name} columns`, header === '汉字\t韵调\t平仄\t拼音', header);
  const bad = rows.filter((r) => [...r.汉字].length !== 1 || !L.isHan(r.汉字)
    || !/^[1-9][0-9]*$/.test(r.韵调) || Number(r.韵调) > groupCount || !['0', '1', '2'].includes(r.平仄)
    || !/^[a-z]+[1-5]( [a-z]+[1-5])*$/.test(r.拼音));
  check(`${name} row codes and pinyin`, !bad.length, JSON.stringify(bad.slice(0, 3)));
  const byChar = new Map();
  for (const r of rows) {
    if (!byChar.has(r.汉字)) byChar.set(r.汉字, []);
    byChar.get(r.汉字).push(r);
  }
  const inconsistent = [...byChar].filter(([, rs]) => new Set(rs.map((r) => r.平仄)).size > 1);
  check(`${name} one tone code per character`, !inconsistent.length, sample(inconsistent.map(([c]) => c)));
  if (isLevel) {
    const wrong = [...byChar].filter(([, rs]) => {
      const level = rs.some((r) => isLevel(r)), oblique = rs.some((r) => !isLevel(r));
      return rs[0].平仄 !== (level && oblique ? '2' : level ? '0' : '1');
    });
    check(`${name} tone code follows the groups`, !wrong.length, sample(wrong.map(([c]) => c)));
  }
  const repeated = rows.length - new Set(rows.map((r) => `${r.汉字}:${r.韵调}:${name === '中华新韵' ? r.平仄 + r.拼音 : ''}`)).size;
  check(`${name} no repeated rows`, repeated === 0, `${repeated}`);
  return byChar;
}

const cilin = L.readTsv(path.join(DATA, '词林正韵.tsv'));
const tongyun = L.readTsv(path.join(DATA, '中华通韵.tsv'));
const ps = checkBook('平水韵', pingshui, 108, (r) => Number(r.韵调) <= 31);
const xy = checkBook('中华新韵', xinyun, 14, null);
const cl = checkBook('词林正韵', cilin, L.CILIN_GROUPS, null);
const ty = checkBook('中华通韵', tongyun, L.TONGYUN_NAMES.length, null);
check('词林正韵 and 平水韵 hold the same characters', cl.size === ps.size && [...ps.keys()].every((c) => cl.has(c)),
  `${cl.size} and ${ps.size}`);
check('中华通韵 holds every character of 中华新韵 with a toned or neutral reading',
  [...xy.keys()].filter((c) => !ty.has(c)).length <= 5, sample([...xy.keys()].filter((c) => !ty.has(c))));
check('平水韵 groups 5 and 65 empty', !pingshui.some((r) => r.韵调 === '5' || r.韵调 === '65'));
check('平水韵 group 34 filled', pingshui.filter((r) => r.韵调 === '34').length >= 10);

// Cross-check of 词林正韵 with the book's other transcription (Cilin_Rhyme.json,
// simplified, 平/仄 per 部): nearly every character it lists has that 部.
{
  const { numeral } = require('./cilin');
  const json = JSON.parse(fs.readFileSync(path.join(L.sharedDir(), 'rhymebooks/Cilin_Rhyme.json'), 'utf8'));
  let listed = 0;
  const absent = [];
  for (const [name, lists] of Object.entries(json))
    for (const chars of Object.values(lists))
      for (const c of chars.filter(L.isHan)) {
        listed++;
        if (!(cl.get(c) || []).some((r) => Number(r.韵调) === numeral(name.slice(1, -1)))) absent.push(c + name);
      }
  check(`Cilin_Rhyme.json listings in 词林正韵 (${listed - absent.length} of ${listed})`, absent.length <= listed / 100,
    sample(absent));
}

const groups = (byChar, c) => (byChar.get(c) || []).map((r) => `${r.韵调}/${r.平仄}`).join(' ');
const facts = [
  [ps, '东', '1/0'], [xy, '东', '11/0'], [ps, '看', '76/2 15/2'], [ps, '讲', '34/1'],
  [ps, '啼', '9/0'], [ps, '溪', '9/0'], [ps, '迹', '102/1'], [ps, '扫', '81/1 50/1'],
  [ps, '花', '22/0'], [ps, '儿', '9/0 4/0'], [ps, '母', '56/1 38/1'], [ps, '炉', '8/0'], [ps, '沉', '28/0'], [ps, '樽', '14/0'], [ps, '東', '1/0'],
  [ps, '後', '56/1 87/1'], [ps, '臺', '11/0'], [ps, '為', '64/2 4/2'],
  [xy, '去', '12/1'], [xy, '思', '4/0 13/0'], [xy, '庭', '11/0'], [xy, '郎', '10/2 10/2'],
  [xy, '幹', '8/1'], [xy, '東', '11/0'], [xy, '诗', '13/0'],
];
facts.push(
  [cl, '东', '1/0'], [cl, '语', '4/1'], [cl, '月', '18/1'], [cl, '佳', '3/0 5/0 10/0'], [cl, '回', '3/2'],
  [cl, '門', '6/0'], [cl, '元', '7/0'], [cl, '开', '5/0'], [cl, '灰', '3/0'],
  [ty, '东', '15/0'], [ty, '思', '7/0 4/0'], [ty, '儿', '16/0'], [ty, '歌', '3/0'], [ty, '波', '2/0'], [ty, '鱼', '6/0'],
  [ty, '英', '14/0'], [ty, '去', '6/1'],
  [ps, '先', '78/2 17/2'], [ps, '逢', '3/0 1/0 2/0'], [ps, '禅', '78/2 15/2 17/2'], [ps, '潺', '17/0 16/0'],
  [xy, '身', '9/0'], [xy, '城', '11/0'], [xy, '兰', '8/0'], [xy, '学', '3/0'], [xy, '佳', '1/0'],
);
const bookName = new Map([[ps, '平水韵'], [xy, '中华新韵'], [cl, '词林正韵'], [ty, '中华通韵']]);
for (const [byChar, c, expected] of facts)
  check(`${bookName.get(byChar)} ${c}`, groups(byChar, c) === expected, groups(byChar, c));
// The primary reading goes last: every group named in primary.tsv is one of
// the character's and ends its rows.
const primaryList = fs.readFileSync(path.join(__dirname, 'primary.tsv'), 'utf8').split('\n')
  .filter((l) => l && !l.startsWith('#')).slice(1).map((l) => l.split('\t'));
const notLast = primaryList.filter(([c, g]) => {
  const rs = ps.get(c) || [];
  return rs.length < 2 || rs[rs.length - 1].韵调 !== g;
});
check('平水韵 primary.tsv groups last', !notLast.length, notLast.map(([c, g]) => `${c} ${g}: ${groups(ps, c)}`).join(', '));
const pinyinOf = (byChar, c, g) => (byChar.get(c) || []).filter((r) => r.韵调 === g).map((r) => r.拼音).join('|');
check('中华新韵 pinyin of the row\'s reading', pinyinOf(xy, '看', '8') === 'kan1|kan4', pinyinOf(xy, '看', '8'));

// ---- coverage of the library and GB2312

const readJson = (f) => JSON.parse(fs.readFileSync(path.join(POETRY, f), 'utf8'));
// Editorial notes in brackets (一作…, 通…) are not part of the poems.
const anthology = (book) => book.content.flatMap((s) => s.content).map((p) => p.paragraphs.join(''))
  .join('').replace(/[(（][^)）]*[)）]/g, '');
const classicsTraditional = anthology(readJson('mengxue/tangshisanbaishou.json')) + anthology(readJson('mengxue/qianjiashi.json'));
const songci = readJson('songci/宋词三百首.json').map((p) => p.paragraphs.join('')).join('');
const classics = L.openccText(classicsTraditional, 't2s.json') + songci;
const libraryFile = path.join(DATA, '诗词库.tsv');
const library = fs.existsSync(libraryFile) ? L.readTsv(libraryFile).map((r) => r.标题 + r.正文).join('') : '';

const coverage = [
  ['三部选本 (简)', classics],
  ['三部选本 (繁)', classicsTraditional + L.openccText(classics, 's2t.json')],
  ['诗词库 (简)', library],
  ['诗词库 (繁)', L.openccText(library, 's2t.json')],
];
for (const [label, text] of coverage) {
  const chars = new Set(L.hanChars(text));
  for (const [name, byChar] of [['平水韵', ps], ['中华新韵', xy], ['词林正韵', cl], ['中华通韵', ty]]) {
    const missing = [...chars].filter((c) => !byChar.has(c));
    check(`${label} in ${name} (${chars.size} characters)`, !missing.length, sample(missing));
  }
}
const gb2312 = L.loadUnihan().gb2312();
for (const [name, byChar] of [['中华新韵', xy], ['中华通韵', ty]]) {
  const gbMissing = gb2312.filter((c) => !byChar.has(c));
  check(`GB2312 in ${name} but for characters without a syllabic reading`, gbMissing.length <= 10, sample(gbMissing));
}
const gbPingshui = gb2312.filter((c) => ps.has(c)).filter((c) => !cl.has(c));
check('GB2312 characters of the 平水韵 in 词林正韵', !gbPingshui.length, sample(gbPingshui));

// ---- the dictionary

const header = fs.readFileSync(path.join(DATA, '字典.tsv'), 'utf8').split('\n')[0];
check('字典 columns', header === '汉字\t拼音\t内容', header);
const heads = dictionary.map((r) => r.汉字);
check('字典 one entry per character', new Set(heads).size === heads.length);
const bookChars = new Set([...ps.keys(), ...xy.keys(), ...cl.keys(), ...ty.keys()]);
check('字典 covers both books', heads.length === bookChars.size && heads.every((c) => bookChars.has(c)),
  `${heads.length} entries for ${bookChars.size} characters`);
check('字典 lines end in CR LF', dictionary.every((r) => !/[^\r]\n/.test(r.内容) && !/\r(?!\n)/.test(r.内容)));
const dong = dictionary.find((r) => r.汉字 === '东');
check('字典 东', dong && dong.拼音 === 'dōng' && dong.内容.split('\r\n')[0] === '中华新韵：十一庚平'
  && dong.内容.includes('平水韵：上平一东平') && dong.内容.includes('词林正韵：第一部平')
  && dong.内容.includes('中华通韵：十五雍平') && dong.内容.includes('德紅切') && /^英文：east/m.test(dong.内容.split('\r\n').pop()),
  dong && dong.内容);

console.log(`平水韵 ${pingshui.length} rows, 中华新韵 ${xinyun.length} rows, 词林正韵 ${cilin.length} rows, ` +
  `中华通韵 ${tongyun.length} rows, 字典 ${dictionary.length} rows`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
