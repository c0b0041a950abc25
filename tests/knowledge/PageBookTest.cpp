#include "knowledge/PageBook.h"
#include "store/CharacterStore.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

using quillora::knowledge::PageBook;
using quillora::store::Access;
using quillora::store::CharacterStore;
using Where = PageBook::Where;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

const QString kBlank = PageBook::blankTitle();

// A table whose ids have a gap (1, 2, 4, 5, 6), so that positions and ids differ.
class PageBookTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = quillora::testsupport::storeIn(dir);
        ASSERT_TRUE(store->create()) << store->lastError().toStdString();
    }

    void addPages(const QStringList& titles)
    {
        ASSERT_TRUE(store->Open(QStringLiteral("select *from 常识"), Access::Write));
        for (const QString& t : titles) {
            store->AddNew();
            store->setField(QStringLiteral("标题"), t);
            store->setField(QStringLiteral("内容"), t + QStringLiteral("的内容"));
            ASSERT_TRUE(store->Update());
        }
        store->Close();
    }

    void fivePagesWithAGap()
    {
        addPages({"一", "二", "gone", "三", "四", "五"});
        ASSERT_TRUE(store->exec(QStringLiteral("delete from 常识 where id = 3")));
    }

    // The table as it is stored: "id:title" per row, in the store's order.
    QStringList rows()
    {
        EXPECT_TRUE(store->Open(QStringLiteral("select *from 常识")));
        QStringList out;
        for (int i = 0; i < store->RecordCount(); ++i, store->movenext())
            out << store->field(QStringLiteral("id")).toString() + ':' + store->text(QStringLiteral("标题"));
        store->Close();
        return out;
    }

    static QStringList titles(const PageBook& book)
    {
        QStringList out;
        for (int p = 1; p <= book.pageCount(); ++p)
            out << book.title(p);
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<CharacterStore> store;
};

TEST_F(PageBookTest, LoadsPagesInStoreOrderWithIds)
{
    fivePagesWithAGap();
    PageBook book(*store);
    ASSERT_TRUE(book.load());
    EXPECT_EQ(book.pageCount(), 5);
    EXPECT_EQ(book.currentPage(), 1);
    EXPECT_EQ(book.id(3), "4");
    EXPECT_EQ(book.title(3), "三");
    EXPECT_EQ(book.text(3), "三的内容");
    for (int outside : {0, 6, -1})
        EXPECT_TRUE(book.id(outside).isEmpty() && book.title(outside).isEmpty() && book.text(outside).isEmpty());
}

TEST_F(PageBookTest, PagingStopsAtBothEnds)
{
    fivePagesWithAGap();
    PageBook book(*store);
    ASSERT_TRUE(book.load());
    book.previous();
    EXPECT_EQ(book.currentPage(), 1);
    for (int i = 0; i < 7; ++i)
        book.next();
    EXPECT_EQ(book.currentPage(), 5);
    book.previous();
    EXPECT_EQ(book.currentPage(), 4);
}

TEST_F(PageBookTest, EmptyBookPagesToZeroAndBack)
{
    PageBook book(*store);
    ASSERT_TRUE(book.load());
    EXPECT_EQ(book.pageCount(), 0);
    book.next();
    EXPECT_EQ(book.currentPage(), 0);
    book.previous();
    EXPECT_EQ(book.currentPage(), 1);
}

struct InsertCase {
    const char* name;
    int page;
    Where where;
    QStringList titles;
    int shown;
};

class PageBookInsertTest : public PageBookTest, public testing::WithParamInterface<InsertCase> { };

