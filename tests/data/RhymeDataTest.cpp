// The four rhyme books and the dictionary as the program reads them from a
// database built out of the project's data/ tables.
#include "DatabaseBuilder.h"
#include "store/CharacterStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

using quillora::store::CharacterStore;

namespace {

struct Reading {
    QString group, tone, pinyin;
};
using Book = QMap<QString, QVector<Reading>>;  // character → its rows in table order

// Poems a writer is likely to check, in both scripts, and characters the
// rhyme-book files lack (filled from the 廣韻 or from modern readings).
const char* const kSimplified = "床前明月光疑是地上霜举头望明月低头思故乡"
                                "白日依山尽黄河入海流欲穷千里目更上一层楼"
                                "春眠不觉晓处处闻啼鸟夜来风雨声花落知多少"
                                "月落乌啼霜满天江枫渔火对愁眠姑苏城外寒山寺夜半钟声到客船"
                                "明月几时有把酒问青天不知天上宫阙今夕是何年"
                                "溪迹扫炉沉樽去庭凄胡郎底笛迎讲项";
const char* const kTraditional = "牀前明月光疑是地上霜舉頭望明月低頭思故鄉"
                                 "白日依山盡黃河入海流欲窮千里目更上一層樓"
                                 "春眠不覺曉處處聞啼鳥夜來風雨聲花落知多少"
                                 "月落烏啼霜滿天江楓漁火對愁眠姑蘇城外寒山寺夜半鐘聲到客船"
                                 "明月幾時有把酒問青天不知天上宮闕今夕是何年"
                                 "溪跡掃爐沉樽去庭淒胡郎底笛迎講項爲為後髮臺";

QStringList characters(const char* text)
{
    QStringList out;
    for (const QChar c : QString::fromUtf8(text))
        out << QString(c);
    return out;
}

class RhymeData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        const QDir data(QStringLiteral(QUILLORA_DATA_DIR));
        for (const char* table : {"平水韵", "中华新韵", "词林正韵", "中华通韵", "字典"}) {
            const QString name = QString::fromUtf8(table) + QStringLiteral(".tsv");
            ASSERT_TRUE(QFile::copy(data.filePath(name), dir_->filePath(name))) << name.toStdString();
        }
        QString error;
        ASSERT_TRUE(quillora::tools::buildDatabase(dir_->path(), dir_->filePath(QStringLiteral("lyrkabm.dll")),
                                                   quillora::store::databasePassword(), &error))
            << error.toStdString();
        CharacterStore db(dir_->filePath(QStringLiteral("lyrkabm.dll")), quillora::store::databasePassword());
        ASSERT_TRUE(db.connect()) << db.lastError().toStdString();
        pingshui_ = readBook(db, QStringLiteral("平水韵"));
        xinyun_ = readBook(db, QStringLiteral("中华新韵"));
        cilin_ = readBook(db, QStringLiteral("词林正韵"));
        tongyun_ = readBook(db, QStringLiteral("中华通韵"));
        ASSERT_TRUE(db.Open(QStringLiteral("select *from 字典")));
        for (int i = 0, n = db.RecordCount(); i < n; ++i, db.movenext())
            dictionary_.insert(db.text(QStringLiteral("汉字")), db.text(QStringLiteral("内容")));
        db.Close();
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static Book readBook(CharacterStore& db, const QString& table)
    {
        Book book;
        EXPECT_TRUE(db.Open(QStringLiteral("select *from ") + table)) << db.lastError().toStdString();
        for (int i = 0, n = db.RecordCount(); i < n; ++i, db.movenext())
            book[db.text(QStringLiteral("汉字"))].push_back(
                {db.text(QStringLiteral("韵调")), db.text(QStringLiteral("平仄")), db.text(QStringLiteral("拼音"))});
        db.Close();
        return book;
    }

    static QString groups(const Book& book, const QString& c)
    {
        QStringList out;
        for (const Reading& r : book.value(c))
            out << r.group + QLatin1Char('/') + r.tone;
        return out.join(QLatin1Char(' '));
    }

    static std::unique_ptr<QTemporaryDir> dir_;
    static Book pingshui_, xinyun_, cilin_, tongyun_;
    static QMap<QString, QString> dictionary_;
};

std::unique_ptr<QTemporaryDir> RhymeData::dir_;
Book RhymeData::pingshui_;
Book RhymeData::xinyun_;
Book RhymeData::cilin_;
Book RhymeData::tongyun_;
QMap<QString, QString> RhymeData::dictionary_;

