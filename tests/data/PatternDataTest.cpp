// The pattern books and the poetry library as the program reads them from a
// database built out of the project's data/ tables.
#include "DatabaseBuilder.h"
#include "store/CharacterStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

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
        for (const char* table : {"常用词谱", "白香词谱", "诗词库", "作者"}) {
            const QString name = QString::fromUtf8(table) + QStringLiteral(".tsv");
            ASSERT_TRUE(QFile::copy(data.filePath(name), dir_->filePath(name))) << name.toStdString();
        }
        QString error;
        ASSERT_TRUE(quillora::tools::buildDatabase(dir_->path(), dir_->filePath(QStringLiteral("lyrkabm.dll")), kKey,
                                                   &error))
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
    for (const QString& table : {QStringLiteral("常用词谱"), QStringLiteral("白香词谱")}) {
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
            EXPECT_GT(dashLines(row.example).size(), lines.size());
        }
    }
}

TEST_F(PatternData, PatternBookBeginsWithTheRegulatedVerseAndHoldsTheCommonTunes)
{
    const QVector<PatternRow> rows = patterns(QStringLiteral("常用词谱"));
    ASSERT_GE(rows.size(), 200);
    ASSERT_LE(rows.size(), 1001);  // the browser lists no more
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

TEST_F(PatternData, LibraryRowsAreCompleteAndCarryTheirInitials)
{
    ASSERT_TRUE(db_->Open(QStringLiteral("select *from 诗词库")));
    const int n = db_->RecordCount();
    EXPECT_GE(n, 4000);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        for (const char* column : {"标题", "作者", "正文", "拼音", "作者拼音"})
            ASSERT_FALSE(db_->text(QString::fromUtf8(column)).trimmed().isEmpty()) << column;
        ASSERT_FALSE(db_->text(QStringLiteral("正文")).contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n"))));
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
