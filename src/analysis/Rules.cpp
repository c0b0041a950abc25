#include "Rules.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace quillora::analysis {

namespace {

// Tone options of a character: a bit for each tone one of its readings has.
using Tones = std::uint8_t;
constexpr Tones kLevel = 1;
constexpr Tones kOblique = 2;
constexpr Tones kBoth = kLevel | kOblique;

const QString kPatternBook = QStringLiteral("常用词谱");

// A row coded "both" is read in the tone of its group where the group tells
// one: in 平水韵 groups 1–31 are level, in 词林正韵 部 15–19 are 入声.
Tones readingTones(RhymeBook book, const Reading& r)
{
    if (r.tone == Tone::Both && book == RhymeBook::Pingshuiyun && r.group > 0)
        return r.group <= 31 ? kLevel : kOblique;
    if (r.tone == Tone::Both && book == RhymeBook::Cilin && r.group >= 15)
        return kOblique;
    switch (r.tone) {
    case Tone::Level:
        return kLevel;
    case Tone::Oblique:
        return kOblique;
    case Tone::Both:
        break;
    }
    return kBoth;
}

// 0 when the book does not hold c (or c is □): a tone the rules cannot judge.
Tones tonesOf(const ReadingLookup& book, char32_t c)
{
    Tones t = 0;
    for (const Reading& r : book.readingsOf(c))
        t |= readingTones(book.book(), r);
    return t;
}

// The groups of c's readings in the given tones, primary reading first.
std::vector<int> groupsOf(const ReadingLookup& book, char32_t c, Tones wanted)
{
    std::vector<int> out;
    const auto readings = book.readingsOf(c);
    for (auto it = readings.rbegin(); it != readings.rend(); ++it) {
        if (it->group > 0 && (readingTones(book.book(), *it) & wanted) &&
            std::find(out.begin(), out.end(), it->group) == out.end())
            out.push_back(it->group);
    }
    return out;
}

// A character the book reads in 入声 and also in 平声 (不, 一 …) is taken as
// 入声, its old reading, unless only the level one fits.
bool prefersEnteringTone(const ReadingLookup& book, char32_t c)
{
    if (book.book() != RhymeBook::Pingshuiyun && book.book() != RhymeBook::Cilin)
        return false;
    const int entering = book.book() == RhymeBook::Pingshuiyun ? 92 : 15;
    const auto readings = book.readingsOf(c);
    return std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return r.group >= entering; });
}

