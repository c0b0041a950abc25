// The pattern books and the poetry library as the program reads them from a
// database built out of the project's data/ tables.
#include "DatabaseBuilder.h"
#include "store/CharacterStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using quillora::store::CharacterStore;

namespace {

const QString kKey = QStringLiteral("pattern data test");
const QString kSymbols = QStringLiteral("○●⊙◎△▲");

// A stored text as the pattern browser cuts it: every "-" closes a line and
// anything after the last one is not shown.
QStringList dashLines(const QString& stored)
{
    QStringList lines = stored.split(QLatin1Char('-'));
    lines.removeLast();
    for (QString& l : lines)
        l = l.trimmed();
    return lines;
}

// The characters of an example line that stand against pattern symbols: its
// Chinese characters and □ for one the source lost, not its punctuation.
int verseLength(const QString& line)
{
    int n = 0;
    for (const QChar c : line)
        n += (c.unicode() >= 0x3400 && c.unicode() <= 0x9fff) || c == QChar(0x25a1);
    return n;
}

const QStringList kPatternBooks = {QStringLiteral("常用词谱"), QStringLiteral("白香词谱"), QStringLiteral("钦定词谱")};

struct PatternRow {
    QString title, pattern, example;
};

class PatternData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        // Only this area's tables: the test must not depend on the state of the others.
        const QDir data(QStringLiteral(QUILLORA_DATA_DIR));
        for (const char* table : {"常用词谱", "白香词谱", "钦定词谱", "诗词库", "作者"}) {
            const QString name = QString::fromUtf8(table) + QStringLiteral(".tsv");
            ASSERT_TRUE(QFile::copy(data.filePath(name), dir_->filePath(name))) << name.toStdString();
        }
        QString error;
        ASSERT_TRUE(
            quillora::tools::buildDatabase(dir_->path(), dir_->filePath(QStringLiteral("lyrkabm.dll")), kKey, &error))
            << error.toStdString();
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override
    {
        db_ = std::make_unique<CharacterStore>(dir_->filePath(QStringLiteral("lyrkabm.dll")), kKey);
        ASSERT_TRUE(db_->connect()) << db_->lastError().toStdString();
    }

    QVector<PatternRow> patterns(const QString& table)
    {
        QVector<PatternRow> rows;
        EXPECT_TRUE(db_->Open(QStringLiteral("select *from ") + table));
        const int n = db_->RecordCount();
        for (int i = 0; i < n; ++i) {
            rows.push_back({db_->text(QStringLiteral("篇名")), db_->text(QStringLiteral("格律")),
                            db_->text(QStringLiteral("正文"))});
            db_->movenext();
        }
        db_->Close();
        return rows;
    }

    static std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<CharacterStore> db_;
};

std::unique_ptr<QTemporaryDir> PatternData::dir_;

TEST_F(PatternData, EveryPatternUsesTheSixSymbolsHasARhymeAndLinesUpWithItsExample)
{
    for (const QString& table : kPatternBooks) {
        for (const PatternRow& row : patterns(table)) {
            SCOPED_TRACE((table + QLatin1Char(' ') + row.title).toStdString());
            ASSERT_FALSE(row.title.isEmpty());
            ASSERT_TRUE(row.pattern.endsWith(QLatin1Char('-')));
            for (const QChar c : row.pattern)
                ASSERT_TRUE(kSymbols.contains(c) || c == QLatin1Char('-')) << QString(c).toStdString();
            const QStringList lines = dashLines(row.pattern);
            bool rhymes = false;
            for (const QString& l : lines) {
                ASSERT_FALSE(l.isEmpty());
                rhymes = rhymes || l.endsWith(QStringLiteral("△")) || l.endsWith(QStringLiteral("▲"));
            }
            EXPECT_TRUE(rhymes);
            // The example column shows one line beside each pattern line, then the notes.
            const QStringList example = dashLines(row.example);
            ASSERT_GT(example.size(), lines.size());
            for (int i = 0; i < lines.size(); ++i)
                ASSERT_EQ(verseLength(example[i]), lines[i].size()) << example[i].toStdString();
        }
    }
}

