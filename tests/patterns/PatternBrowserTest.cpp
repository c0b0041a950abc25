#include "PatternFixture.h"

#include "patterns/PatternBrowser.h"

using quillora::patterns::PatternBrowser;
using quillora::patterns::PatternRow;

namespace {

using BrowserTest = PatternStoreTest;

int filledCells(const PatternBrowser& browser)
{
    int n = 0;
    for (int i = 0; i < PatternBrowser::kCells; ++i)
        n += browser.cell(i).isEmpty() ? 0 : 1;
    return n;
}

TEST_F(BrowserTest, PagesThroughOneHundredFiftyPatternsWithItsClamps)
{
    addNumbered(150);
    PatternBrowser browser;
    browser.load(*store);
    EXPECT_EQ(browser.count(), 150);
    EXPECT_EQ(browser.cell(0), QStringLiteral("调0"));
    EXPECT_EQ(browser.cell(132), QStringLiteral("调132"));

    browser.previousPage();  // already on the first page
    EXPECT_EQ(browser.pageStart(), 0);
    EXPECT_EQ(filledCells(browser), 133);

    const struct {
        int pageStart;
        int filled;
    } pages[] = {{133, 17}, {266, 0}, {283, 0}, {283, 0}};
    for (const auto& page : pages) {
        browser.nextPage();
        EXPECT_EQ(browser.pageStart(), page.pageStart);
        EXPECT_EQ(filledCells(browser), page.filled) << page.pageStart;
    }
    EXPECT_EQ(browser.cell(0), QString());

    browser.previousPage();
    browser.previousPage();
    EXPECT_EQ(browser.pageStart(), 17);
    EXPECT_EQ(browser.cell(0), QStringLiteral("调17"));
}

TEST_F(BrowserTest, PickHandsTitlePatternLinesAndExampleLines)
{
    addPattern(QStringLiteral("十六字令"), QStringLiteral("△-●●○○●●△-"),
               QStringLiteral("天！-休使圆蟾照客眠。\r\n-"));
    addPattern(QStringLiteral("无例"), QStringLiteral("○○-●●"), QStringLiteral("没有分行的正文"));
    PatternBrowser browser;
    browser.load(*store);

    const auto first = browser.pick(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Label1_1, QStringLiteral("十六字令"));
    EXPECT_EQ(first->Text5, QStringLiteral("△\r\n●●○○●●△\r\n\r\n"));
    EXPECT_EQ(first->Text3, QStringLiteral("天！\r\n休使圆蟾照客眠。\r\n"));

    // Without a final "-" the last group is not shown; an example without "-" shows nothing.
    const auto second = browser.pick(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Text5, QStringLiteral("○○\r\n\r\n"));
    EXPECT_EQ(second->Text3, QString());
}

TEST_F(BrowserTest, EmptyCellsPickNothing)
{
    PatternBrowser browser;
    browser.load(*store);  // an empty table
    EXPECT_EQ(filledCells(browser), 0);
    EXPECT_FALSE(browser.pick(0));

    addPattern(QStringLiteral("浣溪沙"), QStringLiteral("○○-"));
    browser.load(*store);
    EXPECT_TRUE(browser.pick(0));
    EXPECT_FALSE(browser.pick(1));
    browser.nextPage();
    EXPECT_FALSE(browser.pick(0));
}

TEST_F(BrowserTest, PicksOnLaterPagesCountFromThePageStart)
{
    addNumbered(140);
    PatternBrowser browser;
    browser.load(*store);
    browser.nextPage();
    const auto chosen = browser.pick(5);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Label1_1, QStringLiteral("调138"));
}

TEST(BrowserBook, RowsAfterPositionThousandCannotBeListed)
{
    QVector<PatternRow> rows;
    for (int i = 0; i < 1010; ++i)
        rows.push_back({QString::number(i + 1), QStringLiteral("调%1").arg(i), {}, {}});
    PatternBrowser browser;
    browser.load(rows);
    EXPECT_EQ(browser.count(), 1010);
    for (int i = 0; i < 7; ++i)
        browser.nextPage();
    ASSERT_EQ(browser.pageStart(), 931);
    EXPECT_EQ(browser.cell(69), QStringLiteral("调1000"));
    EXPECT_EQ(browser.cell(70), QString());
    EXPECT_FALSE(browser.pick(70));
}

}  // namespace