bool contains(const std::vector<int>& v, int x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

// 平水韵 groups a first line may borrow from each other.
bool pingshuiNeighbours(int a, int b)
{
    static const std::vector<std::vector<int>> families = {
        {1, 2},       {3, 23},          {4, 6, 9},    {7, 8},       {10, 11},
        {12, 13, 14}, {14, 15, 16, 17}, {18, 19, 20}, {24, 25, 26}, {29, 30, 31},
    };
    if (a == b)
        return false;
    return std::any_of(families.begin(), families.end(),
                       [&](const std::vector<int>& f) { return contains(f, a) && contains(f, b); });
}

// 词林正韵 部 that Song ci rhyme together often enough for the handbooks to
// call it 通押, not 出韵: the two halves of 灰 that the book splits (第三部,
// 第五部), the nasal endings -n -ng -m (第六、十一、十三部; 第七、十四部),
// and the entering tones of one ending family (第十五、十六部; 第十七、十八部;
// 第十八、十九部).
bool cilinNeighbours(int a, int b)
{
    static const std::vector<std::vector<int>> families = {
        {3, 5}, {6, 11, 13}, {7, 14}, {15, 16}, {17, 18}, {18, 19},
    };
    if (a == b)
        return false;
    return std::any_of(families.begin(), families.end(),
                       [&](const std::vector<int>& f) { return contains(f, a) && contains(f, b); });
}

QString chr(char32_t c)
{
    return toQString(TextView(&c, 1));
}

QString toneWord(bool level)
{
    return level ? QStringLiteral("平") : QStringLiteral("仄");
}

bool isLevelSymbol(char32_t s)
{
    return s == U'○' || s == U'◎' || s == U'△';
}

bool isFixedSymbol(char32_t s)
{
    return s == U'○' || s == U'●' || s == U'△' || s == U'▲';
}

bool isRhymeSymbol(char32_t s)
{
    return s == U'△' || s == U'▲';
}

// Collects notes, one per position: the first said stands.
class Notes {
public:
    explicit Notes(RulesVerdict& v) : v_(v) { }

    bool taken(int line, int pos) const
    {
        return std::any_of(v_.faults.begin(), v_.faults.end(),
                           [&](const RuleNote& n) { return n.line == line && n.pos == pos; }) ||
               std::any_of(v_.licensed.begin(), v_.licensed.end(),
                           [&](const RuleNote& n) { return n.line == line && n.pos == pos; });
    }
    void fault(int line, int pos, const QString& kind, const QString& text)
    {
        if (pos == 0 || !taken(line, pos))
            v_.faults.push_back({line, pos, kind, text});
    }
    void licence(int line, int pos, const QString& kind, const QString& text)
    {
        if (!taken(line, pos))
            v_.licensed.push_back({line, pos, kind, text});
    }

private:
    RulesVerdict& v_;
};

void sortNotes(std::vector<RuleNote>& notes)
{
    std::stable_sort(notes.begin(), notes.end(), [](const RuleNote& a, const RuleNote& b) {
        return a.line != b.line ? a.line < b.line : a.pos < b.pos;
    });
}

// One verse line on its way through the rules.
struct LineWork {
    TextView chars;
    bool judged = false;              // the line has the form's length
    std::array<Tones, 8> options {};  // the tones the book allows, 0 unknown
    std::array<bool, 8> entering {};  // both readings, one of them 入声: taken as 入声 first
    std::array<bool, 8> level {};     // the tone taken at each position
    bool rescued = false;             // a 拗 at the fourth core position saved by the next line
    bool rescues = false;             // this line's third core position saves the line before
};

// One line's marks by the rules, given the tones taken.
struct LineMark {
    int pos;  // from 1
    const char* kind;
    QString text;
    bool fault;
};

// Judges line i of a regulated form against the line before it.
// second is the tone the line's second position should have.
// The texts are made only when explain is set: the rules try many readings
// and types before they settle on one.
std::vector<LineMark> judgeLine(const RegulatedForm& form, int i, bool second, const LineWork& w, const LineWork* prev,
                                bool explain)
{
    std::vector<LineMark> out;
    const auto say = [explain](auto make) { return explain ? make() : QString(); };
    const int off = form.characters - 5;
    const auto lv = [&](int k) { return w.level[static_cast<std::size_t>(off + k - 1)]; };  // core position k
    const auto at = [&](int k) { return off + k; };
    const bool coreSecond = form.characters == 7 ? !second : second;
    const bool foot = form.rhymes(i);
    const bool levelEnd = foot == form.levelRhyme;

    // A wrong second position (and fourth in a seven-character line) breaks
    // the pair with the line before.
    const auto keyFault = [&](int pos, bool expected) {
        const std::size_t p = static_cast<std::size_t>(pos - 1);
        const bool tone = w.level[p];
        const char* kind = "平仄";
        QString text = say([&] { return QStringLiteral("第%1字应%2").arg(pos).arg(toneWord(expected)); });
        if (prev && prev->judged && i % 2 == 1 && prev->level[p] == tone) {
            kind = "失对";
            text = say([&] { return QStringLiteral("第%1字与出句同为%2声，失对").arg(pos).arg(toneWord(tone)); });
        } else if (prev && prev->judged && i % 2 == 0 && prev->level[p] != tone) {
            kind = "失粘";
            text = say([&] { return QStringLiteral("第%1字与上联对句平仄不同，失粘").arg(pos); });
        }
        out.push_back({pos, kind, text, true});
    };

    if (form.characters == 7 && w.level[1] == coreSecond)
        keyFault(2, !coreSecond);
    if (lv(2) != coreSecond)
        keyFault(at(2), coreSecond);

    if (!foot && lv(5) != levelEnd) {
        if (form.levelRhyme)
            out.push_back({at(5), "出句末字平", say([&] { return QStringLiteral("不押韵的句子末字应仄"); }), true});
        else
            out.push_back({at(5), "平仄", say([&] { return QStringLiteral("不押韵的句子末字应平"); }), true});
    }

    if (!coreSecond && !levelEnd) {  // 仄仄平平仄
        if (!lv(4)) {
            if (w.rescued) {
                const QString text =
                    say([&] { return QStringLiteral("第%1字拗，对句第%2字用平声相救").arg(at(4)).arg(at(3)); });
                out.push_back({at(4), "对句相救", text, false});
                if (!lv(3))
                    out.push_back({at(3), "对句相救", text, false});
            } else {
                out.push_back(
                    {at(4), "拗而不救", say([&] {
                         return QStringLiteral("第%1字应平而仄，对句第%2字未用平声相救").arg(at(4)).arg(at(3));
                     }),
                     true});
            }
        } else if (!lv(3)) {
            out.push_back({at(3), "小拗",
                           say([&] { return QStringLiteral("第%1字用仄（仄仄仄平仄），可不救").arg(at(3)); }), false});
        }
    } else if (coreSecond && levelEnd) {  // 平平仄仄平
        if (w.rescues)
            out.push_back(
                {at(3), "对句相救", say([&] { return QStringLiteral("第%1字用平，救出句之拗").arg(at(3)); }), false});
        if (lv(4)) {
            if (lv(3) && lv(5))
                out.push_back({at(4), "三平尾", say([&] { return QStringLiteral("句末三字皆平"); }), true});
            else
                out.push_back({at(4), "平仄", say([&] { return QStringLiteral("第%1字应仄").arg(at(4)); }), true});
        }
        if (!lv(1)) {
            if (!lv(3)) {
                out.push_back({at(1), "孤平",
                               say([&] { return QStringLiteral("第%1字仄，韵脚外只剩一个平声字").arg(at(1)); }), true});
            } else {
                const QString text =
                    say([&] { return QStringLiteral("第%1字仄，第%2字用平自救").arg(at(1)).arg(at(3)); });
                out.push_back({at(1), "本句自救", text, false});
                out.push_back({at(3), "本句自救", text, false});
            }
        }
    } else if (coreSecond && !levelEnd) {  // 平平平仄仄
        if (lv(4)) {
            if (!lv(3) && lv(1)) {
                const QString text = say(
                    [&] { return QStringLiteral("第%1、%2字平仄互换，第%3字平").arg(at(3)).arg(at(4)).arg(at(1)); });
                out.push_back({at(3), "特拗", text, false});
                out.push_back({at(4), "特拗", text, false});
            } else if (!lv(3)) {
                out.push_back(
                    {at(4), "拗而不救", say([&] {
                         return QStringLiteral("第%1、%2字平仄互换而第%3字仄").arg(at(3)).arg(at(4)).arg(at(1));
                     }),
                     true});
            } else {
                out.push_back({at(4), "平仄", say([&] { return QStringLiteral("第%1字应仄").arg(at(4)); }), true});
            }
        } else if (!lv(3)) {
            out.push_back({at(3), "三仄尾", say([&] { return QStringLiteral("句末三字皆仄，可用"); }), false});
        }
    } else {  // 仄仄仄平平
        if (!lv(4))
            out.push_back({at(4), "平仄", say([&] { return QStringLiteral("第%1字应平").arg(at(4)); }), true});
        else if (lv(3) && lv(5))
            out.push_back({at(3), "三平尾", say([&] { return QStringLiteral("句末三字皆平"); }), true});
    }
    return out;
}

int faultCount(const std::vector<LineMark>& marks)
{
    return static_cast<int>(std::count_if(marks.begin(), marks.end(), [](const LineMark& m) { return m.fault; }));
}

// The group most feet share: each foot votes for every group its readings
// allow; a tie goes to the earliest foot's primary reading.
int sharedGroup(const std::vector<std::vector<int>>& feet)
{
    std::unordered_map<int, int> votes;
    for (const auto& groups : feet)
        for (const int g : groups)
            ++votes[g];
    int best = 0;
    int bestVotes = 0;
    for (const auto& groups : feet) {
        for (const int g : groups) {
            if (votes[g] > bestVotes) {
                best = g;
                bestVotes = votes[g];
            }
        }
    }
    return best;
}

// The 对句 of line i when line i is a 出句 and both can be judged.
LineWork* partnerOf(std::vector<LineWork>& work, std::size_t i)
{
    return i % 2 == 0 && i + 1 < work.size() && work[i].judged && work[i + 1].judged ? &work[i + 1] : nullptr;
}

// Line i judged as the type whose second position has the tone second: a
// character with both readings takes the other one where that mends the
// line, and a 仄仄平仄仄 出句 is saved (对句相救) where the 对句's third core
// position can be level.
// The tones of the type line i takes when its second position has the tone
// second, the free positions at their usual tone.
std::array<bool, 8> idealTones(const RegulatedForm& form, int i, bool second)
{
    const bool coreSecond = form.characters == 7 ? !second : second;
    const bool levelEnd = form.rhymes(i) == form.levelRhyme;
    static constexpr std::array<std::array<bool, 5>, 4> cores = {{
        {false, false, true, true, false},  // 仄仄平平仄
        {false, false, false, true, true},  // 仄仄仄平平
        {true, true, true, false, false},   // 平平平仄仄
        {true, true, false, false, true},   // 平平仄仄平
    }};
    const auto& core = cores[static_cast<std::size_t>((coreSecond ? 2 : 0) + (levelEnd ? 1 : 0))];
    std::array<bool, 8> out {};
    std::size_t at = 0;
    if (form.characters == 7) {
        out[0] = out[1] = !coreSecond;
        at = 2;
    }
    for (const bool tone : core)
        out[at++] = tone;
    return out;
}

std::vector<LineMark> attemptLine(const RegulatedForm& form, int i, bool second, LineWork& line, const LineWork* prev,
                                  const LineWork* partner, bool explain)
{
    const std::size_t size = static_cast<std::size_t>(form.characters);
    const std::size_t off = size - 5;
    const std::array<bool, 8> ideal = idealTones(form, i, second);
    for (std::size_t p = 0; p < size; ++p) {
        if (line.options[p] == 0 || (line.options[p] == kBoth && !line.entering[p]))
            line.level[p] = ideal[p];
    }
    if (line.rescues && (line.options[off + 2] == 0 || (line.options[off + 2] & kLevel)))
        line.level[off + 2] = true;
    const bool coreSecond = form.characters == 7 ? !second : second;
    const bool outLine = !coreSecond && form.rhymes(i) != form.levelRhyme;
    const bool partnerSaves = partner && form.rhymes(i + 1) == form.levelRhyme &&
                              (partner->options[off + 2] == 0 || (partner->options[off + 2] & kLevel));
    const auto settle = [&] { line.rescued = outLine && partnerSaves && !line.level[off + 3]; };
    settle();
    std::vector<LineMark> marks = judgeLine(form, i, second, line, prev, false);
    int faults = faultCount(marks);
    for (std::size_t p = 0; p < size && faults > 0; ++p) {
        if (line.options[p] != kBoth)
            continue;
        line.level[p] = !line.level[p];
        settle();
        std::vector<LineMark> other = judgeLine(form, i, second, line, prev, false);
        if (faultCount(other) < faults) {
            marks = std::move(other);
            faults = faultCount(marks);
        } else {
            line.level[p] = !line.level[p];
            settle();
        }
    }
    return explain ? judgeLine(form, i, second, line, prev, true) : marks;
}

}  // namespace

