#include "Fixture.h"

#include "analysis/Judgement.h"
#include "analysis/ToneTable.h"

#include <gtest/gtest.h>

namespace quillora::analysis {
namespace {

using testing::Rows;
using testing::TempStore;

const QString kWrongTone = QStringLiteral(" *存在平仄错误！");
const QString kWrongCharacters = QStringLiteral(" *存在字数错误!");
const QString kWrongLines = QStringLiteral(" *存在行数错误!");
const QString kBothReadings = QStringLiteral(" *有平仄两用字，请具体分析!");
const QString kRhymeChange = QStringLiteral(" *存在换韵情况,请分析!");

// A small book in which 平水韵 group numbers are those of the real book.
const Rows kRows =
    {
        {"春", "12", "0"}, {"眠", "17", "0"}, {"不", "95", "1"}, {"觉", "94", "1"}, {"晓", "48", "1"},
        {"处", "67", "1"}, {"闻", "13", "0"}, {"啼", "9", "0"},  {"鸟", "48", "1"}, {"东", "1", "0"},
        {"风", "1", "0"},  {"冬", "2", "0"},  {"看", "15", "2"}, {"𠀀", "1", "0"},  {"叠", "1", "0"},
        {"韵", "74", "1"}, {"读", "92", "1"}, {"句", "68", "1"}, {"逢", "2", "0"},  {"逢", "3", "0"},
        {"江", "3", "0"},  {"□", "1", "0"},  // a book that lists □ still leaves it unknown
};

struct Fixture {
    ToneTable table {RhymeBook::Pingshuiyun, kRows};
    ToneSource source = [this](RhymeBook) -> const ToneLookup* { return &table; };

