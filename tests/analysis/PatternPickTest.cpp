#include "analysis/PatternPick.h"
#include "Fixture.h"

#include <gtest/gtest.h>

namespace quillora::analysis {
namespace {

TEST(PatternPick, PatternLines)
{
    const std::pair<const char*, const char*> cases[] = {
        {"○○●●-●●○○▲-", "○○●●\r\n●●○○▲\r\n\r\n"},
        {"○○●●-●●○○▲", "○○●●\r\n\r\n"},  // text after the last "-" is not shown
        {"", "\r\n"},
        {"○○-  ●●- ", "○○\r\n●●\r\n\r\n"},       // spaces after a "-" are trimmed
        {"○○-\r\n●●-", "○○\r\n\r\n●●\r\n\r\n"},  // stored line breaks stay
        {"--", "\r\n\r\n\r\n"},
    };
    for (const auto& [stored, box] : cases)
        EXPECT_EQ(patternLines(QString::fromUtf8(stored)), QString::fromUtf8(box)) << stored;
}

TEST(PatternPick, ExampleLines)
{
    const std::pair<const char*, const char*> cases[] = {
        {"春眠不觉晓，-处处闻啼鸟。-", "春眠不觉晓，\r\n处处闻啼鸟。\r\n"},
        {"没有分隔", ""},
        {"甲\r\n乙- 丙-丁", "甲乙\r\n丙\r\n"},
    };
    for (const auto& [stored, box] : cases)
        EXPECT_EQ(exampleLines(QString::fromUtf8(stored)), QString::fromUtf8(box)) << stored;
}

TEST(PatternPick, PickFillsTuneNameAndBoxes)
{
    const PatternPick pick = pickPattern(QStringLiteral("忆江南"), QStringLiteral("⊙●●-"), QStringLiteral("江南好-"));
    EXPECT_EQ(pick.Label1_1, QStringLiteral("忆江南"));
    EXPECT_EQ(pick.Text5, QStringLiteral("⊙●●\r\n\r\n"));
    EXPECT_EQ(pick.Text3, QStringLiteral("江南好\r\n"));
}

}  // namespace
}  // namespace quillora::analysis