TEST_F(PatternData, PatternBookBeginsWithTheRegulatedVerseAndHoldsTheCommonTunes)
{
    const QVector<PatternRow> rows = patterns(QStringLiteral("常用词谱"));
    ASSERT_GE(rows.size(), 200);
    EXPECT_EQ(rows[0].title, QStringLiteral("五绝平起首句入韵"));
    EXPECT_EQ(rows[0].pattern, QStringLiteral("○○●●△-⊙●●○△-⊙●○○●-○○●●△-"));
    EXPECT_EQ(rows[4].title, QStringLiteral("七绝平起首句入韵"));
    EXPECT_EQ(rows[4].pattern, QStringLiteral("◎○⊙●●○△-⊙●○○●●△-⊙●◎○○●●-◎○⊙●●○△-"));
    EXPECT_EQ(rows[15].title, QStringLiteral("七律仄起首句不入韵"));
    EXPECT_EQ(dashLines(rows[15].pattern).size(), 8);

    QStringList titles;
    for (const PatternRow& r : rows)
        titles << r.title;
    EXPECT_EQ(titles.removeDuplicates(), 0);
    for (const char* tune : {"菩萨蛮", "清平乐", "水调歌头", "念奴娇", "满江红", "沁园春", "蝶恋花", "如梦令"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(tune))) << tune;
}

TEST_F(PatternData, HuanXiShaIsSixLinesOfSevenRhymingOnAllButTheFourth)
{
    ASSERT_TRUE(db_->Open(QStringLiteral("select *from 常用词谱 where 篇名=?"), QStringLiteral("浣溪沙")));
    ASSERT_EQ(db_->RecordCount(), 1);
    const QStringList lines = dashLines(db_->text(QStringLiteral("格律")));
    const QStringList example = dashLines(db_->text(QStringLiteral("正文")));
    db_->Close();
    ASSERT_EQ(lines.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[i].size(), 7) << i;
        EXPECT_EQ(lines[i].endsWith(QStringLiteral("△")), i != 3) << i;
    }
    EXPECT_TRUE(example[0].startsWith(QStringLiteral("惆怅梦馀山月斜")));
}

TEST_F(PatternData, BaiXiangHoldsTheBooksHundredTunesInItsOrder)
{
    const QVector<PatternRow> rows = patterns(QStringLiteral("白香词谱"));
    ASSERT_EQ(rows.size(), 100);
    EXPECT_EQ(rows.first().title, QStringLiteral("菩萨蛮"));
    EXPECT_EQ(rows.last().title, QStringLiteral("翠楼吟"));
    // The book's ⊙ is ◎ over a level character of the example (平林), ⊙ over an oblique one (漠).
    EXPECT_EQ(rows.first().pattern, QStringLiteral("◎○⊙●○○▲-◎○⊙●○○▲-⊙●⊙○△-⊙○○●△-⊙○○●▲-⊙●◎○▲-◎●●○△-◎○⊙●△-"));
    const QStringList example = dashLines(rows.first().example);
    EXPECT_EQ(example.first(), QStringLiteral("平林漠漠烟如织，"));
    EXPECT_TRUE(example.contains(QStringLiteral("例词：李白《闺情》")));

    QStringList titles;
    for (const PatternRow& r : rows)
        titles << r.title;
    EXPECT_EQ(titles.removeDuplicates(), 0);
    // The transcription's name typos are set right.
    EXPECT_TRUE(titles.contains(QStringLiteral("青玉案")));
    EXPECT_TRUE(titles.contains(QStringLiteral("雨霖铃")));
    EXPECT_FALSE(titles.contains(QStringLiteral("清玉案")));
}

// Lines of the tunes whose transcription did not line up, as repaired: a
// symbol too many taken out, a lost character restored, a pause joined.
TEST_F(PatternData, BaiXiangRepairedLinesStandBesideTheirSymbols)
{
    struct Case {
        const char* tune;
        const char* example;
        const char* pattern;
    };
    const Case cases[] = {
        {"桂枝香", "彩舟云淡，", "●○○●"},          {"永遇乐", "润侵山阁，", "⊙○◎●"},
        {"祝英台近", "才簪又重数。", "◎○●○▲"},     {"一斛珠", "罗袖裛残殷色可，", "◎●⊙○○●▲"},
        {"南乡子", "斗帐春寒起未忺。", "⊙●○○●●△"}, {"相见欢", "寂寞梧桐、深院锁清秋。", "⊙●◎○○●●○△"},
    };
    QHash<QString, PatternRow> byTitle;
    for (const PatternRow& r : patterns(QStringLiteral("白香词谱")))
        byTitle.insert(r.title, r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tune);
        ASSERT_TRUE(byTitle.contains(QString::fromUtf8(c.tune)));
        const PatternRow& row = byTitle[QString::fromUtf8(c.tune)];
        const QStringList example = dashLines(row.example);
        const QStringList lines = dashLines(row.pattern);
        const int at = example.indexOf(QString::fromUtf8(c.example));
        ASSERT_GE(at, 0);
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at], QString::fromUtf8(c.pattern));
    }
}