std::vector<VersePlace> versePlaces(TextView poem, bool cutAtStops)
{
    static constexpr TextView opens = U"(（[【";
    static constexpr TextView closes = U")）]】";
    static constexpr TextView stops = U"，。？！；：,.?!;:";
    std::vector<VersePlace> places(poem.size());
    int line = 0;  // verse lines closed so far
    int pos = 0;   // characters in the open verse line
    int depth = 0;
    const auto close = [&] {
        if (pos > 0)
            ++line;
        pos = 0;
    };
    for (std::size_t i = 0; i < poem.size(); ++i) {
        const char32_t c = poem[i];
        if (c == U'\r' || c == U'\n' || c == U'|' || c == 0x2028 || c == 0x2029) {
            depth = 0;
            close();
        } else if (opens.find(c) != TextView::npos) {
            ++depth;
        } else if (closes.find(c) != TextView::npos) {
            depth = std::max(0, depth - 1);
        } else if (depth > 0) {
            continue;  // an annotation such as (韵)
        } else if (cutAtStops && stops.find(c) != TextView::npos) {
            close();
        } else if (!isPunctuation(c)) {
            places[i] = {line + 1, ++pos};
        }
    }
    return places;
}

std::vector<Text> verseLines(TextView poem, bool cutAtStops)
{
    std::vector<Text> lines;
    const std::vector<VersePlace> places = versePlaces(poem, cutAtStops);
    for (std::size_t i = 0; i < poem.size(); ++i) {
        if (places[i].line == 0)
            continue;
        if (static_cast<std::size_t>(places[i].line) > lines.size())
            lines.emplace_back();
        lines.back().push_back(poem[i]);
    }
    return lines;
}

