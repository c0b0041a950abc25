#include "Fixture.h"
#include "analysis/Metre.h"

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
        {U'○', U"★¤※※"}, {U'●', U"¤★※※"}, {U'⊙', U"★★★★"}, {U'◎', U"★★★★"},
        {U'△', U"★¤※※"}, {U'▲', U"¤★※※"}, {U'甲', U"¤¤¤¤"},  {0, U"¤¤¤¤"},
        {U'※', U"¤¤★¤"},  {U'空', U"¤¤¤★"},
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
        {U"春眠\r\n\r\n不觉\r\n", 2, 4},                // blank lines do not count
        {U"春眠\r\n   \r\n不觉", 3, 7},                 // a line of spaces counts, inner spaces too
        {U"  “春,眠”  ", 1, 2},                           // trimmed again after stripping
        {U"𠀀𠀁", 1, 2},
        {U"○○●●○\r\n●●○○●\r\n\r\n", 2, 10},             // a pattern box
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
    EXPECT_EQ(repeatedCharacters(U"春，风。\r\n雨，"), U"");  // punctuation and breaks are not counted
    EXPECT_EQ(repeatedCharacters(U" 春 风 雨 "), U" ");       // inner spaces are
    EXPECT_EQ(repeatedCharacters(U"𠀀春𠀀"), U"𠀀");
}

TEST(JudgeRhymes, RhymeLinesAndChange)
{
    struct Case {
        const char32_t* pattern;
        const char32_t* groups;
        const char32_t* lines;
        bool changed;
    };
    const Case cases[] = {
        {U"⊙●⊙○○●△\r\n⊙○⊙●●○△\r\n\r\n", U"冬冬江东东冬东\r\n东东东东东东东\r\n\r\n\r\n", U"△----东\r\n△----东\r\n",
         false},
        {U"⊙●⊙○○●△\r\n⊙○⊙●●○△\r\n\r\n", U"冬冬江东东冬东\r\n东东东东东东冬\r\n\r\n\r\n", U"△----东\r\n△----冬\r\n",
         true},
        // A first foot not in the book is a group of its own.
        {U"○△\r\n○△\r\n", U"东空\r\n东东\r\n\r\n\r\n", U"△----空\r\n△----东\r\n", true},
        // A non-rhyme line writes "------" only beside a group line.
        {U"○○\r\n○▲\r\n○○\r\n○○\r\n", U"东东\r\n东东\r\n\r\n\r\n", U"------\r\n▲----东\r\n", false},
        // Pattern lines past the poem meet empty group lines.
        {U"○△\r\n○△\r\n○△\r\n", U"东东\r\n\r\n\r\n", U"△----东\r\n△----\r\n△----\r\n", true},
        // Before a foot is known, missing feet change nothing.
        {U"○△\r\n○△\r\n", U"\r\n东东\r\n\r\n", U"△----\r\n△----东\r\n", false},
        {U"○○(韵)\r\n○○，\r\n", U"东东\r\n东东\r\n\r\n\r\n", U"------\r\n------\r\n", false},
        {U"", U"东东\r\n\r\n\r\n", U"", false},
    };
    for (const Case& c : cases) {
        const RhymeLines r = JudgeRhymes(c.pattern, c.groups);
        EXPECT_EQ(r.lines, c.lines) << toQString(c.pattern).toStdString();
        EXPECT_EQ(r.rhymeChanged, c.changed) << toQString(c.pattern).toStdString();
    }
}

TEST(LineBreaks, BareLfBecomesCrLf)
{
    EXPECT_EQ(withCrLf(QStringLiteral("a\nb\r\nc\n")), QStringLiteral("a\r\nb\r\nc\r\n"));
    EXPECT_EQ(withCrLf(QStringLiteral("a\rb")), QStringLiteral("a\rb"));
}

}  // namespace
}  // namespace quillora::analysis
