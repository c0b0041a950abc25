'use strict';
// The audit's rules on small fixtures (node --test). Needs no npm package.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const L = require('./lib');
const A = require('./audit');
const C = require('./cilin');

const row = (汉字, 韵调, 平仄, 拼音 = '') => ({ 汉字, 韵调: String(韵调), 平仄, 拼音 });
const names = (faults) => faults.map((f) => (f.汉字 ? f.汉字 + f.韵调 : f.c + f.g)).join(' ');

// The tables as new_rhythm.py spells them.
const tables = L.parseFinalTables(`xin_yun = {1: ['a', 'ia', 'ua'], 2: ['o', 'e', 'uo'], 8: ['an', 'ian'],
           9: ['en', 'in', 'un', 'vn', 'uen'], 10: ['ang'], 11: ['ueng', 'eng', 'ing', 'ong', 'iong'],
           12: ['i', 'er', 'v'], 13: ['-i']}
tong_yun = {2: ['o', 'uo'], 3: ['e', 'ie'], 4: ['i', '-i'], 15: ['ong', 'iong'], 16: ['er']}
`);

test('a 中华新韵 row must hold the final of one of its own readings', () => {
  const group = (s) => L.groupOfFinal(tables.xin, s);
  const rows = [
    row('身', 9, '0', 'shen1'), row('身', 10, '0', 'shen1'), // 唐 holds no -en
    row('过', 2, '2', 'guo1 guo4'), row('过', 11, '2', 'guo1 guo4'),
    row('兰', 8, '0', 'lan2'), row('兰', 11, '1', 'lan2'),
    row('思', 13, '0', 'si1'), row('儿', 12, '0', 'er2'), row('哟', 2, '0', 'yo1'), // yo rhymes with o
    row('嗯', 9, '0', 'ng2'), // no final at all
  ];
  assert.strictEqual(names(A.finalFaults(rows, group)), '身10 过11 兰11 嗯9');
  const tong = (s) => L.groupOfFinal(tables.tong, s);
  assert.strictEqual(names(A.finalFaults([row('东', 15, '0', 'dong1'), row('思', 4, '0', 'si1'),
    row('儿', 16, '0', 'er2'), row('歌', 2, '0', 'ge1')], tong)), '歌2');
});

test('the tone code follows the readings: "2" only where both tones occur', () => {
  const faults = A.toneCodeFaults([
    row('城', 11, '2', 'cheng2'), // level only
    row('看', 8, '2', 'kan1'), row('看', 8, '2', 'kan4'),
    row('少', 6, '0', 'shao3 shao4'),
    row('们', 9, '0', 'men5'), // neutral tone: the readings tell nothing
    row('中', 11, '2', 'zhong1'), row('中', 11, '0', 'zhong4'), // codes differ between rows
  ], A.pinyinClasses);
  assert.deepStrictEqual(faults.map((f) => `${f.c}${f.expected}`), ['城0', '少1', '中2']);
  const pingshui = A.toneCodeFaults([row('先', 78, '1'), row('先', 17, '1'), row('东', 1, '0')], A.pingshuiClasses);
  assert.deepStrictEqual(pingshui.map((f) => `${f.c}${f.expected}`), ['先2']);
});

test('a 平水韵 character has the groups of its 廣韻 readings', () => {
  const rows = [row('先', 78, '1'), row('风', 1, '0'), row('禅', 15, '0'), row('花', 22, '0'), row('龙', 2, '0')];
  const required = { 先: [17, 78], 风: [1, 61], 禅: [15, 17, 78], 花: [22, 35], 龙: [2, 105] };
  const attested = (c, g) => c === '先' && g === 17;
  const exempt = new Set(['花\u000035']);
  // 先 lacks its level reading, rhymed in 全唐诗; 风's 去声 又音 is not rhymed
  // (a reading of the other class needs that); 禅 lacks a reading of a class
  // it has; 花's row is left out with a reason.
  assert.strictEqual(names(A.readingFaults(rows, (c) => required[c], exempt, attested)), '先17 禅17');
});

test('each head is in its own group', () => {
  const heads = A.pingshuiHeads({ 上平声部: { 一东: [] }, 下平声部: { 一先: [], 八庚: [] } });
  assert.deepStrictEqual(heads, [['讲', 34], ['东', 1], ['先', 17], ['庚', 24]]);
  assert.strictEqual(names(A.headFaults([row('东', 1, '0'), row('先', 78, '1'), row('庚', 24, '0')], heads)),
    '讲34 先17');
});