std::vector<int> cilinSectionsOf(int g)
{
    // 平水韵 group numbers 1–108 (5 and 65 are empty) to 词林正韵 部.
    static const std::array<std::array<std::uint8_t, 2>, 109> map = [] {
        std::array<std::array<std::uint8_t, 2>, 109> m {};
        const std::pair<int, std::array<std::uint8_t, 2>> rows[] = {
            // 平
            {1, {1, 0}},
            {2, {1, 0}},
            {3, {2, 0}},
            {4, {3, 0}},
            {6, {3, 0}},
            {7, {4, 0}},
            {8, {4, 0}},
            {9, {3, 0}},
            {10, {5, 10}},
            {11, {3, 5}},
            {12, {6, 0}},
            {13, {6, 0}},
            {14, {6, 7}},
            {15, {7, 0}},
            {16, {7, 0}},
            {17, {7, 0}},
            {18, {8, 0}},
            {19, {8, 0}},
            {20, {8, 0}},
            {21, {9, 0}},
            {22, {10, 0}},
            {23, {2, 0}},
            {24, {11, 0}},
            {25, {11, 0}},
            {26, {11, 0}},
            {27, {12, 0}},
            {28, {13, 0}},
            {29, {14, 0}},
            {30, {14, 0}},
            {31, {14, 0}},
            // 上
            {32, {1, 0}},
            {33, {1, 0}},
            {34, {2, 0}},
            {35, {3, 0}},
            {36, {3, 0}},
            {37, {4, 0}},
            {38, {4, 0}},
            {39, {3, 0}},
            {40, {5, 10}},
            {41, {3, 5}},
            {42, {6, 0}},
            {43, {6, 0}},
            {44, {6, 7}},
            {45, {7, 0}},
            {46, {7, 0}},
            {47, {7, 0}},
            {48, {8, 0}},
            {49, {8, 0}},
            {50, {8, 0}},
            {51, {9, 0}},
            {52, {10, 0}},
            {53, {2, 0}},
            {54, {11, 0}},
            {55, {11, 0}},
            {56, {12, 0}},
            {57, {13, 0}},
            {58, {14, 0}},
            {59, {14, 0}},
            {60, {14, 0}},
            // 去
            {61, {1, 0}},
            {62, {1, 0}},
            {63, {2, 0}},
            {64, {3, 0}},
            {66, {3, 0}},
            {67, {4, 0}},
            {68, {4, 0}},
            {69, {3, 0}},
            {70, {3, 5}},
            {71, {5, 10}},
            {72, {3, 5}},
            {73, {6, 0}},
            {74, {6, 0}},
            {75, {6, 7}},
            {76, {7, 0}},
            {77, {7, 0}},
            {78, {7, 0}},
            {79, {8, 0}},
            {80, {8, 0}},
            {81, {8, 0}},
            {82, {9, 0}},
            {83, {10, 0}},
            {84, {2, 0}},
            {85, {11, 0}},
            {86, {11, 0}},
            {87, {12, 0}},
            {88, {13, 0}},
            {89, {14, 0}},
            {90, {14, 0}},
            {91, {14, 0}},
            // 入
            {92, {15, 0}},
            {93, {15, 0}},
            {94, {16, 0}},
            {95, {17, 0}},
            {96, {18, 0}},
            {97, {18, 0}},
            {98, {18, 0}},
            {99, {18, 0}},
            {100, {18, 0}},
            {101, {16, 0}},
            {102, {17, 0}},
            {103, {17, 0}},
            {104, {17, 0}},
            {105, {17, 0}},
            {106, {19, 0}},
            {107, {18, 0}},
            {108, {19, 0}},
        };
        for (const auto& [group, sections] : rows)
            m[static_cast<std::size_t>(group)] = sections;
        return m;
    }();
    std::vector<int> out;
    if (g < 1 || g > 108)
        return out;
    for (const std::uint8_t s : map[static_cast<std::size_t>(g)])
        if (s)
            out.push_back(s);
    return out;
}