// Titles and texts move; every row keeps its id.
TEST_P(PageBookInsertTest, MovesTheBlankPageIntoPlaceOverFixedIds)
{
    const InsertCase& c = GetParam();
    fivePagesWithAGap();
    PageBook book(*store);
    ASSERT_TRUE(book.load());
    book.setCurrentPage(c.page);

    ASSERT_TRUE(book.insertBlank(c.where)) << book.error().toStdString();
    EXPECT_EQ(titles(book), c.titles);
    EXPECT_EQ(book.currentPage(), c.shown);
    EXPECT_EQ(book.title(c.shown), kBlank);
    EXPECT_EQ(book.text(c.shown), PageBook::blankText());

    QStringList expected;
    const QStringList ids {"1", "2", "4", "5", "6", "7"};
    for (int i = 0; i < ids.size(); ++i)
        expected << ids[i] + ':' + c.titles[i];
    EXPECT_EQ(rows(), expected);
    // Texts travel with their titles.
    for (int p = 1; p <= book.pageCount(); ++p) {
        if (book.title(p) != kBlank) {
            EXPECT_EQ(book.text(p), book.title(p) + "的内容");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageBookInsertTest,
    testing::Values(InsertCase {"AfterPage3Of5", 3, Where::After, {"一", "二", "三", kBlank, "四", "五"}, 4},
                    InsertCase {"BeforePage3Of5", 3, Where::Before, {"一", "二", kBlank, "三", "四", "五"}, 3},
                    InsertCase {"AfterLastPage", 5, Where::After, {"一", "二", "三", "四", "五", kBlank}, 6},
                    InsertCase {"BeforeLastPage", 5, Where::Before, {"一", "二", "三", "四", kBlank, "五"}, 5},
                    InsertCase {"BeforeFirstPage", 1, Where::Before, {kBlank, "一", "二", "三", "四", "五"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageBookTest, InsertIntoEmptyBook)
{
    PageBook after(*store);
    ASSERT_TRUE(after.load());
    ASSERT_TRUE(after.insertBlank(Where::After));
    EXPECT_EQ(titles(after), QStringList {kBlank});
    // The blank page is page 1; the book moves on to page 2, which is empty.
    EXPECT_EQ(after.currentPage(), 2);
    EXPECT_TRUE(after.id(2).isEmpty());

    PageBook before(*store);
    ASSERT_TRUE(before.load());
    ASSERT_TRUE(before.insertBlank(Where::Before));
    EXPECT_EQ(titles(before), QStringList({kBlank, kBlank}));
    EXPECT_EQ(before.currentPage(), 1);
}

// A failure half way through the rewrite leaves the table as it was: no blank
// row, no page moved.
TEST_F(PageBookTest, FailedInsertLeavesTheBookUntouched)
{
    fivePagesWithAGap();
    ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER jam BEFORE UPDATE ON 常识 WHEN OLD.id = 5 "
                                           "BEGIN SELECT RAISE(ABORT, 'disk jammed'); END")));
    const QStringList before = rows();
    PageBook book(*store);
    ASSERT_TRUE(book.load());
    book.setCurrentPage(2);

    EXPECT_FALSE(book.insertBlank(Where::After));
    EXPECT_TRUE(book.error().contains("disk jammed")) << book.error().toStdString();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(book.pageCount(), 5);
    EXPECT_EQ(book.currentPage(), 2);
    EXPECT_FALSE(store->isOpen());
}

TEST_F(PageBookTest, DeleteKeepsThePageNumberUnlessItWasTheLast)
{
    fivePagesWithAGap();
    PageBook book(*store);
    ASSERT_TRUE(book.load());

    book.setCurrentPage(2);
    ASSERT_TRUE(book.remove(book.id(2)));
    EXPECT_EQ(titles(book), QStringList({"一", "三", "四", "五"}));
    EXPECT_EQ(book.currentPage(), 2);

    book.setCurrentPage(4);
    ASSERT_TRUE(book.remove(book.id(4)));
    EXPECT_EQ(titles(book), QStringList({"一", "三", "四"}));
    EXPECT_EQ(book.currentPage(), 3);

    EXPECT_FALSE(book.remove(QString()));
    EXPECT_TRUE(book.error().isEmpty());
    EXPECT_EQ(book.pageCount(), 3);
}

TEST_F(PageBookTest, SaveStoresTextAsTyped)
{
    fivePagesWithAGap();
    PageBook book(*store);
    ASSERT_TRUE(book.load());
    ASSERT_TRUE(book.save(book.id(3), QStringLiteral("  新题 "), QStringLiteral(" 第一行\n第二行  ")));
    EXPECT_EQ(book.title(3), "  新题 ");
    EXPECT_EQ(book.text(3), " 第一行\n第二行  ");
    EXPECT_EQ(rows().at(2), "4:  新题 ");

    EXPECT_FALSE(book.save(QString(), QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_EQ(book.pageCount(), 5);
}

// A row that vanished behind the book's back is a failure, not a success.
TEST_F(PageBookTest, ChangesToAVanishedRowFail)
{
    fivePagesWithAGap();
    PageBook book(*store);
    ASSERT_TRUE(book.load());
    ASSERT_TRUE(store->exec(QStringLiteral("delete from 常识 where id = 4")));
    EXPECT_FALSE(book.save(QStringLiteral("4"), QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_FALSE(book.error().isEmpty());
    EXPECT_FALSE(book.remove(QStringLiteral("4")));
    EXPECT_FALSE(book.error().isEmpty());
}

}  // namespace