    Judgement run(const ComposeBoxes& boxes) { return judge(boxes, source); }
};

ComposeBoxes boxes(const QString& poem, const QString& pattern = {}, const QString& title = {},
                   const QString& tune = {})
{
    ComposeBoxes b;
    b.Command2 = QStringLiteral("平水韵");
    b.Text2 = poem;
    b.Text5 = pattern;
    b.Text4 = title;
    b.Label1_1 = tune;
    return b;
}

TEST(Judgement, QuatrainHalfWithPatternAndTitle)
{
    Fixture f;
    const Judgement j =
        f.run(boxes(QStringLiteral("  春眠不觉晓，\r\n处处闻啼鸟。 "), QStringLiteral("○○●●●\r\n●●○○▲\r\n\r\n"),
                    QStringLiteral("春晓"), QStringLiteral("小令")));
    const ComposeBoxes& b = j.boxes;
    EXPECT_TRUE(j.showFrame4);
    EXPECT_EQ(b.Text2, QStringLiteral("春眠不觉晓，\r\n处处闻啼鸟。"));
    EXPECT_EQ(b.Text6, QStringLiteral("○○●●●\r\n●●○○●\r\n\r\n\r\n"));
    EXPECT_EQ(b.Text8, QStringLiteral("★★★★★\r\n★★★★★\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(b.Text12, QStringLiteral("------\r\n▲----小\r\n"));
    EXPECT_EQ(b.Text13, QStringLiteral(" 判断韵脚"));
    EXPECT_EQ(b.Label2, QStringLiteral("○：平韵  ●：仄韵    ※：平仄两读"));
    EXPECT_EQ(b.Label3, QStringLiteral("★：正确  ¤：错误  ※：平仄两读具体分析"));
    EXPECT_EQ(b.Label4, QStringLiteral("有重复文字：(处)请酌定。"));
}

TEST(Judgement, MissingCharacterAgainstStrictAndFreeSymbols)
{
    Fixture f;
    // 月 is not in the book.
    const Judgement j = f.run(boxes(QStringLiteral("月月\r\n春月"), QStringLiteral("○⊙\r\n○▲\r\n"), QStringLiteral("t"),
                                    QStringLiteral("n")));
    EXPECT_EQ(j.boxes.Text6, QStringLiteral("空空\r\n○空\r\n\r\n\r\n"));
    EXPECT_EQ(j.boxes.Text8, QStringLiteral("※★\r\n★※\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(j.boxes.Text12, QStringLiteral("------\r\n▲----空\r\n"));
    EXPECT_EQ(j.boxes.Label4, kBothReadings + QStringLiteral("有重复文字：(月)请酌定。"));
}

TEST(Judgement, TitleEmptyButTunePicked)
{
    Fixture f;
    const Judgement j = f.run(boxes(QStringLiteral("春眠"), QStringLiteral("●●\r\n"), {}, QStringLiteral("小令")));
    EXPECT_TRUE(j.boxes.Text8.isEmpty());
    EXPECT_EQ(j.boxes.Label3, QStringLiteral("判断押韵"));
    EXPECT_EQ(j.boxes.Label4, QString());  // counts ran and agree; no wrong tone without the pattern column
}

TEST(Judgement, NoTunePicked)
{
    Fixture f;
    ComposeBoxes b = boxes(QStringLiteral("春眠"), {}, QStringLiteral("春晓"));
    b.Label3 = QStringLiteral("old");
    b.Text8 = QStringLiteral("old");
    const Judgement j = f.run(b);
    EXPECT_TRUE(j.boxes.Label3.isEmpty());
    EXPECT_TRUE(j.boxes.Text8.isEmpty());
    EXPECT_TRUE(j.boxes.Text12.isEmpty());
    EXPECT_EQ(j.boxes.Label4, kWrongCharacters + kWrongLines);
}

TEST(Judgement, EveryMessageInItsOrder)
{
    Fixture f;
    const Judgement j = f.run(boxes(QStringLiteral("看东\r\n春冬\r\n春"), QStringLiteral("○△\r\n○△\r\n"),
                                    QStringLiteral("t"), QStringLiteral("n")));
    // Line 1: 看 is ※ against ○; line 3 has no pattern line: ¤.
    EXPECT_EQ(j.boxes.Text8, QStringLiteral("※★\r\n★★\r\n¤\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(j.boxes.Text12, QStringLiteral("△----东\r\n△----冬\r\n"));
    EXPECT_EQ(j.boxes.Label4, kWrongTone + kWrongCharacters + kWrongLines + kBothReadings + kRhymeChange +
                                  QStringLiteral("有重复文字：(春)请酌定。"));
    EXPECT_TRUE(j.showFrame4);
}

TEST(Judgement, NothingToReportStillOpensThePanel)
{
    Fixture f;
    const Judgement j =
        f.run(boxes(QStringLiteral("春东"), QStringLiteral("○△\r\n\r\n"), QStringLiteral("t"), QStringLiteral("n")));
    EXPECT_TRUE(j.boxes.Label4.isEmpty());
    EXPECT_TRUE(j.showFrame4);
}

TEST(Judgement, FailedLoadEndsTheJudgementWhereItStood)
{
    ComposeBoxes before =
        boxes(QStringLiteral(" 春 "), QStringLiteral(" ○ "), QStringLiteral("t"), QStringLiteral("n"));
    before.Text6 = QStringLiteral("old6");
    before.Text12 = QStringLiteral("old12");
    before.Label4 = QStringLiteral("old4");
    const Judgement j = judge(before, [](RhymeBook) -> const ToneLookup* { return nullptr; });
    EXPECT_FALSE(j.showFrame4);
    EXPECT_EQ(j.boxes.Text13, QStringLiteral(" 判断韵脚"));
    EXPECT_TRUE(j.boxes.Text12.isEmpty());
    EXPECT_TRUE(j.boxes.Label4.isEmpty());
    EXPECT_EQ(j.boxes.Text2, QStringLiteral("春"));
    EXPECT_EQ(j.boxes.Text5, QStringLiteral("○"));
    EXPECT_EQ(j.boxes.Text6, QStringLiteral("old6"));
}

TEST(Judgement, UnknownBookJudgesTheToneColumnAsItStood)
{
    Fixture f;
    ComposeBoxes before =
        boxes(QStringLiteral("春眠"), QStringLiteral("○●\r\n"), QStringLiteral("t"), QStringLiteral("n"));
    before.Command2 = QStringLiteral("洪武正韵");
    before.Text6 = QStringLiteral("○○\r\n");
    before.Label2 = QStringLiteral("legend");
    const Judgement j = f.run(before);
    EXPECT_EQ(j.boxes.Text6, QStringLiteral("○○\r\n"));
    EXPECT_EQ(j.boxes.Text8, QStringLiteral("★¤\r\n\r\n"));
    EXPECT_EQ(j.boxes.Label2, QStringLiteral("legend"));
    EXPECT_TRUE(j.boxes.Text12.isEmpty());
    EXPECT_EQ(j.boxes.Label4, kWrongTone);
    EXPECT_TRUE(j.showFrame4);
}

TEST(Judgement, BareLineFeedsAreReadAsCrLf)
{
    Fixture f;
    const Judgement lf = f.run(boxes(QStringLiteral("春眠\n处处\n\n闻"), QStringLiteral("○○\n●▲\n\n"),
                                     QStringLiteral("t"), QStringLiteral("n")));
    const Judgement crlf = f.run(boxes(QStringLiteral("春眠\r\n处处\r\n\r\n闻"), QStringLiteral("○○\r\n●▲\r\n\r\n"),
                                       QStringLiteral("t"), QStringLiteral("n")));
    EXPECT_EQ(lf.boxes.Text2, crlf.boxes.Text2);
    EXPECT_EQ(lf.boxes.Text6, crlf.boxes.Text6);
    EXPECT_EQ(lf.boxes.Text8, crlf.boxes.Text8);
    EXPECT_EQ(lf.boxes.Text12, crlf.boxes.Text12);
    EXPECT_EQ(lf.boxes.Label4, crlf.boxes.Label4);
}

TEST(Judgement, CharacterOutsideTheBmpIsOneCharacter)
{
    Fixture f;
    const Judgement j =
        f.run(boxes(QStringLiteral("𠀀东"), QStringLiteral("○△\r\n"), QStringLiteral("t"), QStringLiteral("n")));
    EXPECT_EQ(j.boxes.Text6, QStringLiteral("○○\r\n\r\n\r\n"));
    EXPECT_EQ(j.boxes.Text8, QStringLiteral("★★\r\n\r\n\r\n\r\n"));
    EXPECT_TRUE(j.boxes.Label4.isEmpty());  // two characters each side
}

// Only the poem's own characters are marked, counted and rhyme: annotations
// in brackets and punctuation are dropped alike from every column.
TEST(Judgement, PunctuationAndAnnotationsAreNoCharacters)
{
    struct Case {
        const char* poem;
        const char* pattern;
        const char* tones;   // Text6
        const char* rhymes;  // Text12
        const char* messages;
    };
    const Case cases[] = {
        // 韵 读 句 叠 written in the poem keep their marks.
        {"东叠韵读句", "○○●●▲\r\n", "○○●●●\r\n\r\n\r\n", "▲----遇\r\n", ""},
        {"春风(韵)\r\n东【叠】冬（句）", "○○\r\n○△\r\n", "○○\r\n○○\r\n\r\n\r\n", "------\r\n△----冬\r\n", ""},
        // ；：… the byte-order mark and the ideographic space are neither characters nor feet.
        {"\xEF\xBB\xBF春东；\r\n春风：\r\n春冬…\xE3\x80\x80", "○△\r\n○△\r\n○△\r\n", "○○\r\n○○\r\n○○\r\n\r\n\r\n",
         "△----东\r\n△----东\r\n△----冬\r\n", " *存在换韵情况,请分析!有重复文字：(春)请酌定。"},
        {"东风? 东!", "○○△\r\n", "○○○\r\n\r\n\r\n", "△----东\r\n", "有重复文字：(东)请酌定。"},
        // A lost character is a character of unknown tone, and no repetition.
        {"□东□", "○○△\r\n", "空○空\r\n\r\n\r\n", "△----空\r\n", ""},
        // Rhyme in context: 逢 (primary row 江) rhymes in 冬 beside 冬.
        {"春冬\r\n春逢", "○△\r\n○△\r\n", "○○\r\n○○\r\n\r\n\r\n", "△----冬\r\n△----冬\r\n", "有重复文字：(春)请酌定。"},
        {"春冬\r\n春江", "○△\r\n○△\r\n", "○○\r\n○○\r\n\r\n\r\n", "△----冬\r\n△----江\r\n",
         " *存在换韵情况,请分析!有重复文字：(春)请酌定。"},
    };
    Fixture f;
    for (const Case& c : cases) {
        const Judgement j = f.run(boxes(QString::fromUtf8(c.poem), QString::fromUtf8(c.pattern)));
        const QString poem = QString::fromUtf8(c.poem);
        EXPECT_EQ(j.boxes.Text6, QString::fromUtf8(c.tones)) << poem.toStdString();
        EXPECT_EQ(j.boxes.Text12, QString::fromUtf8(c.rhymes)) << poem.toStdString();
        // No count message: the pattern has as many characters and lines.
        EXPECT_EQ(j.boxes.Label4, QString::fromUtf8(c.messages)) << poem.toStdString();
    }
}

// Each book from its own table, through the store, with its own group names.
TEST(Judge, JudgesWithEachOfTheFourBooks)
{
    TempStore db;
    db.addRows(QStringLiteral("中华新韵"), {{"东", "11", "0"}, {"红", "11", "0"}, {"雨", "12", "1"}});
    db.addRows(QStringLiteral("平水韵"), {{"东", "1", "0"}, {"红", "1", "0"}, {"雨", "38", "1"}});
    db.addRows(QStringLiteral("词林正韵"), {{"东", "1", "0"}, {"红", "1", "0"}, {"雨", "4", "1"}, {"冻", "1", "1"}});
    db.addRows(QStringLiteral("中华通韵"), {{"东", "15", "0"}, {"红", "15", "0"}, {"雨", "6", "1"}});
    struct Case {
        const char* book;
        const char* poem;
        const char* pattern;
        const char* tones;
        const char* rhymes;
        bool changed;
    };
    const Case cases[] = {
        {"中华新韵", "雨东\r\n雨红", "●△\r\n●△\r\n", "●○\r\n●○\r\n\r\n\r\n", "△----庚\r\n△----庚\r\n", false},
        {"平水韵", "雨东\r\n红雨", "●△\r\n○▲\r\n", "●○\r\n○●\r\n\r\n\r\n", "△----东\r\n▲----雨\r\n", true},
        {"词林正韵", "雨东\r\n雨冻", "●△\r\n●▲\r\n", "●○\r\n●●\r\n\r\n\r\n", "△----第一部\r\n▲----第一部\r\n", false},
        {"词林正韵", "东东\r\n东雨", "○△\r\n○▲\r\n", "○○\r\n○●\r\n\r\n\r\n", "△----第一部\r\n▲----第四部\r\n", true},
        {"中华通韵", "雨东\r\n雨红", "●△\r\n●△\r\n", "●○\r\n●○\r\n\r\n\r\n", "△----雍\r\n△----雍\r\n", false},
    };
    Judge judgeStore(db.store());
    for (const Case& c : cases) {
        ComposeBoxes b = boxes(QString::fromUtf8(c.poem), QString::fromUtf8(c.pattern));
        b.Command2 = QString::fromUtf8(c.book);
        JudgementDetail detail;
        const Judgement j = judgeStore.run(b, &detail);
        ASSERT_TRUE(j.showFrame4) << c.book;
        EXPECT_EQ(detail.book, rhymeBookFromName(b.Command2));
        EXPECT_EQ(j.boxes.Text6, QString::fromUtf8(c.tones)) << c.book;
        EXPECT_EQ(j.boxes.Text12, QString::fromUtf8(c.rhymes)) << c.book;
        EXPECT_EQ(j.boxes.Label4.contains(kRhymeChange), c.changed) << c.book;
    }
    ASSERT_NE(judgeStore.table(RhymeBook::Cilin), nullptr);
    EXPECT_EQ(judgeStore.table(RhymeBook::Cilin)->GroupNameOf(U'雨'), QStringLiteral("第四部"));
}

TEST(Judgement, TenThousandLinesAreJudged)
{
    Fixture f;
    QStringList poem, pattern;
    for (int i = 0; i < 10000; ++i) {
        poem << QStringLiteral("春眠不觉晓");
        pattern << QStringLiteral("○○●●▲");
    }
    const Judgement j = f.run(boxes(poem.join(QStringLiteral("\r\n")),
                                    pattern.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n"),
                                    QStringLiteral("t"), QStringLiteral("n")));
    EXPECT_TRUE(j.showFrame4);
    EXPECT_EQ(j.boxes.Text8.count(QStringLiteral("★★★★★\r\n")), 10000);
    EXPECT_EQ(j.boxes.Text12.count(QStringLiteral("▲----小\r\n")), 10000);
    EXPECT_FALSE(j.boxes.Label4.contains(QStringLiteral("错误")));
}

TEST(Judge, ReadsTheStoreAndSeesEveryEdit)
{
    TempStore db;
    db.addRows(QStringLiteral("中华新韵"), {{"春", "9", "0"}});
    db.addRows(QStringLiteral("平水韵"), {{"春", "12", "1"}});
    Judge judgeStore(db.store());
    ComposeBoxes b = boxes(QStringLiteral("春"));
    b.Command2 = QStringLiteral("中华新韵");
    EXPECT_EQ(judgeStore.run(b).boxes.Text6, QStringLiteral("○\r\n\r\n\r\n"));
    b.Command2 = QStringLiteral("平水韵");
    EXPECT_EQ(judgeStore.run(b).boxes.Text6, QStringLiteral("●\r\n\r\n\r\n"));

    // An edit through the same store.
    db.addRows(QStringLiteral("平水韵"), {{"春", "12", "2"}});
    EXPECT_EQ(judgeStore.run(b).boxes.Text6, QStringLiteral("※\r\n\r\n\r\n"));

    // An edit through another connection to the same file.
    {
        store::CharacterStore other(db.file(), QStringLiteral("test-key"));
        ASSERT_TRUE(other.connect());
        ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM 平水韵")));
    }
    EXPECT_EQ(judgeStore.run(b).boxes.Text6, QStringLiteral("空\r\n\r\n\r\n"));

    // A table that can no longer be read ends the judgement.
    ASSERT_TRUE(db.store().exec(QStringLiteral("DROP TABLE 平水韵")));
    EXPECT_FALSE(judgeStore.run(b).showFrame4);
}

}  // namespace
}  // namespace quillora::analysis