std::optional<RegulatedForm> findForm(const std::vector<Text>& lines, const ReadingLookup& book)
{
    const int n = static_cast<int>(lines.size());
    if (!(n == 4 || n == 8 || (n >= 10 && n % 2 == 0)))
        return std::nullopt;
    int fives = 0, sevens = 0;
    for (const Text& l : lines) {
        fives += l.size() == 5;
        sevens += l.size() == 7;
    }
    if (fives * 2 <= n && sevens * 2 <= n)
        return std::nullopt;
    RegulatedForm form;
    form.characters = fives > sevens ? 5 : 7;
    form.lines = n;
    const auto size = static_cast<std::size_t>(form.characters);

    // 平韵 or 仄韵 by the ends of the even lines; two readings do not vote.
    int level = 0, oblique = 0;
    for (int i = 1; i < n; i += 2) {
        if (lines[static_cast<std::size_t>(i)].size() != size)
            continue;
        const Tones t = tonesOf(book, lines[static_cast<std::size_t>(i)].back());
        level += t == kLevel;
        oblique += t == kOblique;
    }
    form.levelRhyme = level >= oblique;

    // 平起 or 仄起 is what the first line's key positions say; where they do
    // not agree, every key position of every line votes for the start it implies.
    int firstLevel = 0, firstOblique = 0;
    int levelVotes = 0, obliqueVotes = 0;
    for (int i = 0; i < n; ++i) {
        const Text& l = lines[static_cast<std::size_t>(i)];
        if (l.size() != size)
            continue;
        const bool flipped = (((i + 1) >> 1) & 1) != 0;
        for (std::size_t p = 1; p < size - 1; p += 2) {
            const Tones t = tonesOf(book, l[p]);
            if (t != kLevel && t != kOblique)
                continue;
            // Positions 2 and 6 carry the start's tone, position 4 the other one.
            const bool second = (t == kLevel) != (p == 3);
            const bool start = second != flipped;
            (start ? levelVotes : obliqueVotes) += 1;
            if (i == 0)
                (start ? firstLevel : firstOblique) += 1;
        }
    }
    if (firstLevel != firstOblique)
        form.levelStart = firstLevel > firstOblique;
    else
        form.levelStart = levelVotes >= obliqueVotes;

    // 首句入韵 when the first line ends in the rhyme's tone; with both readings,
    // when a reading of that tone joins the group of the other feet. Where the
    // other feet are split evenly, the first line's reading decides the group
    // (回 衰 来: 灰 over 支).
    const Tones rhymeTone = form.levelRhyme ? kLevel : kOblique;
    const Tones first = lines.front().empty() ? 0 : tonesOf(book, lines.front().back());
    if (first == rhymeTone) {
        form.firstRhymes = true;
    } else if (first == kBoth) {
        std::vector<std::vector<int>> feet;
        for (int i = 1; i < n; i += 2) {
            feet.push_back(groupsOf(book, lines[static_cast<std::size_t>(i)].back(), rhymeTone));
            feet.push_back(feet.back());
        }
        feet.push_back(groupsOf(book, lines.front().back(), rhymeTone));
        const int shared = sharedGroup(feet);
        for (const int g : groupsOf(book, lines.front().back(), rhymeTone)) {
            if (g == shared || (book.book() == RhymeBook::Pingshuiyun && pingshuiNeighbours(g, shared)))
                form.firstRhymes = true;
        }
    }
    return form;
}

