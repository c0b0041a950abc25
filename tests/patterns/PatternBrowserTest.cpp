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
    addPattern(QStringLiteral("十六字令"), QStringLiteral("△-●●○○●●△-"), QStringLiteral("天！-休使圆蟾照客眠。\r\n-"));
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

TEST(BrowserBook, EveryRowOfALargeBookIsListedAndPicked)
{
    QVector<PatternRow> rows;
    for (int i = 0; i < 2300; ++i)
        rows.push_back({QString::number(i + 1), QStringLiteral("调%1").arg(i), QStringLiteral("○-"), {}});
    PatternBrowser browser;
    browser.load(rows, QStringLiteral("钦定词谱"));
    EXPECT_EQ(browser.count(), 2300);
    EXPECT_EQ(browser.pageCount(), 18);
    for (int i = 0; i < 17; ++i)
        browser.nextPage();
    ASSERT_EQ(browser.pageStart(), 2261);
    EXPECT_EQ(browser.pageNumber(), 18);
    EXPECT_EQ(browser.cell(0), QStringLiteral("调2261"));
    EXPECT_EQ(browser.cell(38), QStringLiteral("调2299"));
    EXPECT_EQ(browser.cell(39), QString());
    const auto last = browser.pick(38);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Label1_1, QStringLiteral("调2299"));
    EXPECT_EQ(last->book, QStringLiteral("钦定词谱"));
    // Past the last title the page count stays and the page number counts on.
    browser.nextPage();
    EXPECT_EQ(browser.pageNumber(), 19);
    EXPECT_EQ(browser.pageCount(), 18);
}

TEST_F(BrowserTest, StepsThroughTheThreeBooksAndPicksRecordTheBook)
{
    addPattern(QStringLiteral("浣溪沙"), QStringLiteral("○-"));
    addPatternTo(QStringLiteral("白香词谱"), QStringLiteral("菩萨蛮"), QStringLiteral("●-"));
    addPatternTo(QStringLiteral("白香词谱"), QStringLiteral("忆秦娥"), QStringLiteral("▲-"));
    addPatternTo(QStringLiteral("钦定词谱"), QStringLiteral("念奴娇·格二"), QStringLiteral("⊙-"));

    PatternBrowser browser;
    browser.load(*store);
    const struct {
        const char* book;
        int count;
        const char* first;
    } round[] = {{"常用词谱", 1, "浣溪沙"},
                 {"白香词谱", 2, "菩萨蛮"},
                 {"钦定词谱", 1, "念奴娇·格二"},
                 {"常用词谱", 1, "浣溪沙"}};
    for (const auto& step : round) {
        SCOPED_TRACE(step.book);
        EXPECT_EQ(browser.book(), QString::fromUtf8(step.book));
        EXPECT_EQ(browser.count(), step.count);
        EXPECT_EQ(browser.cell(0), QString::fromUtf8(step.first));
        const auto chosen = browser.pick(0);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->book, QString::fromUtf8(step.book));
        browser.nextPage();  // a new book opens on its first page
        browser.load(*store, PatternBrowser::nextBook(browser.book()));
        EXPECT_EQ(browser.pageStart(), 0);
    }

    // A table that is no pattern book lists nothing.
    browser.load(*store, QStringLiteral("作品"));
    EXPECT_EQ(browser.count(), 0);
    EXPECT_EQ(browser.pageCount(), 1);
}

TEST_F(BrowserTest, FindsTunesByNameAliasOrPinyinInitials)
{
    addPattern(QStringLiteral("五绝平起首句入韵"));
    addPattern(QStringLiteral("菩萨蛮"), QStringLiteral("●-"),
               QStringLiteral("平林漠漠烟如织，-又名：子夜歌、重叠金-"));
    addPattern(QStringLiteral("念奴娇"), QStringLiteral("○-"), QStringLiteral("凭高眺远，-"));
    addPattern(QStringLiteral("念奴娇·格二"), QStringLiteral("○-"), QStringLiteral("大江东去，-又名大江东去-"));
    addPattern(QStringLiteral("江南春"), QStringLiteral("○-"),
               QStringLiteral("重叠金山，-"));  // example text is no alias

    PatternBrowser browser;
    browser.load(*store);
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"念奴", {QStringLiteral("念奴娇"), QStringLiteral("念奴娇·格二")}},
        {"格二", {QStringLiteral("念奴娇·格二")}},
        {" 重叠金 ", {QStringLiteral("菩萨蛮")}},
        {"psm", {QStringLiteral("菩萨蛮")}},
        {"NNJ", {QStringLiteral("念奴娇"), QStringLiteral("念奴娇·格二")}},
        {"djdq", {QStringLiteral("念奴娇·格二")}},  // the initials of an alias
        {"zy", {QStringLiteral("菩萨蛮")}},
        {"wj", {QStringLiteral("五绝平起首句入韵")}},
        {"xyz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        browser.search(QString::fromUtf8(c.text));
        QStringList shown;
        for (int i = 0; i < browser.count(); ++i)
            shown << browser.cell(i);
        EXPECT_EQ(shown, c.found);
    }

    // A pick counts in the found rows; clearing the search lists the book again.
    browser.search(QStringLiteral("重叠金"));
    EXPECT_EQ(browser.pick(0)->Label1_1, QStringLiteral("菩萨蛮"));
    EXPECT_FALSE(browser.pick(1));
    browser.search(QString());
    EXPECT_EQ(browser.count(), 5);
}

TEST_F(BrowserTest, TheSearchStaysWhenTheBookChanges)
{
    addPattern(QStringLiteral("菩萨蛮"));
    addPatternTo(QStringLiteral("白香词谱"), QStringLiteral("如梦令"));
    addPatternTo(QStringLiteral("白香词谱"), QStringLiteral("菩萨蛮·平林漠漠烟如织"));
    PatternBrowser browser;
    browser.load(*store);
    browser.search(QStringLiteral("psm"));
    browser.load(*store, QStringLiteral("白香词谱"));
    EXPECT_EQ(browser.searchText(), QStringLiteral("psm"));
    ASSERT_EQ(browser.count(), 1);
    EXPECT_EQ(browser.cell(0), QStringLiteral("菩萨蛮·平林漠漠烟如织"));
    EXPECT_EQ(browser.bookCount(), 2);
}

}  // namespace
