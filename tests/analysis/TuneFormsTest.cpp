#include "Fixture.h"

#include "analysis/ToneTable.h"
#include "analysis/TuneForms.h"
#include "analysis/TuneVerdict.h"

#include <gtest/gtest.h>

namespace quillora::analysis {
namespace {

using testing::TempStore;

TEST(TuneForms, NamesAliasesAndRegulatedVerse)
{
    EXPECT_EQ(tuneNameOf(QStringLiteral("念奴娇·格二")), QStringLiteral("念奴娇"));
    EXPECT_EQ(tuneNameOf(QStringLiteral("菩萨蛮·平林漠漠烟如织")), QStringLiteral("菩萨蛮"));
    EXPECT_EQ(tuneNameOf(QStringLiteral("浣溪沙")), QStringLiteral("浣溪沙"));

    const struct {
        const char* example;
        QStringList aliases;
    } cases[] = {
        {"归。-又名：苍梧谣、十六字令-据《钦定词谱》-", {QStringLiteral("苍梧谣"), QStringLiteral("十六字令")}},
        {"双调-又名何满子-", {QStringLiteral("何满子")}},
        {"一名：望江南，梦江南。-", {QStringLiteral("望江南"), QStringLiteral("梦江南")}},
        {"江南好，-风景旧曾谙。又名谢秋娘-", {}},  // only a line of its own names aliases
        {"又名：甲-", {QStringLiteral("甲")}},
        {"又名：乙", {QStringLiteral("乙")}},  // after the last "-": not shown, but still the row's text
    };
    for (const auto& c : cases)
        EXPECT_EQ(aliasesOf(QString::fromUtf8(c.example)), c.aliases) << c.example;

    EXPECT_TRUE(isRegulatedVerse(QStringLiteral("五绝平起首句入韵")));
    EXPECT_TRUE(isRegulatedVerse(QStringLiteral("七律仄起首句不入韵")));
    EXPECT_FALSE(isRegulatedVerse(QStringLiteral("七娘子")));
}

class TuneFormsStore : public ::testing::Test {
protected:
    void add(const char* book, const char* title, const char* pattern = "○-", const char* example = "")
    {
        ASSERT_TRUE(db_.store().exec(
            QStringLiteral("INSERT INTO %1 (篇名, 格律, 正文) VALUES (?, ?, ?)").arg(QString::fromUtf8(book)),
            {QString::fromUtf8(title), QString::fromUtf8(pattern), QString::fromUtf8(example)}))
            << db_.store().lastError().toStdString();
    }

    static QStringList where(const QVector<TuneForm>& forms)
    {
        QStringList out;
        for (const TuneForm& f : forms)
            out << f.book + u' ' + f.title;
        return out;
    }