RulesVerdict judgeRegulated(const std::vector<Text>& lines, const RegulatedForm& form, const ReadingLookup& book)
{
    RulesVerdict v;
    v.form = form.name();
    v.book = form.inPatternBook() ? kPatternBook : QString();
    v.pattern = form.pattern();
    Notes notes(v);

    const int n = static_cast<int>(lines.size());
    if (n != form.lines)
        notes.fault(0, 0, QStringLiteral("句数"), QStringLiteral("全诗%1句，应为%2句").arg(n).arg(form.lines));

    const auto size = static_cast<std::size_t>(form.characters);
    std::vector<LineWork> work(std::min(lines.size(), v.pattern.size()));
    for (std::size_t i = 0; i < work.size(); ++i) {
        LineWork& w = work[i];
        w.chars = lines[i];
        w.judged = w.chars.size() == size;
        if (!w.judged) {
            notes.fault(static_cast<int>(i) + 1, 0, QStringLiteral("字数"),
                        QStringLiteral("本句%1字，应为%2字").arg(w.chars.size()).arg(size));
            continue;
        }
        // Each trial of a line type sets the positions whose tone is open.
        for (std::size_t p = 0; p < size; ++p) {
            w.options[p] = tonesOf(book, w.chars[p]);
            w.entering[p] = w.options[p] == kBoth && prefersEnteringTone(book, w.chars[p]);
            w.level[p] = w.options[p] == kLevel;
        }
    }

    // Which type each line is judged as: the one its couplet partner or the
    // couplet before calls for, or the opposite one at the cost of breaking
    // 对 or 粘 there. The choice costing the fewest faults over the whole poem
    // wins, so a couplet written the other way round is one 失粘, not a fault
    // at every key position after it, and one wrong tone stays one fault.
    const std::size_t count = work.size();
    const auto expectedAfter = [](std::size_t i, bool prevSecond) { return i % 2 == 1 ? !prevSecond : prevSecond; };
    constexpr int kNever = 1 << 28;
    std::vector<std::array<int, 2>> cost(count), from(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::array<int, 2> own {0, 0};
        if (work[i].judged) {
            for (int k = 0; k < 2; ++k) {
                LineWork trial = work[i];
                own[static_cast<std::size_t>(k)] = faultCount(
                    attemptLine(form, static_cast<int>(i), k == 1, trial, nullptr, partnerOf(work, i), false));
            }
        }
        for (int k = 0; k < 2; ++k) {
            const auto ku = static_cast<std::size_t>(k);
            if (i == 0) {
                cost[0][ku] = (k == 1) == form.levelStart ? own[ku] * 4 : kNever;
                continue;
            }
            cost[i][ku] = kNever;
            for (int kp = 0; kp < 2; ++kp) {
                const auto kpu = static_cast<std::size_t>(kp);
                if (cost[i - 1][kpu] >= kNever)
                    continue;
                const bool broken = (k == 1) != expectedAfter(i, kp == 1);
                if (broken && !work[i].judged)
                    continue;
                // Faults count four, a break of 对 or 粘 one more: a tie keeps the pairs.
                const int c = cost[i - 1][kpu] + own[ku] * 4 + (broken ? 5 : 0);
                if (c < cost[i][ku]) {
                    cost[i][ku] = c;
                    from[i][ku] = kp;
                }
            }
        }
    }
    std::vector<bool> seconds(count, form.levelStart);
    if (count > 0) {
        int k = cost[count - 1][1] < cost[count - 1][0] ? 1 : 0;
        for (std::size_t i = count; i-- > 0;) {
            seconds[i] = k == 1;
            k = from[i][static_cast<std::size_t>(k)];
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        LineWork& w = work[i];
        if (!w.judged)
            continue;
        const int li = static_cast<int>(i);
        const bool second = seconds[i];
        const LineWork* prev = i > 0 && work[i - 1].judged ? &work[i - 1] : nullptr;
        LineWork* partner = partnerOf(work, i);
        std::vector<LineMark> marks = attemptLine(form, li, second, w, prev, partner, true);
        if (i > 0 && second != expectedAfter(i, seconds[i - 1])) {
            const bool pair = i % 2 == 1;
            marks.insert(marks.begin(), {2, pair ? "失对" : "失粘",
                                         pair ? QStringLiteral("第2字与出句同为%1声，失对").arg(toneWord(second))
                                              : QStringLiteral("第2字与上联对句平仄不同，失粘"),
                                         true});
        }
        if (w.rescued && partner)
            partner->rescues = true;
        const int faults = faultCount(marks);
        for (const LineMark& m : marks) {
            if (m.fault)
                notes.fault(li + 1, m.pos, QString::fromUtf8(m.kind), m.text);
            else
                notes.licence(li + 1, m.pos, QString::fromUtf8(m.kind), m.text);
        }
        // 两读 where the other reading would have been a fault.
        for (std::size_t p = 0; p < size; ++p) {
            if (w.options[p] != kBoth)
                continue;
            LineWork other = w;
            other.level[p] = !other.level[p];
            if (faultCount(judgeLine(form, li, second, other, prev, false)) > faults)
                notes.licence(
                    li + 1, static_cast<int>(p) + 1, QStringLiteral("两读"),
                    QStringLiteral("「%1」平仄两读，此处读%2").arg(chr(w.chars[p])).arg(toneWord(w.level[p])));
        }
    }

    // The rhyme: the group the feet share, read in context.
    const Tones rhymeTone = form.levelRhyme ? kLevel : kOblique;
    struct Foot {
        int line;
        char32_t c;
        std::vector<int> groups;
    };
    std::vector<Foot> feet;
    for (int i = 0; i < static_cast<int>(lines.size()) && i < form.lines; ++i) {
        const Text& l = lines[static_cast<std::size_t>(i)];
        if (form.rhymes(i) && l.size() == size && tonesOf(book, l.back()) != 0)
            feet.push_back({i, l.back(), groupsOf(book, l.back(), rhymeTone)});
    }
    // Every foot votes, the 对句 feet twice: the first foot breaks a tie.
    std::vector<std::vector<int>> votes;
    for (const Foot& f : feet) {
        votes.push_back(f.groups);
        if (f.line > 0)
            votes.push_back(f.groups);
    }
    const int shared = sharedGroup(votes);
    const RhymeBook rb = book.book();
    Text used;
    for (const Foot& f : feet) {
        const int line = f.line + 1;
        const int pos = static_cast<int>(lines[static_cast<std::size_t>(f.line)].size());
        if (shared == 0)
            break;
        if (contains(f.groups, shared)) {
            if (used.find(f.c) != Text::npos)
                notes.fault(line, pos, QStringLiteral("重韵"), QStringLiteral("「%1」已作过韵脚").arg(chr(f.c)));
            else if (tonesOf(book, f.c) == kBoth)
                notes.licence(line, pos, QStringLiteral("两读"),
                              QStringLiteral("「%1」平仄两读，此处读%2").arg(chr(f.c)).arg(toneWord(form.levelRhyme)));
            used.push_back(f.c);
            continue;
        }
        const auto borrowed = std::find_if(f.groups.begin(), f.groups.end(), [&](int g) {
            return rb == RhymeBook::Pingshuiyun && pingshuiNeighbours(g, shared);
        });
        if (f.line == 0 && form.levelRhyme && borrowed != f.groups.end()) {
            notes.licence(line, pos, QStringLiteral("首句借邻韵"),
                          QStringLiteral("首句韵脚「%1」借用邻韵%2（本诗押%3韵）")
                              .arg(chr(f.c), groupName(rb, *borrowed), groupName(rb, shared)));
            used.push_back(f.c);
            continue;
        }
        const QString text = f.groups.empty()
                                 ? QStringLiteral("韵脚「%1」不是%2声字").arg(chr(f.c)).arg(toneWord(form.levelRhyme))
                                 : QStringLiteral("韵脚「%1」属%2韵，本诗押%3韵")
                                       .arg(chr(f.c), groupName(rb, f.groups.front()), groupName(rb, shared));
        notes.fault(line, pos, QStringLiteral("出韵"), text);
        used.push_back(f.c);
    }

    sortNotes(v.faults);
    sortNotes(v.licensed);
    v.ok = v.faults.empty();
    return v;
}

RulesVerdict judgeCi(const std::vector<Text>& lines, const std::vector<Text>& pattern, const RulesBooks& books)
{
    RulesVerdict v;
    v.pattern = pattern;
    Notes notes(v);
    const ReadingLookup& book = *books.active;
    const RhymeBook rb = book.book();
    if (lines.size() != pattern.size())
        notes.fault(0, 0, QStringLiteral("句数"),
                    QStringLiteral("全词%1句，词谱%2句").arg(lines.size()).arg(pattern.size()));

    const std::size_t n = std::min(lines.size(), pattern.size());
    std::vector<bool> footToneWrong(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        const Text& l = lines[i];
        const Text& p = pattern[i];
        const int li = static_cast<int>(i) + 1;
        if (l.size() != p.size()) {
            notes.fault(li, 0, QStringLiteral("字数"),
                        QStringLiteral("本句%1字，词谱%2字").arg(l.size()).arg(p.size()));
            continue;
        }
        // A line ending 平平仄仄平 is a 律句 as in regulated verse, and may
        // take 仄平平仄平: the level third of the five rescues the first (本句自救).
        if (l.size() >= 5) {
            const std::size_t c = l.size() - 5;
            const auto can = [&](std::size_t k, Tones t) { return (tonesOf(book, l[k]) & t) != 0; };
            if (isLevelSymbol(p[c]) && p[c + 1] == U'○' && !isLevelSymbol(p[c + 2]) && p[c + 3] == U'●' &&
                (p[c + 4] == U'○' || p[c + 4] == U'△') && tonesOf(book, l[c]) == kOblique && can(c + 1, kLevel) &&
                can(c + 2, kLevel) && can(c + 3, kOblique) && can(c + 4, kLevel)) {
                const QString text = QStringLiteral("第%1字仄，第%2字用平自救").arg(c + 1).arg(c + 3);
                notes.licence(li, static_cast<int>(c) + 1, QStringLiteral("本句自救"), text);
                notes.licence(li, static_cast<int>(c) + 3, QStringLiteral("本句自救"), text);
            }
        }
        for (std::size_t k = 0; k < l.size(); ++k) {
            if (!isFixedSymbol(p[k]))
                continue;
            const Tones t = tonesOf(book, l[k]);
            const bool level = isLevelSymbol(p[k]);
            const Tones need = level ? kLevel : kOblique;
            const bool footPos = k + 1 == l.size() && isRhymeSymbol(p[k]);
            if (t == 0)
                continue;
            if (!(t & need)) {
                if (footPos)
                    footToneWrong[i] = true;  // the rhyme step names it
                else
                    notes.fault(li, static_cast<int>(k) + 1, QStringLiteral("平仄"),
                                QStringLiteral("第%1字应%2").arg(k + 1).arg(toneWord(level)));
            } else if (t == kBoth) {
                notes.licence(li, static_cast<int>(k) + 1, QStringLiteral("两读"),
                              QStringLiteral("「%1」平仄两读，此处读%2").arg(chr(l[k])).arg(toneWord(level)));
            }
        }
    }

    // Ci rhyme by 词林正韵 部 under 平水韵 and 词林正韵, else by the book's groups,
    // within each run of rhyme feet of one kind.
    const bool bySection = rb == RhymeBook::Pingshuiyun || rb == RhymeBook::Cilin;
    const RhymeBook nameBook = bySection ? RhymeBook::Cilin : rb;
    const auto groupsFor = [&](char32_t c, Tones need) {
        if (!bySection)
            return groupsOf(book, c, need);
        const ReadingLookup* cilin = rb == RhymeBook::Cilin ? &book : books.cilin;
        if (cilin && !cilin->readingsOf(c).empty())
            return groupsOf(*cilin, c, need);
        std::vector<int> out;
        if (rb == RhymeBook::Pingshuiyun) {
            for (const int g : groupsOf(book, c, need))
                for (const int s : cilinSectionsOf(g))
                    if (!contains(out, s))
                        out.push_back(s);
        }
        return out;
    };
    struct Foot {
        std::size_t line;
        std::vector<int> groups;
    };
    std::vector<std::vector<Foot>> runs;
    char32_t runSymbol = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Text& p = pattern[i];
        if (p.empty() || !isRhymeSymbol(p.back()) || lines[i].size() != p.size())
            continue;
        const char32_t c = lines[i].back();
        if (tonesOf(book, c) == 0 && (!books.cilin || books.cilin->readingsOf(c).empty()))
            continue;
        if (p.back() != runSymbol || runs.empty())
            runs.emplace_back();
        runSymbol = p.back();
        const Tones need = p.back() == U'△' ? kLevel : kOblique;
        std::vector<int> groups = groupsFor(c, need);
        if (groups.empty())
            groups = groupsFor(c, kBoth);
        runs.back().push_back({i, std::move(groups)});
    }
    for (const auto& run : runs) {
        std::vector<std::vector<int>> votes;
        for (const Foot& f : run)
            votes.push_back(f.groups);
        const int shared = sharedGroup(votes);
        for (const Foot& f : run) {
            const int li = static_cast<int>(f.line) + 1;
            const int pos = static_cast<int>(lines[f.line].size());
            const char32_t c = lines[f.line].back();
            const bool level = pattern[f.line].back() == U'△';
            const auto near = std::find_if(f.groups.begin(), f.groups.end(),
                                           [&](int g) { return bySection && cilinNeighbours(g, shared); });
            if (shared != 0 && !f.groups.empty() && !contains(f.groups, shared) && near != f.groups.end())
                notes.licence(li, pos, QStringLiteral("邻部通押"),
                              QStringLiteral("韵脚「%1」属%2，与本段%3通押")
                                  .arg(chr(c), groupName(nameBook, *near), groupName(nameBook, shared)));
            else if (shared != 0 && !f.groups.empty() && !contains(f.groups, shared))
                notes.fault(li, pos, QStringLiteral("出韵"),
                            QStringLiteral("韵脚「%1」属%2，本段押%3")
                                .arg(chr(c), groupName(nameBook, f.groups.front()), groupName(nameBook, shared)));
            else if (footToneWrong[f.line])
                notes.fault(li, pos, QStringLiteral("平仄"), QStringLiteral("韵脚应%1").arg(toneWord(level)));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        // A foot whose tone is wrong and whose 部 could not be judged.
        if (footToneWrong[i])
            notes.fault(static_cast<int>(i) + 1, static_cast<int>(lines[i].size()), QStringLiteral("平仄"),
                        QStringLiteral("韵脚应%1").arg(toneWord(pattern[i].back() == U'△')));
    }
    sortNotes(v.faults);
    sortNotes(v.licensed);
    v.ok = v.faults.empty();
    return v;
}

RulesVerdict judgeByRules(TextView poem, const QString& tune, TextView patternLines, const RulesBooks& books)
{
    const ReadingLookup& book = *books.active;
    if (tune.isEmpty() || tune == QStringLiteral("auto")) {
        const std::vector<Text> lines = verseLines(poem, true);
        if (const auto form = findForm(lines, book))
            return judgeRegulated(lines, *form, book);
        RulesVerdict v;
        v.faults.push_back({0, 0, QStringLiteral("句数"),
                            QStringLiteral("不是近体诗的体式：应为四句、八句或十句以上的偶数句，每句五字或七字")});
        return v;
    }
    const std::vector<Text> verse = verseLines(poem, true);
    if (const auto form = RegulatedForm::fromName(tune, static_cast<int>(verse.size())))
        return judgeRegulated(verse, *form, book);
    std::vector<Text> pattern;
    for (Text& line : verseLines(patternLines, false))
        pattern.push_back(std::move(line));
    RulesVerdict v = judgeCi(verseLines(poem, false), pattern, books);
    v.form = tune;
    v.book = kPatternBook;
    return v;
}

QString placeName(int line, int pos)
{
    if (line == 0)
        return QStringLiteral("全诗");
    if (pos == 0)
        return QStringLiteral("第%1句").arg(line);
    return QStringLiteral("第%1句第%2字").arg(line).arg(pos);
}

QStringList verdictLines(const RulesVerdict& verdict)
{
    QStringList out;
    const QString form = verdict.form.isEmpty() ? QString() : QStringLiteral("（%1）").arg(verdict.form);
    out << (verdict.ok ? QStringLiteral("合律") : QStringLiteral("不合律")) + form;
    for (const RuleNote& n : verdict.faults)
        out << QStringLiteral("%1 %2：%3").arg(placeName(n.line, n.pos), n.kind, n.text);
    for (const RuleNote& n : verdict.licensed)
        out << QStringLiteral("%1 可用%2：%3").arg(placeName(n.line, n.pos), n.kind, n.text);
    return out;
}

}  // namespace quillora::analysis
