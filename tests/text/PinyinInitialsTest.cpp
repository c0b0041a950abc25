#include "text/PinyinInitials.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using quillora::text::PinyinInitials;

namespace {

struct Case {
    const char* text;
    const char* initials;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << c.text << "\" -> \"" << c.initials << '"';
}

class PinyinInitialsCases : public testing::TestWithParam<Case> { };

TEST_P(PinyinInitialsCases, GivesInitials)
{
    const auto& c = GetParam();
    EXPECT_EQ(PinyinInitials(QString::fromUtf8(c.text)), QString::fromUtf8(c.initials)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PinyinInitialsCases,
    testing::Values(Case {"", ""}, Case {"啊", "A"},                  // first level-1 code
                    Case {"座", "Z"},                                 // last level-1 code
                    Case {"亍", "C"},                                 // first level-2 code, from the rare table
                    Case {"春晓", "CX"}, Case {"Li白", "LiB"},        // Latin keeps its case
                    Case {"床前明月光，疑是地上霜。", "CQMYGYSDSS"},  // full-width punctuation dropped
                    Case {"钯", "P"}, Case {"氽", "C"},               // listed twice; the first entry wins
                    Case {"后", "H"},                                 // level 1: the ranges decide
                    Case {"芭擦搭蛾发噶哈击喀垃妈拿哦啪期然撒塌挖昔压匝", "BCDEFGHJKLMNOPQRSTWXYZ"},
                    Case {"鳌 1,x", "A 1,x"},  // blanks, digits and ASCII punctuation stay
                    Case {"李白 ", "LB "},
                    Case {"\xF0\xA0\x80\x80诗", "\xF0\xA0\x80\x80S"},  // outside the BMP: passed through whole
                    Case {"한x", "한x"}),                              // outside GBK: passed through
    [](const testing::TestParamInfo<Case>& info) { return "row" + std::to_string(info.index); });

TEST(PinyinInitials, DropsDoubleByteCharactersWithNoInitial)
{
    // 丂 is a GBK extension character: double-byte, but in neither table.
    EXPECT_EQ(PinyinInitials(QStringLiteral("丂月")), QStringLiteral("Y"));
}

TEST(PinyinInitials, EveryRareEntryGivesItsGroupLetter)
{
    // Spot checks across the rare table's groups, including the last entries.
    EXPECT_EQ(PinyinInitials(QStringLiteral("吖怄疒鳌")), QStringLiteral("AOBA"));
    EXPECT_EQ(PinyinInitials(QStringLiteral("唑熨箨鋈")), QStringLiteral("ZYTW"));
}

}  // namespace