TEST_F(PatternData, QinDingHoldsEveryFormOfEveryTuneNamedByItsPlace)
{
    const QVector<PatternRow> rows = patterns(QStringLiteral("钦定词谱"));
    EXPECT_EQ(rows.size(), 2294);
    QStringList tunes;
    for (const PatternRow& r : rows)
        tunes << r.title.section(QStringLiteral("·"), 0, 0);
    tunes.removeDuplicates();
    EXPECT_EQ(tunes.size(), 817);

    // The forms of a tune stand together, the first under the bare name.
    const auto at =
        std::find_if(rows.begin(), rows.end(), [](const PatternRow& r) { return r.title == QStringLiteral("浣溪沙"); });
    ASSERT_NE(at, rows.end());
    const QStringList next = {QStringLiteral("浣溪沙·格二"), QStringLiteral("浣溪沙·格三"),
                              QStringLiteral("浣溪沙·格四")};
    for (int i = 0; i < next.size(); ++i)
        EXPECT_EQ((at + 1 + i)->title, next[i]);
    const QStringList lines = dashLines(at->pattern);
    ASSERT_EQ(lines.size(), 6);
    for (const QString& l : lines)
        EXPECT_EQ(l.size(), 7);

    // Other names of a tune stay in its text, so that a search finds them.
    const auto nian = std::find_if(rows.begin(), rows.end(),
                                   [](const PatternRow& r) { return r.title == QStringLiteral("念奴娇·格二"); });
    ASSERT_NE(nian, rows.end());
    EXPECT_TRUE(dashLines(nian->example).contains(QStringLiteral("又名：酹江月、大江东去")));

    // An 又一体 is free where its first form is, on the lines they share:
    // 玉楼春·格四's second line is printed ○●○○○●▲, the first form's ⊙●⊙○○●▲.
    const auto yu = std::find_if(rows.begin(), rows.end(),
                                 [](const PatternRow& r) { return r.title == QStringLiteral("玉楼春·格四"); });
    ASSERT_NE(yu, rows.end());
    EXPECT_EQ(dashLines(yu->pattern).value(1), QStringLiteral("◎●◎○○●▲"));
}

TEST_F(PatternData, LibraryRowsAreCompleteAndCarryTheirInitials)
{
    ASSERT_TRUE(db_->Open(QStringLiteral("select *from 诗词库")));
    const int n = db_->RecordCount();
    EXPECT_GE(n, 4000);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        for (const char* column : {"标题", "作者", "正文", "拼音", "作者拼音"})
            ASSERT_FALSE(db_->text(QString::fromUtf8(column)).trimmed().isEmpty()) << column;
        ASSERT_FALSE(
            db_->text(QStringLiteral("正文")).contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n"))));
        db_->movenext();
    }
    db_->Close();

    // Every author once, with initials.
    ASSERT_TRUE(db_->Open(QStringLiteral("select *from 作者")));
    QStringList names;
    for (int i = db_->RecordCount(); i > 0; --i) {
        names << db_->text(QStringLiteral("姓名"));
        ASSERT_FALSE(db_->text(QStringLiteral("拼音")).trimmed().isEmpty()) << names.last().toStdString();
        db_->movenext();
    }
    db_->Close();
    EXPECT_GT(names.size(), 100);
    EXPECT_EQ(names.removeDuplicates(), 0);

    // 静夜思 is found by its initials; 李白 has many poems and one 作者 row.
    ASSERT_TRUE(db_->Open(QStringLiteral("SELECT * from 诗词库 where 作者=?"), QStringLiteral("李白")));
    EXPECT_GT(db_->RecordCount(), 10);
    db_->Close();
    ASSERT_TRUE(db_->Open(QStringLiteral("select *from 作者 where 姓名=?"), QStringLiteral("李白")));
    ASSERT_EQ(db_->RecordCount(), 1);
    EXPECT_EQ(db_->text(QStringLiteral("拼音")).trimmed(), QStringLiteral("LB"));
    db_->Close();
    ASSERT_TRUE(db_->Open(QStringLiteral("SELECT * from 诗词库 where 拼音 like ? escape '\\'"),
                          quillora::store::likeContains(QStringLiteral("JYS"))));
    EXPECT_GE(db_->RecordCount(), 1);
    db_->Close();
}

}  // namespace
