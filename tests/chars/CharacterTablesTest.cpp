#include "chars/CharacterTables.h"
#include "store/CharacterStore.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

using quillora::analysis::RhymeBook;
using quillora::chars::CharacterTables;
using quillora::chars::EditOutcome;
using quillora::chars::kGridCells;
using quillora::chars::RecordFields;
using quillora::chars::RhymeRecord;
using quillora::chars::RhymeRecordList;
using quillora::store::CharacterStore;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

RhymeRecordList listOf(int n)
{
    RhymeRecordList list;
    for (int i = 0; i < n; ++i)
        list.append({QString::number(i), {}, {}, {}, QString::number(i + 1)});
    list.showFirstPage();
    return list;
}

QStringList page(const RhymeRecordList& list)
{
    QStringList cells;
    for (int k = 0; k < kGridCells; ++k)
        cells << list.cell(k);
    while (!cells.isEmpty() && cells.back().isEmpty())
        cells.pop_back();
    return cells;
}

TEST(RhymeRecordListTest, PagesThroughThreeHundredEntries)
{
    RhymeRecordList list = listOf(300);
    EXPECT_EQ(list.pageLabel(), QStringLiteral("第1页"));
    EXPECT_EQ(page(list).size(), kGridCells);

    // 上一页 on page 1 changes nothing.
    EXPECT_FALSE(list.previousPage());
    EXPECT_EQ(list.pageLabel(), QStringLiteral("第1页"));

    ASSERT_TRUE(list.nextPage());
    EXPECT_EQ(list.pageLabel(), QStringLiteral("第2页"));
    EXPECT_EQ(page(list), (QStringList {"294", "295", "296", "297", "298", "299"}));
    EXPECT_EQ(list.recordAt(5).id, QStringLiteral("300"));

    ASSERT_TRUE(list.nextPage());  // an empty third page
    EXPECT_EQ(list.pageLabel(), QStringLiteral("第3页"));
    EXPECT_TRUE(page(list).isEmpty());
    EXPECT_FALSE(list.nextPage());
    EXPECT_EQ(list.pageNumber(), 3);

    ASSERT_TRUE(list.previousPage());
    ASSERT_TRUE(list.previousPage());
    EXPECT_EQ(list.pageLabel(), QStringLiteral("第1页"));
    EXPECT_EQ(list.cell(0), QStringLiteral("0"));
}

TEST(RhymeRecordListTest, EmptyListHasOnePageAndDoesNotMove)
{
    RhymeRecordList list = listOf(0);
    EXPECT_FALSE(list.nextPage());
    EXPECT_EQ(list.pageLabel(), QStringLiteral("第1页"));
    EXPECT_EQ(list.recordAt(0), RhymeRecord {});
}

TEST(RhymeRecordListTest, EveryRowOfALargeBookCanBePagedTo)
{
    RhymeRecordList list = listOf(25000);
    EXPECT_EQ(list.count(), 25000);
    EXPECT_EQ(list.size(), 25000);
    // Page 86 starts at entry 24990: ten entries, then empty cells.
    for (int p = 1; p < 86; ++p)
        ASSERT_TRUE(list.nextPage());
    EXPECT_EQ(list.pageLabel(), QStringLiteral("第86页"));
    EXPECT_EQ(page(list).size(), 10);
    EXPECT_EQ(page(list).back(), QStringLiteral("24999"));
    EXPECT_TRUE(list.entry(25000).character.isEmpty());
    ASSERT_TRUE(list.nextPage());
    EXPECT_TRUE(page(list).isEmpty());
}

class CharacterTablesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = quillora::testsupport::storeIn(dir);
        ASSERT_TRUE(store->create()) << store->lastError().toStdString();
        CharacterStore::Transaction fixture(*store);
        // 中华新韵: 行 has two readings; id 3 is deleted, so ids and positions differ.
        addRows(QStringLiteral("中华新韵"), {{"东", "11", "0", "dong1"},
                                             {"行", "11", "0", "xing2"},
                                             {"gone", "1", "0", "x"},
                                             {"行", "10", "0", "HANG2"},
                                             {"长", "10", "0", "chang2 zhang3"},
                                             {"%", "1", "1", "percent"},
                                             {"花", "1", "0", "hua1"}});
        ASSERT_TRUE(store->exec(QStringLiteral("delete from 中华新韵 where id = 3")));
        addRows(QStringLiteral("平水韵"),
                {{"东", "1", "0", "dong1"}, {"佳", "10", "0", "jia1"}, {"合", "106", "1", "he2"}});
        addDictionary({{"东", "dōng", "东方\r\n英文：east"}, {"东东", "dōngdōng", "重出"}, {"花", "huā", "花朵"}});
        ASSERT_TRUE(fixture.commit());
    }

    void addRows(const QString& table, std::initializer_list<std::array<const char*, 4>> rows)
    {
        for (const auto& r : rows)
            ASSERT_TRUE(store->exec(
                QStringLiteral("insert into %1 (汉字, 韵调, 平仄, 拼音) values (?, ?, ?, ?)").arg(table),
                {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3])}));
    }

    void addDictionary(std::initializer_list<std::array<const char*, 3>> rows)
    {
        for (const auto& r : rows)
            ASSERT_TRUE(store->exec(QStringLiteral("insert into 字典 (汉字, 拼音, 内容) values (?, ?, ?)"),
                                    {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])}));
    }

    // The listed characters, in list order.
    static QStringList listed(const CharacterTables& t)
    {
        QStringList out;
        for (int i = 0; i < t.list().size(); ++i)
            out << t.list().entry(i).character;
        return out;
    }

    // A table as stored: "id 汉字 平仄 拼音 韵调" per row.
    QStringList stored(const QString& table)
    {
        EXPECT_TRUE(store->Open(QStringLiteral("select *from ") + table));
        QStringList out;
        for (int i = 0; i < store->RecordCount(); ++i, store->movenext())
            out << QStringList {store->text("id"), store->text("汉字"), store->text("平仄"), store->text("拼音"),
                                store->text("韵调")}
                       .join(' ');
        store->Close();
        return out;
    }

    QString dictionaryContent(int id)
    {
        store->Open(QStringLiteral("select *from 字典 where id=?"), id);
        const QString content = store->text(QStringLiteral("内容"));
        store->Close();
        return content;
    }

    QTemporaryDir dir;
    std::unique_ptr<CharacterStore> store;
};

TEST_F(CharacterTablesTest, OpensOnTheWholeNewBookInStoredOrder)
{
    CharacterTables t(*store);
    t.open();
    EXPECT_EQ(t.book(), RhymeBook::ZhonghuaXinyun);
    EXPECT_EQ(t.groupNames().size(), 14);
    EXPECT_EQ(listed(t), (QStringList {"东", "行", "行", "长", "%", "花"}));
    EXPECT_EQ(t.list().entry(2), (RhymeRecord {"行", "10", "0", "HANG2", "4"}));
    EXPECT_FALSE(store->isOpen());
}

TEST_F(CharacterTablesTest, SwitchingBooksListsTheOtherBookAndItsGroups)
{
    CharacterTables t(*store);
    t.open();
    t.switchBook(RhymeBook::Pingshuiyun);
    EXPECT_EQ(t.bookName(), QStringLiteral("平水韵"));
    EXPECT_EQ(t.groupNames().size(), 108);
    EXPECT_EQ(listed(t), (QStringList {"东", "佳", "合"}));
    t.switchBook(RhymeBook::ZhonghuaXinyun);
    EXPECT_EQ(t.bookName(), QStringLiteral("中华新韵"));
    EXPECT_EQ(t.list().count(), 6);
}

TEST_F(CharacterTablesTest, GroupChoiceReadsTheNameInTheActiveBook)
{
    CharacterTables t(*store);
    t.open();
    t.list().nextPage();
    t.selectGroup(QStringLiteral("唐"));  // 10 in 中华新韵
    EXPECT_EQ(listed(t), (QStringList {"行", "长"}));
    EXPECT_EQ(t.list().pageLabel(), QStringLiteral("第1页"));

    t.selectGroup(QStringLiteral("佳"));  // a 平水韵 name only
    EXPECT_EQ(t.list().count(), 0);

    t.switchBook(RhymeBook::Pingshuiyun);
    t.selectGroup(QStringLiteral("佳"));
    EXPECT_EQ(listed(t), (QStringList {"佳"}));
    t.selectGroup(QStringLiteral("合"));
    EXPECT_EQ(listed(t), (QStringList {"合"}));
    t.selectGroup(QStringLiteral("麻"));  // an empty group
    EXPECT_EQ(t.list().count(), 0);
}

