#include "Fixture.h"

#include "CheckTool.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quillora::tools::check {
namespace {

using analysis::testing::TempStore;

struct Outcome {
    int status;
    QString out;
    QString err;
};

// A database holding a few 平水韵 readings and two tunes.
class CheckTool : public ::testing::Test {
protected:
    CheckTool() : db_(store::databasePassword())
    {
        db_.addRows(QStringLiteral("平水韵"),
                    {{"春", "12", "0"}, {"风", "1", "0"}, {"东", "1", "0"}, {"冬", "2", "0"}, {"雨", "38", "1"}});
        db_.addRows(QStringLiteral("词林正韵"), {{"东", "1", "0"}, {"冻", "1", "1"}});
        db_.store().exec(QStringLiteral("INSERT INTO 常用词谱 (篇名, 格律, 正文) VALUES (?, ?, ?)"),
                         {QStringLiteral("小令"), QStringLiteral("○△-●○△-"), QStringLiteral("例-")});
        db_.store().exec(QStringLiteral("INSERT INTO 常用词谱 (篇名, 格律, 正文) VALUES (?, ?, ?)"),
                         {QStringLiteral("小令"), QStringLiteral("●●-"), QString()});
    }

    Outcome check(QStringList arguments, const QByteArray& input = {})
    {
        QBuffer in, out, err;
        in.setData(input);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        const int status = run(arguments, in, out, err, db_.file());
        return {status, QString::fromUtf8(out.data()), QString::fromUtf8(err.data())};
    }

