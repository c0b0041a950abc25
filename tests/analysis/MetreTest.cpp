#include "analysis/Metre.h"
#include "Fixture.h"
#include "analysis/ToneTable.h"

#include <gtest/gtest.h>

namespace quillora::analysis {
namespace {

std::vector<Text> lines(std::initializer_list<const char32_t*> list)
{
    std::vector<Text> out;
    for (const char32_t* s : list)
        out.emplace_back(s);
    return out;
}

TEST(SplitLines, CutsAtCrLfAndDropsTheTail)
{
    struct Case {
        const char32_t* text;
        bool appendBreak;
        std::vector<Text> expected;
    };
    const Case cases[] = {
        {U"", false, lines({U""})},
        {U"", true, lines({U"", U""})},
        {U"甲乙", false, lines({U""})},  // text after the last CR LF is dropped
        {U"甲乙", true, lines({U"甲乙", U""})},
        {U"  甲\r\n乙  ", true, lines({U"甲", U"乙", U""})},
        {U"甲 乙\r\n\r\n丙\r\n", false, lines({U"甲乙", U"", U"丙", U""})},
        {U"甲\r乙\n丙\r\n", false, lines({U"甲乙丙", U""})},  // lone CR and LF are removed, not cut at
        {U"\r\n\r\n", false, lines({U"", U"", U""})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(c.text, c.appendBreak), c.expected) << toQString(c.text).toStdString();
}

TEST(JudgePosition, EverySymbolAgainstEveryToneMark)
{
    // Columns: ○ ● ※ 空.
    const std::pair<char32_t, const char32_t*> rows[] = {
        {U'○', U"★¤※※"}, {U'●', U"¤★※※"},  {U'⊙', U"★★★★"}, {U'◎', U"★★★★"}, {U'△', U"★¤※※"},
        {U'▲', U"¤★※※"}, {U'甲', U"¤¤¤¤"}, {0, U"¤¤¤¤"},    {U'※', U"¤¤★¤"}, {U'空', U"¤¤¤★"},
    };
    const char32_t tones[] = {U'○', U'●', U'※', U'空'};
    for (const auto& [p, marks] : rows) {
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(JudgePosition(p, tones[t]), marks[t]) << static_cast<unsigned>(p) << " / " << t;
    }
}

TEST(PatternColumn, PairsLinesByIndexAndJudgesOnlyTheToneLine)
{
    const PatternColumn all = patternColumn(U"⊙○⊙●●○△\r\n", U"●○●●●○○\r\n");
    EXPECT_EQ(all.marks, U"★★★★★★★\r\n\r\n");
    EXPECT_FALSE(all.wrongTone);

    const PatternColumn shorter = patternColumn(U"○○\r\n", U"○●○\r\n");
    EXPECT_EQ(shorter.marks, U"★¤¤\r\n\r\n");
    EXPECT_TRUE(shorter.wrongTone);

    // A blank poem line takes an index of its own; pattern positions beyond the
    // tone line are not judged.
    const PatternColumn blank = patternColumn(U"○●\r\n●○\r\n○○\r\n", U"○\r\n\r\n空●\r\n");
    EXPECT_EQ(blank.marks, U"★\r\n\r\n※¤\r\n\r\n");
    EXPECT_TRUE(blank.bothReadings);
}

TEST(Counts, LinesAndCharacters)
{
    struct Case {
        const char32_t* text;
        int lines;
        int characters;
    };
    const Case cases[] = {
        {U"", 0, 0},
        {U"春眠不觉晓，\r\n处处闻啼鸟。", 2, 10},
        {U"春眠不觉晓，\r\n处处闻啼鸟。\r\n", 2, 10},  // a final break changes nothing
        {U"春眠\r\n\r\n不觉\r\n", 2, 4},               // blank lines do not count
        {U"春眠\r\n   \r\n不觉", 2, 4},                // spaces are no characters, a line of them no line
        {U"  “春,眠”  ", 1, 2},
        {U"春眠；不觉：晓…\u3000\uFEFF", 1, 5},     // every punctuation mark, space and BOM
        {U"春(韵)眠【叠】\r\n（句）\r\n读", 2, 3},  // annotations go with their brackets
        {U"春(眠\r\n不)觉", 2, 4},                  // brackets never close across lines
        {U"□□春", 1, 3},                            // lost characters are characters
        {U"𠀀𠀁", 1, 2},
        {U"○○●●○\r\n●●○○●\r\n\r\n", 2, 10},  // a pattern box
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineCount(c.text), c.lines) << toQString(c.text).toStdString();
        EXPECT_EQ(characterCount(c.text), c.characters) << toQString(c.text).toStdString();
    }
}

TEST(Counts, RepeatedCharactersInOrderOfLastOccurrence)
{
    EXPECT_EQ(repeatedCharacters(U"明月明月"), U"明月");
    EXPECT_EQ(repeatedCharacters(U"春风春雨风"), U"春风");
    EXPECT_EQ(repeatedCharacters(U"春，风。\r\n雨，"), U"");    // punctuation and breaks are not counted
    EXPECT_EQ(repeatedCharacters(U" 春 风\u3000雨 …… "), U"");  // nor spaces and ellipses
    EXPECT_EQ(repeatedCharacters(U"春(韵)风(韵)"), U"");        // nor annotations
    EXPECT_EQ(repeatedCharacters(U"□春□"), U"");                // two lost characters are no repetition
    EXPECT_EQ(repeatedCharacters(U"𠀀春𠀀"), U"𠀀");
}

TEST(PoemCharacters, MarksAndAnnotationsAreNoCharacters)
{
    const std::pair<const char32_t*, const char32_t*> cases[] = {
        {U"韵读句叠", U"韵读句叠"},  // characters of the poem
        {U"明月(韵)几时有（句）把酒[叠]问【读】", U"明月几时有把酒问"},
        {U"明((韵)月", U"明月"},  // a bracket never closed is only a mark
        {U"明)月】", U"明月"},
        {U"明(月(韵))夜", U"明夜"},
        {U"，。！？、；：…—·“”‘’《》「」,.!?;:'\"-", U""},
        {U"\uFEFF明\u3000月\u00A0\u200B夜 ", U"明月夜"},  // BOM, ideographic, no-break and zero-width spaces
        {U"□月□", U"□月□"},
        {U"○●⊙◎△▲", U"○●⊙◎△▲"},  // pattern symbols are characters
        {U"𠀀〇々", U"𠀀〇々"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(poemCharacters(text), expected) << toQString(text).toStdString();
}

// A small 平水韵: 逢 is in 冬 and, as its primary row, in 江.
class JudgeRhymesTest : public ::testing::Test {
protected:
    ToneTable table {RhymeBook::Pingshuiyun,
                     {{"东", "1", "0"},
                      {"风", "1", "0"},
                      {"冬", "2", "0"},
                      {"农", "2", "0"},
                      {"江", "3", "0"},
                      {"逢", "2", "0"},
                      {"逢", "3", "0"},
                      {"春", "12", "0"},
                      {"看", "15", "0"},
                      {"看", "76", "1"}}};
};

TEST_F(JudgeRhymesTest, RhymeLinesAndChange)
{
    struct Case {
        const char32_t* pattern;
        const char32_t* poem;
        const char* lines;
        bool changed;
    };
    const Case cases[] = {
        {U"○△\r\n○△\r\n\r\n", U"春东\r\n春风", "△----东\r\n△----东\r\n", false},
        {U"○△\r\n○△\r\n\r\n", U"春东\r\n春冬", "△----东\r\n△----冬\r\n", true},
        // Rhyme in context: 逢 counts in 冬 beside other feet in 冬, in 江 beside 江.
        {U"○△\r\n○△\r\n○△\r\n", U"春冬\r\n春逢\r\n春农", "△----冬\r\n△----冬\r\n△----冬\r\n", false},
        {U"○△\r\n○△\r\n", U"春逢\r\n春江", "△----江\r\n△----江\r\n", false},
        {U"○△\r\n○△\r\n", U"春逢\r\n春逢", "△----江\r\n△----江\r\n", false},
        // The group most feet share decides; the foot outside it shows its own.
        {U"○△\r\n○△\r\n○△\r\n", U"春东\r\n春逢\r\n春冬", "△----东\r\n△----冬\r\n△----冬\r\n", true},
        // A foot not in the book is a group of its own.
        {U"○△\r\n○△\r\n", U"东月\r\n东东", "△----空\r\n△----东\r\n", true},
        {U"○△\r\n○△\r\n", U"东月\r\n东日", "△----空\r\n△----空\r\n", false},
        // A lost character goes with any rhyme.
        {U"○△\r\n○△\r\n", U"春□\r\n春东", "△----空\r\n△----东\r\n", false},
        // Marks after the foot and annotations are no feet.
        {U"○△\r\n○△\r\n", U"春东；\r\n春风(韵)…\uFEFF", "△----东\r\n△----东\r\n", false},
        // A non-rhyme line writes "------" only beside a poem line with a character.
        {U"○○\r\n○▲\r\n○○\r\n○○\r\n", U"东东\r\n东东", "------\r\n▲----东\r\n", false},
        // Pattern lines past the poem meet empty lines.
        {U"○△\r\n○△\r\n○△\r\n", U"东东", "△----东\r\n△----\r\n△----\r\n", true},
        // Before a foot is known, missing feet change nothing.
        {U"○△\r\n○△\r\n", U"\r\n东东", "△----\r\n△----东\r\n", false},
        {U"○○(韵)\r\n○○，\r\n", U"东东\r\n东东", "------\r\n------\r\n", false},
        {U"", U"东东", "", false},
    };
    for (const Case& c : cases) {
        const RhymeLines r = JudgeRhymes(c.pattern, c.poem, table);
        EXPECT_EQ(r.lines, QString::fromUtf8(c.lines)) << toQString(c.poem).toStdString();
        EXPECT_EQ(r.rhymeChanged, c.changed) << toQString(c.poem).toStdString();
    }
}

TEST_F(JudgeRhymesTest, GroupColumnShowsTheGroupAFootRhymesIn)
{
    const RhymeLines r = JudgeRhymes(U"○○△\r\n○○△\r\n", U"逢春冬\r\n逢，春逢。", table);
    ASSERT_GE(r.groups.size(), 2u);
    // Only the foot is read in context; 逢 inside the line keeps its primary row.
    EXPECT_EQ(r.groups[0], (QStringList {"江", "真", "冬"}));
    EXPECT_EQ(r.groups[1], (QStringList {"江", "真", "冬"}));
    ASSERT_EQ(r.feet.size(), 2u);
    EXPECT_EQ(r.feet[1].line, 1u);
    EXPECT_EQ(r.feet[1].group, QStringLiteral("冬"));
    EXPECT_FALSE(r.feet[1].changed);
}

TEST(JudgeRhymesCilin, ComparesTheBuOfTheToneTheSymbolAsksFor)
{
    // 甲 reads level in 第二部 and oblique in 第一部 (its primary row).
    const ToneTable cilin {RhymeBook::Cilin,
                           {{"东", "1", "0"},
                            {"冻", "1", "1"},
                            {"江", "2", "0"},
                            {"讲", "2", "1"},
                            {"甲", "2", "0"},
                            {"甲", "1", "1"},
                            {"月", "18", "1"},
                            {"春", "6", "0"}}};
    struct Case {
        const char32_t* pattern;
        const char32_t* poem;
        const char* lines;
        bool changed;
    };
    const Case cases[] = {
        // 上去 and 平 of one 部 rhyme together where the tune changes the tone.
        {U"○△\r\n○▲\r\n", U"春东\r\n春冻", "△----第一部\r\n▲----第一部\r\n", false},
        {U"○△\r\n○△\r\n", U"春江\r\n春甲", "△----第二部\r\n△----第二部\r\n", false},
        {U"○▲\r\n○▲\r\n", U"春讲\r\n春甲", "▲----第二部\r\n▲----第一部\r\n", true},
        {U"○▲\r\n○▲\r\n", U"春冻\r\n春甲", "▲----第一部\r\n▲----第一部\r\n", false},
        // 入 has 部 of its own.
        {U"○▲\r\n○▲\r\n", U"春冻\r\n春月", "▲----第一部\r\n▲----第十八部\r\n", true},
    };
    for (const Case& c : cases) {
        const RhymeLines r = JudgeRhymes(c.pattern, c.poem, cilin);
        EXPECT_EQ(r.lines, QString::fromUtf8(c.lines)) << toQString(c.poem).toStdString();
        EXPECT_EQ(r.rhymeChanged, c.changed) << toQString(c.poem).toStdString();
    }
}

}  // namespace
}  // namespace quillora::analysis