test('the last row is the group a character clearly rhymes in', () => {
  const counts = { 逢: [[2, 236], [1, 20]], 潺: [[16, 44], [17, 3]], 还: [[16, 9], [17, 5]], 东: [[1, 900]], 罕: [[15, 4]] };
  const countsOf = (c) => new Map(counts[c] || []);
  const rows = [
    row('逢', 1, '0'), row('逢', 2, '0'), row('逢', 3, '0'), // last 江, rhymes in 冬
    row('潺', 17, '0'), row('潺', 16, '0'),
    row('还', 16, '0'), row('还', 17, '0'), // 9 against 5: not clear
    row('罕', 45, '2'), row('罕', 15, '2'), // 4 uses: too few
    row('东', 1, '0'),
  ];
  assert.deepStrictEqual(A.primaryFaults(rows, countsOf).map((f) => `${f.c}${f.last}→${f.g}`), ['逢3→2']);
});

test('全唐诗 line ends count in the poem\'s group, a missing reading too', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tang-'));
  fs.mkdirSync(path.join(dir, 'quantangshi'));
  const poem = (...lines) => ({ paragraphs: lines });
  fs.writeFileSync(path.join(dir, 'quantangshi', 'poet.tang.0.json'), JSON.stringify([
    poem('白日依山盡，黃河入海流。', '欲窮千里目，更上一層樓。'), // 流 樓: 尤
    // 先 lacks its group 先 but the three other feet make it the poem's: it counts there.
    poem('一二三四東，一二三四先。', '一二三四五，一二三四天。', '一二三四五，一二三四年。', '一二三四五，一二三四前。'),
    poem('一二三四五，一二三四先。', '一二三四五，一二三四天。'), // one of two feet: no clear group
    poem('一二三四五，一二三四六。'), // two lines: not regulated
    poem('一二三四五六，一二三四五天。', '一二三四五六，一二三四五先。'), // six characters
  ]));
  const groups = { 流: [27], 樓: [27], 天: [17], 年: [17], 前: [17], 東: [1], 先: [] };
  const { counts, poems } = L.tangRhymeCounts(dir, (c) => groups[c] || [], (c) => ({ 樓: '楼', 東: '东' }[c] || null));
  fs.rmSync(dir, { recursive: true });
  assert.strictEqual(poems, 2);
  assert.deepStrictEqual([...counts.get('楼')], [[27, 1]]);
  assert.deepStrictEqual([...counts.get('先')], [[17, 1]]);
  assert.deepStrictEqual([...counts.get('天')], [[17, 1]]);
  assert.ok(!counts.has('東'), 'a first line end outside the group does not count');
  assert.strictEqual(L.clearRhymeGroup(new Map([[17, 10], [15, 5]]), [15, 17]), 17);
  assert.strictEqual(L.clearRhymeGroup(new Map([[17, 10], [15, 6]]), [15, 17]), null);
});

test('词林正韵: 部 and 韵目 from the book, in its header order', () => {
  assert.deepStrictEqual(['一', '十', '十五', '二十二', '三十'].map(C.numeral), [1, 10, 15, 22, 30]);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cilin-'));
  const file = path.join(dir, 'cilin.wikitext');
  fs.writeFileSync(file, [
    '==第四部==', '===仄聲：上聲六語七虞　去聲六御七遇通用===',
    '【六語】語（語言）呂', '【七麌】麌雨', '【六御】御', '【七遇】遇{{!|𠀀|上「人」下「口」}}',
    '==第五部==', '===平聲：九佳<半>十灰<半>通用===', '【九佳<半>】佳涯（支麻韻同）', '【十灰<半>】開',
  ].join('\n'));
  const book = C.readWikitext(file, (name) => ({ 佳: 10, 灰: 11 }[name]));
  fs.rmSync(dir, { recursive: true });
  const listed = (g, bu) => [...book.get(g).get(bu)].join('');
  assert.strictEqual(listed(37, 4), '語呂'); // the gloss 語言 is no rhyme character
  assert.strictEqual(listed(38, 4), '麌雨'); // 七虞 in the header is 七麌
  assert.strictEqual(listed(67, 4), '御');
  assert.strictEqual(listed(68, 4), '遇𠀀');
  assert.strictEqual(listed(10, 5), '佳涯');
  assert.strictEqual(listed(11, 5), '開');
  // Characters no list holds go by their 廣韻 rhyme: 灰 第三部, 咍 第五部, 泰 by its medial.
  assert.deepStrictEqual([{ 韻: '灰' }, { 韻: '咍' }, { 韻: '魂' }, { 韻: '元' }, { 韻: '泰', 呼: '合' },
    { 韻: '泰', 呼: '開' }, { 韻: '東' }].map(C.partOfRhyme), [3, 5, 6, 7, 3, 5, null]);
});