    QString poemFile(const QString& name, const QByteArray& text)
    {
        QFile file(QDir(db_.folder()).filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return file.fileName();
    }

    TempStore db_;
};

QJsonObject parsed(const QString& line)
{
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

TEST_F(CheckTool, JsonResultWithTuneAndTitleFromTheFileName)
{
    // The file's final line break is not part of the poem.
    const QString file = poemFile(QStringLiteral("春风.txt"), "春东\n雨风\n");
    const Outcome o = check({"--book", "平水韵", "--tune", "小令", "--json", file});
    ASSERT_EQ(o.status, kOk) << o.err.toStdString();
    EXPECT_TRUE(o.out.endsWith(u'\n'));
    EXPECT_EQ(o.out.count(u'\n'), 1);
    const QJsonObject r = parsed(o.out);
    EXPECT_EQ(r.keys().size(), 8);
    EXPECT_EQ(r["tones"].toString(), QStringLiteral("○○\r\n●○\r\n\r\n\r\n"));
    // The first 小令 row decides; a title came from the file name, so the
    // pattern column is made.
    EXPECT_EQ(r["marks"].toString(), QStringLiteral("★★\r\n★★\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(r["feet"].toString(), QStringLiteral("△----东\r\n△----东\r\n"));
    EXPECT_EQ(r["mark_legend"].toString(), QStringLiteral("★：正确  ¤：错误  ※：平仄两读具体分析"));
    EXPECT_EQ(r["summary"].toString(), QStringLiteral(" *存在字数错误!"));  // 4 characters, 5 symbols
    EXPECT_EQ(r["panel"].toBool(), true);
}

TEST_F(CheckTool, BatchGoesOnPastBadLines)
{
    const QByteArray input = "{\"poem\":\"春东\\r\\n雨冬\",\"book\":\"平水韵\",\"tune\":\"小令\",\"title\":\"t\"}\n"
                             "not json\n"
                             "{\"poem\":\"春\",\"book\":\"平水韵\",\"tune\":\"无此\",\"title\":\"\"}\n"
                             "{\"poem\":\"春\",\"book\":\"洪武正韵\",\"tune\":\"\",\"title\":\"\"}\n"
                             "{\"book\":\"平水韵\"}\n"
                             "{\"poem\":\"春\",\"book\":\"平水韵\",\"tune\":\"\",\"title\":\"\"}\n";
    const Outcome o = check({"--batch"}, input);
    ASSERT_EQ(o.status, kSomeLinesFailed);
    const QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(parsed(lines[0])["feet"].toString(), QStringLiteral("△----东\r\n△----冬\r\n"));
    EXPECT_TRUE(parsed(lines[0])["summary"].toString().contains(QStringLiteral(" *存在换韵情况,请分析!")));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(parsed(lines[i]).contains(QStringLiteral("error"))) << lines[i].toStdString();
    EXPECT_TRUE(parsed(lines[3])["error"].toString().contains(QStringLiteral("洪武正韵")));
    // An empty tune means no pattern: the legend goes and the counts differ.
    EXPECT_EQ(parsed(lines[5])["mark_legend"].toString(), QString());
    EXPECT_EQ(parsed(lines[5])["summary"].toString(), QStringLiteral(" *存在字数错误! *存在行数错误!"));
}

// A 五绝 whose characters the store holds, and the 常用词谱 row of its form.
class CheckRules : public CheckTool {
protected:
    CheckRules()
    {
        db_.addRows(QStringLiteral("平水韵"), {{"月", "97", "1"},
                                               {"雪", "100", "1"},
                                               {"水", "35", "1"},
                                               {"马", "52", "1"},
                                               {"草", "50", "1"},
                                               {"木", "92", "1"},
                                               {"天", "17", "0"},
                                               {"山", "16", "0"},
                                               {"花", "22", "0"},
                                               {"中", "1", "0"}});
        db_.store().exec(QStringLiteral("INSERT INTO 常用词谱 (篇名, 格律, 正文) VALUES (?, ?, ?)"),
                         {QStringLiteral("五绝仄起首句不入韵"), QStringLiteral("⊙●○○●-○○●●△-◎○○●●-⊙●●○△-"),
                          QStringLiteral("白日依山尽，-黄河入海流。-")});
    }
    static constexpr const char* kPoem = "月雪天山水，\n春花马草风。\n天山春水月，\n雪木马花中。";
};

TEST_F(CheckRules, AutoTuneAndRulesInJson)
{
    Outcome o = check({"--book", "平水韵", "--tune", "auto", "--rules", "--title", "t", "--json"}, kPoem);
    ASSERT_EQ(o.status, kOk) << o.err.toStdString();
    QJsonObject r = parsed(o.out);
    EXPECT_EQ(r["tune"].toString(), QStringLiteral("五绝仄起首句不入韵"));
    // The found form is picked as the pattern browser would pick its row.
    EXPECT_EQ(r["marks"].toString(), QStringLiteral("★★★★★\r\n★★★★★\r\n★★★★★\r\n★★★★★\r\n\r\n\r\n\r\n"));
    const QJsonObject rules = r["rules"].toObject();
    EXPECT_EQ(rules.keys(), (QStringList {"book", "faults", "form", "licensed", "ok"}));
    EXPECT_EQ(rules["form"].toString(), QStringLiteral("五绝仄起首句不入韵"));
    EXPECT_EQ(rules["book"].toString(), QStringLiteral("常用词谱"));
    EXPECT_TRUE(rules["ok"].toBool());
    EXPECT_TRUE(rules["faults"].toArray().isEmpty());

    // Without --rules there is no verdict; without auto no found tune.
    o = check({"--book", "平水韵", "--tune", "auto", "--json"}, kPoem);
    r = parsed(o.out);
    EXPECT_FALSE(r.contains(QStringLiteral("rules")));
    EXPECT_EQ(r["tune"].toString(), QStringLiteral("五绝仄起首句不入韵"));
    o = check({"--book", "平水韵", "--rules", "--json"}, kPoem);
    r = parsed(o.out);
    EXPECT_FALSE(r.contains(QStringLiteral("tune")));
    EXPECT_TRUE(r["rules"].toObject()["ok"].toBool());
}

TEST_F(CheckRules, BatchLinesAskForRules)
{
    const QByteArray input = "{\"poem\":\"月雪天山水，月花马草风。天山春水月，雪木马花中。\",\"book\":\"平水韵\","
                             "\"tune\":\"auto\",\"rules\":true}\n"
                             "{\"poem\":\"月雪天山水\",\"book\":\"平水韵\",\"tune\":\"auto\"}\n"
                             "{\"poem\":\"月\",\"book\":\"平水韵\",\"rules\":\"yes\"}\n";
    const Outcome o = check({"--batch"}, input);
    const QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    const QJsonObject rules = parsed(lines[0])["rules"].toObject();
    EXPECT_FALSE(rules["ok"].toBool());
    const QJsonArray faults = rules["faults"].toArray();
    ASSERT_EQ(faults.size(), 1);
    const QJsonObject fault = faults[0].toObject();
    EXPECT_EQ(fault["line"].toInt(), 2);
    EXPECT_EQ(fault["pos"].toInt(), 1);
    EXPECT_EQ(fault["kind"].toString(), QStringLiteral("孤平"));
    EXPECT_FALSE(fault["text"].toString().isEmpty());
    // One line is no regulated shape: no form, no verdict unless asked.
    EXPECT_EQ(parsed(lines[1])["tune"].toString(), QString());
    EXPECT_FALSE(parsed(lines[1]).contains(QStringLiteral("rules")));
    EXPECT_TRUE(parsed(lines[2]).contains(QStringLiteral("error")));
}

TEST_F(CheckRules, ReportShowsTheVerdict)
{
    const Outcome o = check({"--book", "平水韵", "--tune", "auto", "--rules", "--title", "t"}, kPoem);
    ASSERT_EQ(o.status, kOk) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("词牌 五绝仄起首句不入韵")));
    EXPECT_TRUE(o.out.contains(QStringLiteral("  · 合律（五绝仄起首句不入韵）\n"))) << o.out.toStdString();
}

TEST_F(CheckTool, ExitStatusForBadArgumentsAndDatabases)
{
    const QString file = poemFile(QStringLiteral("p.txt"), "春");
    const QString notADatabase = poemFile(QStringLiteral("x.dll"), "plain text, not a database");
    struct Case {
        QStringList arguments;
        int status;
    };
    const Case cases[] = {
        {{"--bogus", file}, kBadArgument},
        {{"--book"}, kBadArgument},
        {{"--book", "洪武正韵", file}, kBadArgument},
        {{"--tune", "无此", file}, kBadArgument},
        {{file, file}, kBadArgument},
        {{QDir(db_.folder()).filePath("missing.txt")}, kBadArgument},
        {{"--db", QDir(db_.folder()).filePath("none.dll"), file}, kDatabaseFailed},
        {{"--db", notADatabase, file}, kDatabaseFailed},
        {{"--help"}, kOk},
    };
    for (const Case& c : cases) {
        const Outcome o = check(c.arguments);
        EXPECT_EQ(o.status, c.status) << c.arguments.join(' ').toStdString();
        if (c.status != kOk) {
            EXPECT_TRUE(o.err.startsWith(QStringLiteral("quillora-check: "))) << o.err.toStdString();
        }
    }
}

TEST_F(CheckTool, BatchStatusSaysWhetherEveryLineWasJudged)
{
    const QByteArray good = "{\"poem\":\"春东\",\"book\":\"平水韵\"}\n";
    // Faults in a poem are no failure.
    EXPECT_EQ(check({"--batch"}, good + "{\"poem\":\"春\",\"book\":\"平水韵\",\"tune\":\"小令\"}\n").status, kOk);
    EXPECT_EQ(check({"--batch"}, good + "not json\n").status, kSomeLinesFailed);
    // A database without the book's table: every answer is written, and the
    // status says the database failed.
    db_.store().exec(QStringLiteral("DROP TABLE 平水韵"));
    const Outcome o = check({"--batch"}, good + good);
    EXPECT_EQ(o.status, kDatabaseFailed);
    EXPECT_EQ(o.out.count(QStringLiteral("{\"error\":")), 2) << o.out.toStdString();
}

TEST_F(CheckTool, NothingToJudgeIsABadArgument)
{
    for (const QByteArray& input : {QByteArray(), QByteArray("\n \r\n"), QByteArray("\xEF\xBB\xBF")}) {
        for (const QStringList& arguments : {QStringList {}, QStringList {"--json"}, QStringList {"--batch"}}) {
            const Outcome o = check(arguments, input);
            EXPECT_EQ(o.status, kBadArgument) << arguments.join(' ').toStdString();
            EXPECT_TRUE(o.err.contains(QStringLiteral("没有可判断的诗句"))) << o.err.toStdString();
            EXPECT_TRUE(o.out.isEmpty());
        }
    }
    const Outcome blankPoem = check({"--batch"}, "{\"poem\":\" \"}\n{\"poem\":\"春\"}\n");
    EXPECT_EQ(blankPoem.status, kSomeLinesFailed);
    EXPECT_TRUE(blankPoem.out.startsWith(QStringLiteral("{\"error\":\"没有可判断的诗句\"}\n")));
}

TEST_F(CheckTool, DatabaseErrorsNameTheirReason)
{
    const QString file = poemFile(QStringLiteral("p.txt"), "春");
    const QString empty = poemFile(QStringLiteral("empty.dll"), "");
    const QString fifo = QDir(db_.folder()).filePath(QStringLiteral("fifo.dll"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::pair<QString, QString> cases[] = {
        {db_.folder(), "not a file"},
        {fifo, "not a file"},
        {empty, "not a database"},
        {poemFile(QStringLiteral("x.dll"), "plain text"), "QUILLORA_DB_KEY"},
    };
    for (const auto& [db, reason] : cases) {
        const Outcome o = check({"--db", db, file});
        EXPECT_EQ(o.status, kDatabaseFailed) << db.toStdString();
        EXPECT_TRUE(o.err.contains(reason)) << o.err.toStdString();
    }
}

TEST_F(CheckTool, OddTextIsReadAsText)
{
    const QByteArray lf = "春东\n雨风";
    const QByteArray utf16 =
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"春东\r\n雨风\r\n"), 16);
    const QByteArray utf16be = QByteArray("\xFE\xFF") + QByteArray::fromHex("66254e1c000a96e898ce");
    const QString expected = check({"--book", "平水韵", "--json"}, lf).out;
    ASSERT_TRUE(expected.contains(QStringLiteral("○○\\r\\n●○"))) << expected.toStdString();
    for (const QByteArray& input : {QByteArray("春东\r雨风\r"), utf16, utf16be})
        EXPECT_EQ(check({"--book", "平水韵", "--json"}, input).out, expected) << input.toHex().toStdString();
}

TEST_F(CheckTool, ControlCharactersNeverReachTheTerminal)
{
    const QByteArray poem = "春\x1b]0;owned\x07东\n\x1b[2J雨";
    const Outcome o = check({"--book", "平水韵", "--title", "\x1b[31mt"}, poem);
    ASSERT_EQ(o.status, kOk) << o.err.toStdString();
    EXPECT_FALSE(o.out.contains(QChar(0x1b)));
    EXPECT_FALSE(o.out.contains(QChar(0x07)));
    EXPECT_TRUE(o.out.contains(QStringLiteral("春\\x1b]0;owned\\x07东")));
    EXPECT_TRUE(o.out.contains(QStringLiteral("《\\x1b[31mt》")));
}

TEST_F(CheckTool, AReportGrowsWithItsInputNotWithItsSquare)
{
    // One very long line among many short ones.
    QByteArray poem = QString(20000, QChar(0x6625)).toUtf8();
    for (int i = 0; i < 2000; ++i)
        poem += "\n春东";
    const Outcome o = check({"--book", "平水韵"}, poem);
    ASSERT_EQ(o.status, kOk) << o.err.toStdString();
    EXPECT_LT(o.out.size(), 10 * poem.size()) << o.out.size();

    const Outcome tooLong = check({"--book", "平水韵"}, QByteArray(kMaxPoemBytes + 1, 'a'));
    EXPECT_EQ(tooLong.status, kBadArgument);
    EXPECT_TRUE(tooLong.err.contains(QStringLiteral("256 KB"))) << tooLong.err.toStdString();
    EXPECT_TRUE(tooLong.out.isEmpty());
}

TEST_F(CheckTool, ReportLinesUpItsColumns)
{
    const Outcome o = check({"--book", "平水韵", "--tune", "小令", "--title", "春风"}, "春东，\n雨冬。");
    ASSERT_EQ(o.status, kOk) << o.err.toStdString();
    const QStringList lines = o.out.split(u'\n');
    // Heading, blank, column heads, two rows.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("《春风》 · 平水韵 · 词牌 小令"));
    const QString& head = lines[2];
    const QString& row1 = lines[3];
    const QString& row2 = lines[4];
    EXPECT_TRUE(row1.contains(QStringLiteral("春东，")));
    EXPECT_TRUE(row2.endsWith(QStringLiteral("△ 冬 换韵")));
    // Every cell starts where its column head starts.
    const auto column = [](const QString& line, const QString& text) {
        return displayWidth(line.left(line.indexOf(text)));
    };
    const std::tuple<const QString*, const char*, const char*> cells[] = {
        {&row1, "春东，", "诗句"}, {&row1, "○○", "平仄"}, {&row1, "○△", "格律"},  {&row1, "★★", "判断"},
        {&row1, "△ 东", "韵脚"},   {&row2, "●○", "平仄"}, {&row2, "●○△", "格律"}, {&row2, "△ 冬", "韵脚"},
    };
    for (const auto& [row, cell, head_] : cells)
        EXPECT_EQ(column(*row, QString::fromUtf8(cell)), column(head, QString::fromUtf8(head_))) << cell;
    EXPECT_TRUE(o.out.contains(QStringLiteral("\n  · 存在换韵情况,请分析!\n")));
}

TEST_F(CheckTool, TakesEachOfTheFourBooks)
{
    for (const char* book : {"中华新韵", "平水韵", "词林正韵", "中华通韵"}) {
        const Outcome o = check({"--book", book, "--json"}, "春");
        EXPECT_EQ(o.status, kOk) << book << o.err.toStdString();
    }
    const QString four = QStringLiteral("中华新韵, 平水韵, 词林正韵 or 中华通韵");
    EXPECT_TRUE(check({"--book", "洪武正韵"}, "春").err.contains(four));
    EXPECT_TRUE(check({"--help"}).out.contains(four));

    // Group names of several characters line up like any other.
    const Outcome o = check({"--book", "词林正韵", "--tune", "小令", "--title", "t"}, "春东\n冻东");
    ASSERT_EQ(o.status, kOk) << o.err.toStdString();
    const QStringList lines = o.out.split(u'\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("△ 第一部"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("△ 第一部"))) << lines[4].toStdString();
}

}  // namespace
}  // namespace quillora::tools::check
