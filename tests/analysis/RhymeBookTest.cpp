#include "Fixture.h"

#include "analysis/RhymeBook.h"
#include "analysis/ToneTable.h"

#include <gtest/gtest.h>

#include <random>

namespace quillora::analysis {
namespace {

using testing::Rows;
using testing::TempStore;

TEST(RhymeGroupNames, ListsHaveTheirSizeAndNames)
{
    EXPECT_EQ(RhymeGroupNames(RhymeBook::ZhonghuaXinyun).size(), 14);
    EXPECT_EQ(RhymeGroupNames(RhymeBook::Pingshuiyun).size(), 108);
    EXPECT_EQ(RhymeGroupNames(RhymeBook::Tongyun).size(), 16);
    for (const auto book : {RhymeBook::ZhonghuaXinyun, RhymeBook::Pingshuiyun, RhymeBook::Tongyun}) {
        for (const QString& name : RhymeGroupNames(book))
            EXPECT_EQ(name.size(), 1);
    }
    const QStringList& cilin = RhymeGroupNames(RhymeBook::Cilin);
    ASSERT_EQ(cilin.size(), 19);
    EXPECT_EQ(cilin.front(), QStringLiteral("第一部"));
    EXPECT_EQ(cilin[9], QStringLiteral("第十部"));
    EXPECT_EQ(cilin.back(), QStringLiteral("第十九部"));
}

TEST(RhymeGroupNames, StoredNumberToName)
{
    struct Case {
        RhymeBook book;
        const char* number;
        const char* name;  // empty: names no group
    };
    const Case cases[] = {
        {RhymeBook::Pingshuiyun, "1", "东"},    {RhymeBook::Pingshuiyun, "10", "佳"},
        {RhymeBook::Pingshuiyun, "106", "合"},  {RhymeBook::Pingshuiyun, "108", "洽"},
        {RhymeBook::Pingshuiyun, "32", "董"},   {RhymeBook::Pingshuiyun, "109", ""},
        {RhymeBook::ZhonghuaXinyun, "1", "麻"}, {RhymeBook::ZhonghuaXinyun, "14", "姑"},
        {RhymeBook::ZhonghuaXinyun, "15", ""},  {RhymeBook::ZhonghuaXinyun, "0", ""},
        {RhymeBook::ZhonghuaXinyun, "01", ""},  {RhymeBook::ZhonghuaXinyun, " 1", ""},
        {RhymeBook::ZhonghuaXinyun, "1 ", ""},  {RhymeBook::ZhonghuaXinyun, "", ""},
        {RhymeBook::ZhonghuaXinyun, "-1", ""},  {RhymeBook::ZhonghuaXinyun, "1.0", ""},
        {RhymeBook::Cilin, "1", "第一部"},      {RhymeBook::Cilin, "19", "第十九部"},
        {RhymeBook::Cilin, "20", ""},           {RhymeBook::Tongyun, "15", "雍"},
        {RhymeBook::Tongyun, "16", "儿"},       {RhymeBook::Tongyun, "17", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(groupNameForNumber(c.book, QString::fromUtf8(c.number)), QString::fromUtf8(c.name))
            << rhymeBookName(c.book).toStdString() << " '" << c.number << "'";
}

TEST(RhymeGroupNames, NameToNumberReadsTheActiveBook)
{
    EXPECT_EQ(groupNumberOf(RhymeBook::ZhonghuaXinyun, QStringLiteral("微")), 5);
    EXPECT_EQ(groupNumberOf(RhymeBook::Pingshuiyun, QStringLiteral("微")), 6);
    EXPECT_EQ(groupNumberOf(RhymeBook::ZhonghuaXinyun, QStringLiteral("东")), 0);
}

TEST(RhymeBookName, OnlyTheExactNames)
{
    EXPECT_EQ(rhymeBookFromName(QStringLiteral("平水韵")), RhymeBook::Pingshuiyun);
    EXPECT_EQ(rhymeBookFromName(QStringLiteral("中华新韵")), RhymeBook::ZhonghuaXinyun);
    EXPECT_EQ(rhymeBookFromName(QStringLiteral("词林正韵")), RhymeBook::Cilin);
    EXPECT_EQ(rhymeBookFromName(QStringLiteral("中华通韵")), RhymeBook::Tongyun);
    EXPECT_FALSE(rhymeBookFromName(QStringLiteral(" 平水韵")));
    EXPECT_FALSE(rhymeBookFromName(QString()));
}

// Every look-up case runs on the indexed table and the scanning one.
TEST(ToneTable, LastRowWithAKnownValueDecides)
{
    const Rows rows = {
        {"甲", "1", "0"},
        {"甲", "2", "1"},  // later row wins: ●, 冬
        {"乙", "3", "1"},
        {"乙", "109", "7"},                  // unlisted code and number keep ●, 江
        {"丙", "0", "2"},                    // ※, no group
        {"丁", "4", ""},                     // group only
        {"", "1", "0"},                      // never matches, not even an empty argument
        {"戊己", "1", "0"},                  // two characters never equal one
        {"𠀀", "5", "0"},                    // outside the BMP: one character
        {"，", "6", "1"},                    // punctuation is a character like any other
        {QString(QChar(0xD800)), "7", "1"},  // an unpaired surrogate is a code point of its own
        {QString(QChar(0)), "8", "0"},
    };
    const ToneTable indexed(RhymeBook::Pingshuiyun, rows);
    const ScanningToneTable scanning(RhymeBook::Pingshuiyun, rows);
    struct Case {
        char32_t c;
        char32_t tone;
        const char* group;
    };
    const Case cases[] = {
        {U'甲', U'●', "冬"}, {U'乙', U'●', "江"}, {U'丙', U'※', "空"},  {U'丁', U'空', "支"}, {U'戊', U'空', "空"},
        {U'𠀀', U'○', "缁"}, {U'，', U'●', "微"}, {U'。', U'空', "空"}, {0xD800, U'●', "鱼"}, {0, U'○', "虞"},
    };
    for (const ToneLookup* table :
         {static_cast<const ToneLookup*>(&indexed), static_cast<const ToneLookup*>(&scanning)}) {
        for (const Case& c : cases) {
            EXPECT_EQ(table->ToneMarkOf(c.c), c.tone) << static_cast<unsigned>(c.c);
            EXPECT_EQ(table->GroupNameOf(c.c), QString::fromUtf8(c.group)) << static_cast<unsigned>(c.c);
        }
    }
}

// The rules weigh every reading: all rows with a known code, in load order.
TEST(ToneTable, KeepsEveryReadingInLoadOrder)
{
    const Rows rows = {
        {"逢", "3", "0"},   {"逢", "2", "0"},   // 江 then 冬: 冬 is primary
        {"看", "14", "2"},  {"看", "77", "2"},  // both tones in 寒 and 翰
        {"乙", "3", "7"},                       // unknown code: no reading
        {"丙", "200", "1"},                     // unknown group: a reading without one
    };
    const ToneTable table(RhymeBook::Pingshuiyun, rows);
    const auto list = [&](char32_t c) {
        std::vector<std::pair<Tone, int>> out;
        for (const Reading& r : table.readingsOf(c))
            out.emplace_back(r.tone, r.group);
        return out;
    };
    using P = std::vector<std::pair<Tone, int>>;
    EXPECT_EQ(list(U'逢'), (P {{Tone::Level, 3}, {Tone::Level, 2}}));
    EXPECT_EQ(list(U'看'), (P {{Tone::Both, 14}, {Tone::Both, 77}}));
    EXPECT_EQ(list(U'乙'), P {});
    EXPECT_EQ(list(U'丙'), (P {{Tone::Oblique, 0}}));
    EXPECT_EQ(list(U'丁'), P {});
    EXPECT_EQ(table.book(), RhymeBook::Pingshuiyun);
}

TEST(ToneTable, EmptyTableGivesEmptyEverywhere)
{
    const ToneTable table(RhymeBook::ZhonghuaXinyun, {});
    EXPECT_EQ(table.ToneMarkOf(U'春'), U'空');
    EXPECT_EQ(table.GroupNameOf(U'春'), QStringLiteral("空"));
}

// The index must give what the plain scan gives on tables full of repeated
// characters, unknown codes and numbers out of range.
TEST(ToneTable, IndexAgreesWithTheScanOnRandomTables)
{
    std::mt19937 random(20240611);
    const QString characters = QStringLiteral("春风花月夜江山水");
    const QStringList codes = {"0", "1", "2", "3", "", "00", "1 "};
    const QStringList groups = {"1", "5", "14", "15", "108", "0", "", "07"};
    for (int round = 0; round < 50; ++round) {
        const auto book = static_cast<RhymeBook>(round % 4);
        Rows rows;
        for (int i = 0; i < 40; ++i)
            rows.push_back({characters.at(random() % characters.size()), groups[random() % groups.size()],
                            codes[random() % codes.size()]});
        const ToneTable indexed(book, rows);
        const ScanningToneTable scanning(book, rows);
        for (const QChar c : characters) {
            EXPECT_EQ(indexed.ToneMarkOf(c.unicode()), scanning.ToneMarkOf(c.unicode()));
            EXPECT_EQ(indexed.GroupNameOf(c.unicode()), scanning.GroupNameOf(c.unicode()));
            const auto a = indexed.readingsOf(c.unicode());
            const auto b = scanning.readingsOf(c.unicode());
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].tone, b[i].tone);
                EXPECT_EQ(a[i].group, b[i].group);
            }
        }
    }
}

TEST(ToneTable, LoadsFromTheStoreInRowOrder)
{
    TempStore db;
    db.addRows(QStringLiteral("平水韵"), {{"东", "1", "0"}, {"东", "2", "1"}});
    // A number stored in numeric form reads as its digits.
    ASSERT_TRUE(db.store().exec(QStringLiteral("INSERT INTO 平水韵 (汉字, 韵调, 平仄) VALUES ('中', 7, 2)")));
    ToneTable table;
    ASSERT_TRUE(table.LoadToneTable(db.store(), RhymeBook::Pingshuiyun));
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(table.ToneMarkOf(U'东'), U'●');
    EXPECT_EQ(table.GroupNameOf(U'东'), QStringLiteral("冬"));
    EXPECT_EQ(table.ToneMarkOf(U'中'), U'※');
    EXPECT_EQ(table.GroupNameOf(U'中'), QStringLiteral("鱼"));
    EXPECT_FALSE(db.store().isOpen());

    ASSERT_TRUE(db.store().exec(QStringLiteral("DROP TABLE 中华新韵")));
    EXPECT_FALSE(table.LoadToneTable(db.store(), RhymeBook::ZhonghuaXinyun));
}

// The load reads the engine's values straight into the index; it must agree
// with the table built from the rows as the cursor reads them, whatever a
// database holds: numbers, NULLs, several characters, characters outside the
// BMP, and bytes that are no UTF-8 at all.
TEST(ToneTable, LoadFromTheStoreAgreesWithTheRowsTheCursorReads)
{
    TempStore db;
    db.addRows(QStringLiteral("平水韵"), {{"东", "1", "0"},
                                          {"东", "07", "1"},
                                          {"东", "5", "3"},
                                          {"𠀋", "108", "2"},
                                          {"𠀋", "109", "1"},
                                          {"", "3", "1"},
                                          {"东风", "3", "1"},
                                          {"a", "2", "0"},
                                          {"冬", " 2", "0 "},
                                          {"冬", "2", "１"},
                                          {"江", "", ""}});
    for (const char* sql : {"INSERT INTO 平水韵 (汉字, 韵调, 平仄) VALUES ('中', 7, 2)",
                            "INSERT INTO 平水韵 (汉字, 韵调, 平仄) VALUES ('中', 8.0, 1.0)",
                            "INSERT INTO 平水韵 (汉字, 韵调, 平仄) VALUES (NULL, 1, 1)",
                            "INSERT INTO 平水韵 (汉字, 韵调, 平仄) VALUES ('江', NULL, NULL)",
                            "INSERT INTO 平水韵 (汉字, 韵调, 平仄) VALUES (CAST(x'E6B1' AS TEXT), 4, 0)",
                            "INSERT INTO 平水韵 (汉字, 韵调, 平仄) VALUES (CAST(x'FF' AS TEXT), 4, 0)",
                            "INSERT INTO 平水韵 (汉字, 韵调, 平仄) VALUES (CAST(x'EDA080' AS TEXT), 6, 1)",
                            "INSERT INTO 平水韵 (汉字, 韵调, 平仄) VALUES (CAST(x'C0AF' AS TEXT), 9, 1)"})
        ASSERT_TRUE(db.store().exec(QString::fromUtf8(sql))) << sql;

    ToneTable loaded;
    ASSERT_TRUE(loaded.LoadToneTable(db.store(), RhymeBook::Pingshuiyun));
    Rows rows;
    ASSERT_TRUE(readToneRows(db.store(), RhymeBook::Pingshuiyun, rows));
    const ToneTable fromRows(RhymeBook::Pingshuiyun, rows);
    EXPECT_EQ(loaded.count(), fromRows.count());

    std::vector<char32_t> characters = {U'东', U'𠀋', U'中', U'冬', U'江', U'a', 0xFFFD, 0xD800, U'/', 0};
    for (const ToneRow& row : rows) {
        const QList<uint> ucs4 = row.character.toUcs4();
        characters.insert(characters.end(), ucs4.cbegin(), ucs4.cend());
    }
    for (const char32_t c : characters) {
        EXPECT_EQ(loaded.ToneMarkOf(c), fromRows.ToneMarkOf(c)) << std::hex << static_cast<quint32>(c);
        EXPECT_EQ(loaded.groupOf(c), fromRows.groupOf(c)) << std::hex << static_cast<quint32>(c);
        const auto a = loaded.readingsOf(c);
        const auto b = fromRows.readingsOf(c);
        ASSERT_EQ(a.size(), b.size()) << std::hex << static_cast<quint32>(c);
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].tone, b[i].tone);
            EXPECT_EQ(a[i].group, b[i].group);
        }
    }
    EXPECT_EQ(loaded.ToneMarkOf(U'𠀋'), U'●');
    EXPECT_EQ(loaded.GroupNameOf(U'𠀋'), QStringLiteral("洽"));
}

}  // namespace
}  // namespace quillora::analysis