TEST_F(RhymeData, EveryRowHasValidCodes)
{
    const QRegularExpression number(QStringLiteral("^[1-9][0-9]*$"));
    const QRegularExpression pinyin(QStringLiteral("^[a-z]+[1-5]( [a-z]+[1-5])*$"));
    for (const auto& [book, groupCount] :
         {std::pair {&pingshui_, 108}, std::pair {&xinyun_, 14}, std::pair {&cilin_, 19}, std::pair {&tongyun_, 16}}) {
        ASSERT_GT(book->size(), 8000);
        for (auto it = book->cbegin(); it != book->cend(); ++it) {
            EXPECT_EQ(it.key().size(), it.key().at(0).isHighSurrogate() ? 2 : 1) << it.key().toStdString();
            QSet<QString> tones;
            for (const Reading& r : it.value()) {
                const bool inRange = number.match(r.group).hasMatch() && r.group.toInt() <= groupCount;
                EXPECT_TRUE(inRange) << it.key().toStdString() << " group " << r.group.toStdString();
                EXPECT_TRUE(r.tone == u"0" || r.tone == u"1" || r.tone == u"2") << it.key().toStdString();
                EXPECT_TRUE(pinyin.match(r.pinyin).hasMatch()) << it.key().toStdString();
                tones.insert(r.tone);
            }
            // A look-up lets the last row decide, so all rows of a character carry one code.
            EXPECT_EQ(tones.size(), 1) << it.key().toStdString();
        }
    }
}

TEST_F(RhymeData, PingshuiToneCodeFollowsLevelAndObliqueGroups)
{
    for (auto it = pingshui_.cbegin(); it != pingshui_.cend(); ++it) {
        bool level = false, oblique = false;
        for (const Reading& r : it.value())
            (r.group.toInt() <= 31 ? level : oblique) = true;
        const QString expected = level && oblique ? QStringLiteral("2")
                                 : level          ? QStringLiteral("0")
                                                  : QStringLiteral("1");
        EXPECT_EQ(it.value().first().tone, expected) << it.key().toStdString();
    }
    EXPECT_FALSE(pingshui_.isEmpty());
}

