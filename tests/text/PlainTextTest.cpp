#include "text/PlainText.h"

#include <gtest/gtest.h>

using namespace quillora::text;

namespace {

TEST(PlainText, TrimsOnlyAsciiBlanks)
{
    EXPECT_EQ(trimBlanks(QStringLiteral("  春 眠  ")), QStringLiteral("春 眠"));
    EXPECT_EQ(trimBlanks(QStringLiteral("   ")), QString());
    // A full-width space and line breaks are the writer's text.
    EXPECT_EQ(trimBlanks(QStringLiteral("\u3000春\r\n ")), QStringLiteral("\u3000春\r\n"));
}

TEST(PlainText, LineBreaksBothWays)
{
    EXPECT_EQ(toLf(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a\nb\nc\n"));
    EXPECT_EQ(toCrLf(QStringLiteral("a\nb\r\nc\n")), QStringLiteral("a\r\nb\r\nc\r\n"));
    EXPECT_EQ(toCrLf(QStringLiteral("\n")), QStringLiteral("\r\n"));
    EXPECT_EQ(toCrLf(QStringLiteral("a\rb")), QStringLiteral("a\rb"));
    EXPECT_EQ(toCrLf(toLf(QStringLiteral("a\r\n\r\nb"))), QStringLiteral("a\r\n\r\nb"));
}

}  // namespace