TEST_F(CharacterTablesTest, CharacterSearchFindsEveryReadingAndTakesTextLiterally)
{
    CharacterTables t(*store);
    t.open();
    const struct {
        const char* typed;
        QStringList expected;
    } cases[] = {
        {"行", {"行", "行"}},  // once per reading
        {"  东 ", {"东"}},     // blanks trimmed
        {"", {"东", "行", "行", "长", "%", "花"}},
        {"%", {"%"}},  // a wildcard is a character like any other
        {"'", {}},     // a quote is only a quote
        {"龍", {}},
    };
    for (const auto& c : cases) {
        t.searchCharacter(QString::fromUtf8(c.typed));
        EXPECT_EQ(listed(t), c.expected) << c.typed;
        EXPECT_EQ(t.list().pageNumber(), 1);
    }
}

TEST_F(CharacterTablesTest, PinyinSearchIgnoresLetterCaseAndKeepsBlanks)
{
    CharacterTables t(*store);
    t.open();
    const struct {
        const char* typed;
        QStringList expected;
    } cases[] = {
        {"ch", {"长"}},
        {"h", {"行", "长", "花"}},  // HANG2 matches in either case
        {"ang2 z", {"长"}},         // the blank inside counts
        {" dong", {}},              // and so does a leading one
        {"", {"东", "行", "行", "长", "%", "花"}},
    };
    for (const auto& c : cases) {
        t.searchPinyin(QString::fromUtf8(c.typed));
        EXPECT_EQ(listed(t), c.expected) << c.typed;
    }
}