    TempStore db_;
};

TEST_F(TuneFormsStore, EveryFormOfATuneInEveryBook)
{
    add("常用词谱", "五绝平起首句入韵", "○○●●△-");
    add("常用词谱", "念奴娇", "●○-");
    add("常用词谱", "十六字令", "△-", "天！-");
    add("常用词谱", "念奴娇·格二", "○○-");
    add("白香词谱", "念奴娇·赤壁怀古", "●-");
    add("白香词谱", "念奴娇令");  // another tune that begins alike
    add("钦定词谱", "归字谣", "△-", "归。-又名：苍梧谣、十六字令-");
    add("钦定词谱", "念奴娇", "○-");
    add("钦定词谱", "念奴娇·格三", "○-");
    add("钦定词谱", "湘月", "○-", "又名念奴娇-");
    add("钦定词谱", "苍梧谣", "○○-");

    bool failed = true;
    const QVector<TuneForm> all = readTuneForms(db_.store(), &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(all.size(), 10);  // the regulated-verse row is no form

    EXPECT_EQ(where(formsOfTune(QStringLiteral("念奴娇"), all)),
              (QStringList {"常用词谱 念奴娇", "常用词谱 念奴娇·格二", "白香词谱 念奴娇·赤壁怀古", "钦定词谱 念奴娇",
                            "钦定词谱 念奴娇·格三", "钦定词谱 湘月"}));
    // A picked form counts by its tune's name.
    EXPECT_EQ(formsOfTune(QStringLiteral("念奴娇·格二"), all).size(), 6);
    // Through aliases both ways: 归字谣 names 十六字令 and 苍梧谣.
    EXPECT_EQ(where(formsOfTune(QStringLiteral("十六字令"), all)),
              (QStringList {"常用词谱 十六字令", "钦定词谱 归字谣"}));
    EXPECT_EQ(where(formsOfTune(QStringLiteral("归字谣"), all)),
              (QStringList {"常用词谱 十六字令", "钦定词谱 归字谣", "钦定词谱 苍梧谣"}));
    EXPECT_TRUE(formsOfTune(QStringLiteral("五绝平起首句入韵"), all).isEmpty());
    EXPECT_TRUE(formsOfTune(QStringLiteral("无此调"), all).isEmpty());

    // Kept by value: the list formsOfTune returns is a temporary.
    const TuneForm baixiang = formsOfTune(QStringLiteral("念奴娇"), all)[2];
    EXPECT_EQ(baixiang.pick.book, QStringLiteral("白香词谱"));
    EXPECT_EQ(baixiang.pick.Label1_1, QStringLiteral("念奴娇·赤壁怀古"));
    EXPECT_EQ(baixiang.pick.Text5, QStringLiteral("●\r\n\r\n"));
}

TEST(TuneForms, LineLengthsJoinLinesAtAPause)
{
    EXPECT_EQ(poemLineLengths(QStringLiteral("大江东去，\r\n浪淘尽、\r\n千古风流人物。\r\n\r\n故垒西边，\r\n")),
              (QVector<int> {4, 9, 4}));
    EXPECT_EQ(poemLineLengths(QStringLiteral("浪淘尽、千古风流人物。\n")), QVector<int> {9});
    EXPECT_EQ(poemLineLengths(QString()), QVector<int> {});
    // The pattern's lines are joined where the example's line ends at a pause.
    EXPECT_EQ(
        formLineLengths(QStringLiteral("●○○●-●○●-○○●○○▲-"), QStringLiteral("大江东去，-浪淘尽、-千古风流人物。-")),
        (QVector<int> {4, 9}));
    EXPECT_EQ(formLineLengths(QStringLiteral("○○-●●●-○"), QString()), (QVector<int> {2, 3}));
}

TEST(TuneForms, TheFormWhoseLinesAreThePoemsComesFirst)
{
    const QVector<TuneForm> forms = {
        tuneForm(QStringLiteral("常用词谱"), QStringLiteral("调"), QStringLiteral("○○○-●●●●-"), {}),        // 3 4
        tuneForm(QStringLiteral("常用词谱"), QStringLiteral("调·格二"), QStringLiteral("○○○○-●●●●-"), {}),  // 4 4
        tuneForm(QStringLiteral("白香词谱"), QStringLiteral("调"), QStringLiteral("○○○-●●●●-○○-"), {}),     // 3 4 2
        tuneForm(QStringLiteral("钦定词谱"), QStringLiteral("调·格二"), QStringLiteral("○○-○○-●●●●-"),
                 QStringLiteral("一二、-三四，-五六七八。-")),  // 4 4 with a pause
        tuneForm(QStringLiteral("钦定词谱"), QStringLiteral("调·格三"), QStringLiteral("○-○-○-○-○-"), {}),  // 5 lines
    };
    const struct {
        const char* poem;
        QVector<int> order;  // rankForms
        QVector<bool> fits;
    } cases[] = {
        // Two forms fit: book order among them, then the nearest line counts.
        {"春风吹柳，\n细雨湿花。", {1, 3, 0, 2, 4}, {true, true, false, false, false}},
        {"春风吹\n细雨湿花\n归去", {2, 0, 1, 3, 4}, {true, false, false, false, false}},
        // None fits: the closest in line count, book order among equals.
        {"春风\n细雨\n归去\n来兮", {2, 4, 0, 1, 3}, {false, false, false, false, false}},
        {"春风吹柳绿", {0, 1, 3, 2, 4}, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.poem);
        const QVector<FormCandidate> ranked = rankForms(forms, QString::fromUtf8(c.poem));
        QVector<int> order;
        QVector<bool> fits;
        for (const FormCandidate& candidate : ranked) {
            order << candidate.form;
            fits << candidate.fits;
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(fits, c.fits);
        EXPECT_EQ(chooseForm(forms, QString::fromUtf8(c.poem)), c.order.front());
    }
    EXPECT_EQ(rankForms(forms, QStringLiteral("春\n风\n吹"))[0].lineGap, 0);
    EXPECT_FALSE(chooseForm({}, QStringLiteral("春风")));
}

// The verdict on a ci takes the form of its tune that fits the poem, and of
// forms of one shape the one with the fewest faults, whatever book holds it.
TEST(TuneForms, TheVerdictNamesTheFormThatFitsBest)
{
    // 平 东 风 花 天; 仄 雨 月 夜 草 (平水韵 groups: 东 1, the rest beside it).
    const testing::Rows rows = {{"东", "1", "0"},  {"风", "1", "0"},  {"花", "23", "0"}, {"天", "17", "0"},
                                {"雨", "38", "1"}, {"月", "97", "1"}, {"夜", "83", "1"}, {"草", "50", "1"},
                                {"中", "1", "0"},  {"空", "1", "0"}};
    const ToneTable table(RhymeBook::Pingshuiyun, rows);
    const RulesBooks books {&table, nullptr};
    const QVector<TuneForm> forms = {
        tuneForm(QStringLiteral("常用词谱"), QStringLiteral("调"), QStringLiteral("●●○-○○●●△-"), {}),         // 3 5
        tuneForm(QStringLiteral("白香词谱"), QStringLiteral("调"), QStringLiteral("○○●●△-○○●●△-"), {}),       // 5 5
        tuneForm(QStringLiteral("钦定词谱"), QStringLiteral("调·格二"), QStringLiteral("●●○○△-●●○○△-"), {}),  // 5 5
        tuneForm(QStringLiteral("钦定词谱"), QStringLiteral("别调"), QStringLiteral("●●○○△-●●○○△-"), {}),
    };
    // 雨月花天东 / 夜草天风中 is 仄仄平平平 twice: 格二's tones, 白香词谱's shape.
    const RulesVerdict v =
        judgeByBestForm(toText(QStringLiteral("雨月花天东\n夜草天风中")), QStringLiteral("调"),
                        QStringLiteral("常用词谱"), toText(QStringLiteral("●●○\r\n○○●●△\r\n")), forms, books);
    EXPECT_EQ(v.form, QStringLiteral("调·格二"));
    EXPECT_EQ(v.book, QStringLiteral("钦定词谱"));
    EXPECT_TRUE(v.ok);

    // Flipped tones in every form of that shape: the first in book order, with its faults.
    const RulesVerdict w = judgeByBestForm(toText(QStringLiteral("花天雨月夜\n东风草雨月")), QStringLiteral("调"),
                                           QStringLiteral("常用词谱"), {}, forms, books);
    EXPECT_EQ(w.book, QStringLiteral("白香词谱"));
    EXPECT_FALSE(w.ok);

    // A tune no book holds is judged by the pattern given, in its book.
    const RulesVerdict u =
        judgeByBestForm(toText(QStringLiteral("雨月花\n东风雨月天")), QStringLiteral("自度曲"),
                        QStringLiteral("白香词谱"), toText(QStringLiteral("●●○\r\n○○●●△\r\n")), forms, books);
    EXPECT_EQ(u.form, QStringLiteral("自度曲"));
    EXPECT_EQ(u.book, QStringLiteral("白香词谱"));
}

}  // namespace
}  // namespace quillora::analysis