TEST_F(RhymeData, KnownReadings)
{
    const struct {
        const Book* book;
        const char* character;
        const char* expected;
    } cases[] = {
        {&pingshui_, "东", "1/0"},
        {&xinyun_, "东", "11/0"},
        {&pingshui_, "看", "76/2 15/2"},
        {&pingshui_, "讲", "34/1"},
        {&pingshui_, "啼", "9/0"},
        {&pingshui_, "迹", "102/1"},
        {&pingshui_, "東", "1/0"},
        {&pingshui_, "後", "56/1 87/1"},
        {&pingshui_, "臺", "11/0"},
        {&xinyun_, "去", "12/1"},
        {&xinyun_, "庭", "11/0"},
        {&xinyun_, "诗", "13/0"},
        {&xinyun_, "幹", "8/1"},
        // Faults the audit found: 先 lacked its own group, the primary of 逢 was 江,
        // of 禅 寒, of 潺 先; 身 stood in 唐, 城 among the oblique of 庚, 兰 in 庚.
        {&pingshui_, "先", "78/2 17/2"},
        {&pingshui_, "逢", "3/0 1/0 2/0"},
        {&pingshui_, "禅", "78/2 15/2 17/2"},
        {&pingshui_, "潺", "17/0 16/0"},
        {&xinyun_, "身", "9/0"},
        {&xinyun_, "城", "11/0"},
        {&xinyun_, "兰", "8/0"},
        // 词林正韵: 部 1–19, 平 "0", 上去入 "1"; 佳 in both 部 the book divides 佳 into.
        {&cilin_, "东", "1/0"},
        {&cilin_, "語", "4/1"},
        {&cilin_, "语", "4/1"},
        {&cilin_, "月", "18/1"},
        {&cilin_, "佳", "3/0 5/0 10/0"},
        {&cilin_, "回", "3/2"},
        {&cilin_, "開", "5/0"},
        {&cilin_, "门", "6/0"},
        {&cilin_, "元", "7/0"},
        // 中华通韵: 16 部 by final.
        {&tongyun_, "东", "15/0"},
        {&tongyun_, "思", "7/0 4/0"},
        {&tongyun_, "儿", "16/0"},
        {&tongyun_, "歌", "3/0"},
        {&tongyun_, "去", "6/1"},
        {&tongyun_, "東", "15/0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groups(*c.book, QString::fromUtf8(c.character)), QString::fromUtf8(c.expected)) << c.character;
}

// A look-up takes a character's group from its last row: the primary reading
// must come last, whatever the group order, in both scripts.
TEST_F(RhymeData, PingshuiPrimaryReadingIsTheLastRow)
{
    const struct {
        const char* character;
        const char* rows;
    } cases[] = {
        {"回", "72/2 11/2"},            // 灰, not 队
        {"思", "64/2 4/2"},             // 支
        {"听", "43/2 86/2 13/2 25/2"},  // 青
        {"望", "84/2 23/2"},            // 阳, against the modern wàng
        {"看", "76/2 15/2"},            // 寒, against the modern kàn
        {"过", "82/2 21/2"},            // 歌
        {"醒", "55/2 86/2 25/2"},       // 青
        {"教", "80/2 19/2"},            // 肴
        {"长", "53/2 84/2 23/2"},       // 阳
        {"为", "64/2 4/2"},             // 支
        {"行", "84/2 85/2 23/2 24/2"},  // 庚 xíng
        {"还", "17/0 16/0"},            // 删 huán: two level groups
        {"说", "69/1 100/1"},           // 屑 shuō, not 霁
        {"度", "101/1 68/1"},           // 遇 dù, not 药
        {"聽", "86/2 25/2"},
        {"迴", "72/2 11/2"},
        {"為", "64/2 4/2"},
        {"長", "53/2 84/2 23/2"},
        {"東", "1/0"},  // one group: nothing to move
    };
    for (const auto& c : cases)
        EXPECT_EQ(groups(pingshui_, QString::fromUtf8(c.character)), QString::fromUtf8(c.rows)) << c.character;
}

TEST_F(RhymeData, PingshuiKeepsEveryRowOnce)
{
    QFile file(QDir(QStringLiteral(QUILLORA_DATA_DIR)).filePath(QStringLiteral("平水韵.tsv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QSet<QString> fileRows, bookRows;
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        ASSERT_GE(f.size(), 2) << line.toStdString();
        EXPECT_FALSE(fileRows.contains(f[0] + QLatin1Char('/') + f[1])) << "repeated " << line.toStdString();
        fileRows.insert(f[0] + QLatin1Char('/') + f[1]);
    }
    qsizetype count = 0;
    for (auto it = pingshui_.cbegin(); it != pingshui_.cend(); ++it)
        for (const Reading& r : it.value()) {
            bookRows.insert(it.key() + QLatin1Char('/') + r.group);
            ++count;
        }
    EXPECT_EQ(count, lines.size() - 1);
    EXPECT_EQ(bookRows, fileRows);
    // Each group keeps its characters: 队 still holds 回, 灰 still 回 and 杯.
    for (const char* row : {"回/72", "回/11", "杯/11", "听/86", "聽/25"})
        EXPECT_TRUE(bookRows.contains(QString::fromUtf8(row))) << row;
}

TEST_F(RhymeData, ClassicalPoemsAreFoundInEveryBookInBothScripts)
{
    for (const char* text : {kSimplified, kTraditional})
        for (const QString& c : characters(text)) {
            EXPECT_TRUE(pingshui_.contains(c)) << "平水韵 lacks " << c.toStdString();
            EXPECT_TRUE(xinyun_.contains(c)) << "中华新韵 lacks " << c.toStdString();
            EXPECT_TRUE(cilin_.contains(c)) << "词林正韵 lacks " << c.toStdString();
            EXPECT_TRUE(tongyun_.contains(c)) << "中华通韵 lacks " << c.toStdString();
            EXPECT_TRUE(dictionary_.contains(c)) << "字典 lacks " << c.toStdString();
        }
}

TEST_F(RhymeData, DictionaryCardNamesTheFourBooksAndTheGuangyun)
{
    const QStringList lines = dictionary_.value(QStringLiteral("东")).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("中华新韵：十一庚平"));
    EXPECT_EQ(lines[1], QStringLiteral("平水韵：上平一东平"));
    EXPECT_EQ(lines[2], QStringLiteral("词林正韵：第一部平"));
    EXPECT_EQ(lines[3], QStringLiteral("中华通韵：十五雍平"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("廣韻 東：德紅切，平聲東韻。")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("英文：east")));
    // The card names the groups in group order, whatever the row order.
    EXPECT_TRUE(dictionary_.value(QStringLiteral("回")).contains(QStringLiteral("平水韵：上平十灰平、去声十一队仄")));
    EXPECT_TRUE(
        dictionary_.value(QStringLiteral("佳")).contains(QStringLiteral("词林正韵：第三部平、第五部平、第十部平")));
    EXPECT_TRUE(dictionary_.value(QStringLiteral("月")).contains(QStringLiteral("词林正韵：第十八部入")));
}

}  // namespace