TEST_F(CharacterTablesTest, DictionaryGivesTheFirstEntryContainingTheText)
{
    CharacterTables t(*store);
    auto entry = t.dictionaryEntryContaining(QStringLiteral(" 东 "));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, QStringLiteral("1"));
    EXPECT_EQ(entry->text, QStringLiteral("东\r\ndōng\r\n东方\r\n英文：east"));

    entry = t.dictionaryEntryContaining(QString());  // an empty cell: the first entry
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, QStringLiteral("1"));
    entry = t.dictionaryEntryContaining(QStringLiteral("花"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, QStringLiteral("3"));
    EXPECT_FALSE(t.dictionaryEntryContaining(QStringLiteral("长")));

    // An entry added since the last look-up is found, and Latin headwords match in either case.
    addDictionary({{"长", "cháng", "长短"}, {"OK", "", "拉丁"}});
    entry = t.dictionaryEntryContaining(QStringLiteral("长"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text, QStringLiteral("长\r\ncháng\r\n长短"));
    entry = t.dictionaryEntryContaining(QStringLiteral("k"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, QStringLiteral("5"));
}

TEST(DictionaryContentTest, TakesTheTextAfterTheSecondLineBreak)
{
    const struct {
        const char* box;
        std::optional<QString> content;
    } cases[] = {
        {"东\r\ndōng\r\n东方\r\n英文", QStringLiteral("东方\r\n英文")},
        {"东\ndōng\n东方\n英文", QStringLiteral("东方\r\n英文")},  // as a text box hands it back
        {"东\r\ndōng\r\n", QStringLiteral("")},
        {"东\r\ndōng", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharacterTables::dictionaryContentOf(QString::fromUtf8(c.box)), c.content) << c.box;
}

TEST_F(CharacterTablesTest, ChangeStoresTheRecordAndTheDictionaryTextThenListsTheWholeBook)
{
    CharacterTables t(*store);
    t.open();
    t.searchCharacter(QStringLiteral("东"));
    const auto entry = t.dictionaryEntryContaining(QStringLiteral("东"));
    ASSERT_TRUE(entry);
    const QString box = QString(entry->text).replace(QStringLiteral("东方"), QStringLiteral("东方，日出处"));

    EXPECT_EQ(t.change(QStringLiteral("1"), {" 冬 ", " 0", "dong1 ", "11"}, entry->id, box), EditOutcome::Done);
    EXPECT_EQ(stored(QStringLiteral("中华新韵")).front(), QStringLiteral("1 冬 0 dong1 11"));
    EXPECT_EQ(t.list().count(), 6);
    EXPECT_EQ(t.list().cell(0), QStringLiteral("冬"));
    EXPECT_EQ(dictionaryContent(1), QStringLiteral("东方，日出处\r\n英文：east"));

    // A second press stores the same text again, whatever line breaks the box uses.
    QString lfBox = box;
    lfBox.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(t.change(QStringLiteral("1"), {"冬", "0", "dong1", "11"}, entry->id, lfBox), EditOutcome::Done);
    EXPECT_EQ(dictionaryContent(1), QStringLiteral("东方，日出处\r\n英文：east"));
}

TEST_F(CharacterTablesTest, ChangeNeverWritesADictionaryEntryFromAWrongBox)
{
    CharacterTables t(*store);
    t.open();
    const RecordFields fields {"东", "0", "dong1", "11"};
    EXPECT_EQ(t.change(QStringLiteral("1"), fields, QString(), QStringLiteral("a\r\nb\r\nc")), EditOutcome::Done);
    EXPECT_EQ(t.change(QStringLiteral("1"), fields, QStringLiteral("1"), QStringLiteral("only one\r\nbreak")),
              EditOutcome::Done);
    EXPECT_EQ(dictionaryContent(1), QStringLiteral("东方\r\n英文：east"));
}

TEST_F(CharacterTablesTest, EditsWithoutAnIdDoNothing)
{
    CharacterTables t(*store);
    t.open();
    t.searchCharacter(QStringLiteral("行"));
    const QStringList before = stored(QStringLiteral("中华新韵"));
    for (const char* id : {"", "abc", "-1", " 1"}) {
        EXPECT_EQ(t.change(QString::fromUtf8(id), {"x", "0", "x", "1"}, QStringLiteral("1"), QStringLiteral("a\nb\nc")),
                  EditOutcome::NoRecord)
            << id;
        EXPECT_EQ(t.remove(QString::fromUtf8(id)), EditOutcome::NoRecord) << id;
    }
    EXPECT_EQ(stored(QStringLiteral("中华新韵")), before);
    EXPECT_EQ(dictionaryContent(1), QStringLiteral("东方\r\n英文：east"));
    EXPECT_EQ(listed(t), (QStringList {"行", "行"}));  // the search stays
}

TEST_F(CharacterTablesTest, ChangingARowThatIsGoneFailsAndWritesNothing)
{
    CharacterTables t(*store);
    t.open();
    EXPECT_EQ(t.change(QStringLiteral("3"), {"x", "0", "x", "1"}, QStringLiteral("1"), QStringLiteral("a\nb\nc")),
              EditOutcome::Failed);
    EXPECT_FALSE(t.error().isEmpty());
    EXPECT_EQ(dictionaryContent(1), QStringLiteral("东方\r\n英文：east"));
    EXPECT_FALSE(store->isOpen());
}

TEST_F(CharacterTablesTest, AddAppendsTrimmedTextsAndDeleteRemovesAtOnce)
{
    CharacterTables t(*store);
    t.open();
    t.switchBook(RhymeBook::Pingshuiyun);
    t.selectGroup(QStringLiteral("合"));
    EXPECT_EQ(t.add({" 阁 ", "1", " ge2", "106 "}), EditOutcome::Done);
    EXPECT_EQ(stored(QStringLiteral("平水韵")).back(), QStringLiteral("4 阁 1 ge2 106"));
    EXPECT_EQ(listed(t), (QStringList {"东", "佳", "合", "阁"}));  // the whole book, page 1

    EXPECT_EQ(t.add({"", "", "", ""}), EditOutcome::Done);  // nothing is validated
    EXPECT_EQ(t.list().count(), 5);

    t.selectGroup(QStringLiteral("佳"));
    EXPECT_EQ(t.remove(QStringLiteral("2")), EditOutcome::Done);
    EXPECT_EQ(listed(t), (QStringList {"东", "合", "阁", ""}));
    // Deleting again finds the row gone: nothing left to do.
    EXPECT_EQ(t.remove(QStringLiteral("2")), EditOutcome::Done);
    EXPECT_EQ(stored(QStringLiteral("中华新韵")).size(), 6);  // the other book untouched
}

TEST_F(CharacterTablesTest, ARejectedStatementLeavesAnEmptyList)
{
    CharacterTables t(*store);
    t.open();
    ASSERT_TRUE(store->exec(QStringLiteral("drop table 中华新韵")));
    t.searchCharacter(QStringLiteral("东"));
    EXPECT_EQ(t.list().count(), 0);
    EXPECT_FALSE(t.error().isEmpty());
    EXPECT_EQ(t.add({"东", "0", "dong1", "11"}), EditOutcome::Failed);
    EXPECT_FALSE(store->isOpen());
}

}  // namespace
