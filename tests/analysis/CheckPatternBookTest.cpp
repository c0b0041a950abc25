#include "Fixture.h"

#include "CheckTool.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace quillora::tools::check {
namespace {

// One tune, 小令, in two books with different patterns.
class CheckPatternBook : public ::testing::Test {
protected:
    CheckPatternBook() : db_(store::databasePassword())
    {
        db_.addRows(QStringLiteral("平水韵"), {{"春", "12", "0"}, {"雨", "38", "1"}});
        for (const auto& [book, pattern] : {std::pair {"常用词谱", "○-"}, std::pair {"白香词谱", "●-"}})
            db_.store().exec(
                QStringLiteral("INSERT INTO %1 (篇名, 格律, 正文) VALUES (?, ?, ?)").arg(QString::fromUtf8(book)),
                {QStringLiteral("小令"), QString::fromUtf8(pattern), QString()});
    }

    int check(const QStringList& arguments, const QByteArray& input, QString* out, QString* err = nullptr)
    {
        QBuffer in, o, e;
        in.setData(input);
        in.open(QIODevice::ReadOnly);
        o.open(QIODevice::WriteOnly);
        e.open(QIODevice::WriteOnly);
        const int status = run(arguments, in, o, e, db_.file());
        *out = QString::fromUtf8(o.data());
        if (err)
            *err = QString::fromUtf8(e.data());
        return status;
    }

    analysis::testing::TempStore db_;
};

// The pattern marks of the first line.
QString marks(const QString& jsonLine)
{
    return QJsonDocument::fromJson(jsonLine.toUtf8())
        .object()[QStringLiteral("marks")]
        .toString()
        .section(QStringLiteral("\r\n"), 0, 0);
}

TEST_F(CheckPatternBook, TheTuneIsTakenFromTheNamedBook)
{
    const QStringList common {"--book", "平水韵", "--tune", "小令", "--title", "t", "--json"};
    QString out;
    ASSERT_EQ(check(common, "春", &out), kOk);
    EXPECT_EQ(marks(out), QStringLiteral("★"));
    ASSERT_EQ(check(common + QStringList {"--pattern-book", "白香词谱"}, "春", &out), kOk);
    EXPECT_EQ(marks(out), QStringLiteral("¤"));

    QString err;
    EXPECT_EQ(check(common + QStringList {"--pattern-book", "钦定词谱"}, "春", &out, &err), kBadArgument);
    EXPECT_TRUE(err.contains(QStringLiteral("no 钦定词谱 row"))) << err.toStdString();
    for (const char* table : {"作品", "常用词谱 where 1=1", ""}) {
        EXPECT_EQ(check(common + QStringList {"--pattern-book", QString::fromUtf8(table)}, "春", &out, &err),
                  kBadArgument)
            << table;
        EXPECT_TRUE(err.contains(QStringLiteral("unknown pattern book"))) << err.toStdString();
    }
}

TEST_F(CheckPatternBook, BatchLinesNameTheirBook)
{
    const QByteArray input = "{\"poem\":\"春\",\"tune\":\"小令\"}\n"
                             "{\"poem\":\"春\",\"tune\":\"小令\",\"pattern_book\":\"常用词谱\"}\n"
                             "{\"poem\":\"春\",\"tune\":\"小令\",\"pattern_book\":\"作品\"}\n"
                             "{\"poem\":\"春\",\"tune\":\"小令\",\"pattern_book\":7}\n";
    QString out;
    ASSERT_EQ(check({"--batch", "--book", "平水韵", "--title", "t", "--pattern-book", "白香词谱"}, input, &out),
              kSomeLinesFailed);
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(marks(lines[0]), QStringLiteral("¤"));  // the option's book
    EXPECT_EQ(marks(lines[1]), QStringLiteral("★"));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("unknown pattern book"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("pattern_book"))) << lines[3].toStdString();
}

}  // namespace
}  // namespace quillora::tools::check
