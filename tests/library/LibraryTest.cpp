#include "library/Library.h"

#include "LibraryFixture.h"

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using quillora::library::Boxes;
using quillora::library::kMark;
using quillora::library::Library;
using quillora::library::PoemIndex;

namespace {

class LibraryTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.create()) << db.store->lastError().toStdString(); }

    QStringList workTitles(const Library& library) const
    {
        QStringList titles;
        for (int i = 0; i < library.workCount(); ++i)
            titles << library.workEntry(i).title;
        return titles;
    }
    QStringList authorNames(const Library& library) const
    {
        QStringList names;
        for (int i = 0; i < library.authorCount(); ++i)
            names << library.authorEntry(i);
        return names;
    }

    LibraryFixture db;
};

TEST_F(LibraryTest, SearchMatchesInitialsAnywhereIgnoringLetterCaseAndTakesTheTextLiterally)
{
    ASSERT_TRUE(db.addPoem(QStringLiteral("静夜思"), QStringLiteral("李白")));  // JYS
    ASSERT_TRUE(db.addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));  // CX
    ASSERT_TRUE(db.addPoem(QStringLiteral("夜思"), QStringLiteral("李白")));    // YS
    ASSERT_TRUE(db.store->exec(QStringLiteral("insert into 诗词库 (标题, 作者) values ('无拼音', '佚名')")));
    ASSERT_TRUE(
        db.addPoem(QStringLiteral("百分"), QStringLiteral("佚名"), QStringLiteral("文"), QStringLiteral("A%B")));
    ASSERT_TRUE(db.addAuthor(QStringLiteral("李白")));
    ASSERT_TRUE(db.addAuthor(QStringLiteral("孟浩然")));
    ASSERT_TRUE(db.addAuthor(QStringLiteral("刘邦")));  // LB as well

    Library library(*db.store);
    library.reload();

    const struct {
        const char* typed;
        QStringList works;
    } cases[] = {
        {"ys", {QStringLiteral("静夜思"), QStringLiteral("夜思")}},
        {"  yS ", {QStringLiteral("静夜思"), QStringLiteral("夜思")}},  // blanks trimmed
        {"cx", {QStringLiteral("春晓")}},
        {"", {QStringLiteral("静夜思"), QStringLiteral("春晓"), QStringLiteral("夜思"), QStringLiteral("百分")}},
        {"a_b", {}},                        // no wildcards
        {"a%b", {QStringLiteral("百分")}},  // found as typed
        {"q", {}},
    };
    for (const auto& c : cases) {
        library.search(QString::fromUtf8(c.typed), false, true);
        EXPECT_EQ(workTitles(library), c.works) << c.typed;
        EXPECT_EQ(library.authorCount(), 3) << "the authors list stays as it was";
    }

    library.search(QStringLiteral("lb"), true, false);
    EXPECT_EQ(authorNames(library), (QStringList {QStringLiteral("李白"), QStringLiteral("刘邦")}));
    EXPECT_EQ(library.workCount(), 0) << "the works list keeps the last search";

    library.search(QStringLiteral("mhr"), true, true);
    EXPECT_EQ(authorNames(library), QStringList {QStringLiteral("孟浩然")});
    EXPECT_EQ(library.workCount(), 0);

    library.search(QStringLiteral("jys"), false, false);
    EXPECT_EQ(authorNames(library), QStringList {QStringLiteral("孟浩然")});
}

TEST_F(LibraryTest, ListsHoldTheFirst10001RowsAndCountThemAll)
{
    {
        quillora::store::CharacterStore::Transaction t(*db.store);
        for (int i = 0; i < 10005; ++i)
            ASSERT_TRUE(db.addPoem(QStringLiteral("诗%1").arg(i), QStringLiteral("佚名")));
        ASSERT_TRUE(t.commit());
    }
    Library library(*db.store);
    library.reload();
    EXPECT_EQ(library.workCount(), 10005);
    EXPECT_EQ(library.workEntry(10000).title, QStringLiteral("诗10000"));
    EXPECT_EQ(library.workEntry(10001).id, 0);

    while (library.workOffset() < 10000)
        library.worksForward();
    EXPECT_EQ(library.workOffset(), 10013);
    EXPECT_EQ(library.workCaption(0), QString()) << "past the held rows the page is empty";
}

TEST_F(LibraryTest, SelectingAuthorListsHisWorksOnlyAndKeepsTheChosenWork)
{
    ASSERT_TRUE(db.addPoem(QStringLiteral("静夜思"), QStringLiteral("李白")));
    ASSERT_TRUE(db.addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    ASSERT_TRUE(db.addPoem(QStringLiteral("别诗"), QStringLiteral("李白白")));
    ASSERT_TRUE(db.addPoem(QStringLiteral("短"), QStringLiteral("李白"), QStringLiteral("短")));
    ASSERT_TRUE(db.addAuthor(QStringLiteral("孟浩然")));
    ASSERT_TRUE(db.addAuthor(QStringLiteral(" 李白 ")));  // a stored name with blanks still finds his poems

    Library library(*db.store);
    library.reload();
    library.selectWork(1);
    const qint64 chosen = library.selectedWorkId();
    ASSERT_NE(chosen, 0);

    library.selectAuthor(1);
    EXPECT_EQ(workTitles(library), (QStringList {QStringLiteral("静夜思"), QStringLiteral("短")}));
    EXPECT_EQ(library.authorCaption(1), kMark + QStringLiteral(" 李白 "));
    EXPECT_EQ(library.boxes().author, QStringLiteral(" 李白 "));
    EXPECT_TRUE(library.boxes().title.isEmpty());
    EXPECT_TRUE(library.boxes().poem.isEmpty());
    EXPECT_EQ(library.selectedWorkId(), chosen) << "the chosen work stays chosen for the edits";

    library.selectWork(1);
    EXPECT_EQ(library.workCaption(1), kMark + QStringLiteral("短"));
    EXPECT_EQ(library.workEntry(1).title, QStringLiteral("短")) << "the entry itself carries no mark";
    EXPECT_FALSE(library.boxes().poemVisible);
    library.selectWork(0);
    EXPECT_TRUE(library.boxes().poemVisible);
    EXPECT_EQ(library.boxes().poem, QStringLiteral("床前明月光"));
    EXPECT_EQ(library.workCaption(1), QStringLiteral("短"));

    // A click on an empty row clears the choice.
    library.selectWork(5);
    EXPECT_EQ(library.selectedWorkId(), 0);
    EXPECT_EQ(library.workCaption(5), kMark);
}

TEST_F(LibraryTest, AddStoresInitialsWithABlankAndOneAuthorRowPerName)
{
    Library library(*db.store);
    library.reload();
    library.boxes() = {QStringLiteral("登鹳雀楼"), QStringLiteral("  王之涣 "), QStringLiteral("白日依山尽"), true};
    ASSERT_TRUE(library.readyToAdd());
    EXPECT_EQ(library.boxes().author, QStringLiteral("王之涣"));
    ASSERT_TRUE(library.addWork()) << library.error().toStdString();

    library.boxes().title = QStringLiteral("凉州词");
    ASSERT_TRUE(library.readyToAdd());
    ASSERT_TRUE(library.addWork());

    const QString byTitle = QStringLiteral("select *from 诗词库 where 标题 =?");
    EXPECT_EQ(db.value(byTitle, QStringLiteral("登鹳雀楼"), QStringLiteral("拼音")), QStringLiteral("DGQL "));
    EXPECT_EQ(db.value(byTitle, QStringLiteral("登鹳雀楼"), QStringLiteral("作者")), QStringLiteral("王之涣"));
    EXPECT_EQ(db.value(byTitle, QStringLiteral("登鹳雀楼"), QStringLiteral("作者拼音")), QStringLiteral("WZH "));
    EXPECT_EQ(db.count(QStringLiteral("select *from 作者")), 1);
    EXPECT_EQ(
        db.value(QStringLiteral("select *from 作者 where 姓名=?"), QStringLiteral("王之涣"), QStringLiteral("拼音")),
        QStringLiteral("WZH "));

    library.reload();
    EXPECT_EQ(workTitles(library), (QStringList {QStringLiteral("登鹳雀楼"), QStringLiteral("凉州词")}));

    for (const Boxes& missing : {Boxes {QString(), QStringLiteral("甲"), QStringLiteral("乙"), true},
                                 Boxes {QStringLiteral("甲"), QStringLiteral("   "), QStringLiteral("乙"), true},
                                 Boxes {QStringLiteral("甲"), QStringLiteral("乙"), QString(), true}}) {
        library.boxes() = missing;
        EXPECT_FALSE(library.readyToAdd());
    }
}

TEST_F(LibraryTest, ChangeWritesInitialsWithoutBlankAndListsTheAuthorInTheBox)
{
    ASSERT_TRUE(db.addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    ASSERT_TRUE(db.addPoem(QStringLiteral("静夜思"), QStringLiteral("李白")));
    ASSERT_TRUE(db.addAuthor(QStringLiteral("孟浩然")));
    Library library(*db.store);
    library.reload();
    library.selectWork(0);
    library.boxes().title = QStringLiteral("春眠");
    library.boxes().author = QStringLiteral("李白 ");
    library.boxes().poem = QStringLiteral("春眠不觉晓");
    ASSERT_TRUE(library.changeWork()) << library.error().toStdString();

    const QString byTitle = QStringLiteral("select *from 诗词库 where 标题 =?");
    EXPECT_EQ(db.value(byTitle, QStringLiteral("春眠"), QStringLiteral("拼音")), QStringLiteral("CM"));
    EXPECT_EQ(db.value(byTitle, QStringLiteral("春眠"), QStringLiteral("作者")), QStringLiteral("李白 "));
    EXPECT_EQ(db.value(byTitle, QStringLiteral("春眠"), QStringLiteral("作者拼音")), QStringLiteral("LB "));
    EXPECT_EQ(db.value(byTitle, QStringLiteral("春眠"), QStringLiteral("正文")), QStringLiteral("春眠不觉晓"));
    EXPECT_EQ(workTitles(library), QStringList {QStringLiteral("春眠")}) << "the works of \"李白 \" exactly";
    EXPECT_EQ(authorNames(library), QStringList {QStringLiteral("孟浩然")}) << "作者 is not touched";
}

TEST_F(LibraryTest, EditsOfAWorkThatIsGoneReportFailure)
{
    ASSERT_TRUE(db.addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    Library library(*db.store);
    library.reload();
    library.selectWork(0);
    ASSERT_TRUE(db.store->exec(QStringLiteral("delete from 诗词库")));

    EXPECT_FALSE(library.changeWork());
    EXPECT_FALSE(library.error().isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("select *from 诗词库")), 0) << "nothing is written in its place";
    EXPECT_FALSE(library.deleteWork());
    EXPECT_EQ(library.selectedWorkId(), 0);

    ASSERT_TRUE(db.store->exec(QStringLiteral("drop table 诗词库")));
    library.boxes() = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), true};
    EXPECT_FALSE(library.addWork());
    EXPECT_FALSE(library.resetInitials());
}

TEST_F(LibraryTest, DeletingTheOnlyPoemOfAnAuthorDropsHimFromTheListNotFromTheTable)
{
    ASSERT_TRUE(db.addPoem(QStringLiteral("静夜思"), QStringLiteral("李白")));
    ASSERT_TRUE(db.addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    ASSERT_TRUE(db.addPoem(QStringLiteral("赠孟浩然"), QStringLiteral("李白")));
    ASSERT_TRUE(db.addPoem(QStringLiteral("春愁"), QStringLiteral("孟浩然二")));
    for (const auto* name : {"李白", "孟浩然", "孟浩然二"})
        ASSERT_TRUE(db.addAuthor(QString::fromUtf8(name)));
    Library library(*db.store);
    library.reload();
    library.selectAuthor(1);  // 孟浩然
    library.selectWork(0);
    ASSERT_TRUE(library.deleteWork()) << library.error().toStdString();

    EXPECT_EQ(library.selectedWorkId(), 0);
    EXPECT_EQ(library.workCount(), 0);
    EXPECT_EQ(authorNames(library), QStringList {QStringLiteral("孟浩然二")}) << "names holding 孟浩然 with poems left";
    EXPECT_TRUE(library.boxes().author.isEmpty() && library.boxes().title.isEmpty() && library.boxes().poem.isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("select *from 作者 where 姓名=?"), QStringLiteral("孟浩然")), 1);
    EXPECT_EQ(db.count(QStringLiteral("select *from 诗词库")), 3);

    // The representative of an author is his lowest id.
    library.loadAuthorsWithWorks(QString());
    EXPECT_EQ(authorNames(library), (QStringList {QStringLiteral("李白"), QStringLiteral("孟浩然二")}));
}

// A write that names its poem puts that row alone in the index, in id order,
// with its initials folded as a whole read folds them.
TEST_F(LibraryTest, WritesThatNameTheirPoemPutItInTheIndexInPlace)
{
    ASSERT_TRUE(db.addPoem(QStringLiteral("静夜思"), QStringLiteral("李白")));  // id 1
    ASSERT_TRUE(db.addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));  // id 2
    ASSERT_TRUE(db.addPoem(QStringLiteral("登高"), QStringLiteral("杜甫")));    // id 3
    PoemIndex index(*db.store);
    ASSERT_TRUE(index.refresh());

    quint64 before = db.store->generation();
    ASSERT_TRUE(db.store->exec(QStringLiteral("update 诗词库 set 标题='春眠', 拼音='cm ', 作者=NULL where id=2")));
    index.rowWritten(2, before);
    before = db.store->generation();
    ASSERT_TRUE(db.addPoem(QStringLiteral("望岳"), QStringLiteral("杜甫")));  // id 4
    index.rowWritten(4, before);
    before = db.store->generation();
    ASSERT_TRUE(db.store->exec(QStringLiteral("delete from 诗词库 where id=1")));
    index.rowWritten(1, before);
    before = db.store->generation();
    index.rowWritten(99, before);  // a poem that is not there, before or after

    // Gone behind the store's back: an index that read the table again would fail.
    auto other = quillora::testsupport::storeIn(db.dir);
    ASSERT_TRUE(other->connect());
    ASSERT_TRUE(other->exec(QStringLiteral("drop table 诗词库")));
    ASSERT_TRUE(index.refresh()) << "the edits above needed no whole read";

    ASSERT_EQ(index.size(), 3);
    const qint64 ids[] = {2, 3, 4};
    const char* titles[] = {"春眠", "登高", "望岳"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(index.id(row), ids[row]);
        EXPECT_EQ(index.title(row), QString::fromUtf8(titles[row]));
    }
    EXPECT_EQ(index.withInitials(QStringLiteral("CM"), 10).rows, std::vector<int> {0});
    EXPECT_EQ(index.byAuthor(QStringLiteral("孟浩然"), 10).count, 0);
    EXPECT_EQ(index.byAuthor(QStringLiteral("杜甫"), 10).count, 2);

    // A write the index was not told of: it reads the whole table again.
    ASSERT_TRUE(db.store->exec(QStringLiteral("select 1")));
    EXPECT_FALSE(index.refresh());
}

// After every edit the library's lists read as those of a library opened afresh.
TEST_F(LibraryTest, ListsAfterEditsReadAsAFreshLibrarysDo)
{
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(db.addPoem(QStringLiteral("春%1").arg(i), i % 3 ? QStringLiteral("李白") : QStringLiteral("杜甫")));
    Library library(*db.store);
    library.reload();
    const auto sameAsFresh = [&](const char* after) {
        Library fresh(*db.store);
        for (const QString& typed : {QString(), QStringLiteral("c"), QStringLiteral("DG"), QStringLiteral("x")}) {
            library.loadWorksByInitials(typed);
            fresh.loadWorksByInitials(typed);
            EXPECT_EQ(workTitles(library), workTitles(fresh)) << after << " '" << typed.toStdString() << "'";
            for (int i = 0; i < library.workCount(); ++i)
                EXPECT_EQ(library.workEntry(i).id, fresh.workEntry(i).id);
        }
    };
    library.boxes() = {QStringLiteral("登高"), QStringLiteral("杜甫"), QStringLiteral("风急天高猿啸哀"), true};
    ASSERT_TRUE(library.readyToAdd() && library.addWork());
    sameAsFresh("add");

    library.loadWorksByInitials(QStringLiteral("C"));
    library.selectWork(4);
    library.boxes().title = QStringLiteral("登楼");
    ASSERT_TRUE(library.changeWork());
    sameAsFresh("change");

    library.loadAllWorks();
    library.selectWork(0);
    ASSERT_TRUE(library.deleteWork());
    sameAsFresh("delete");
}

// The authors still in the library come from the index; they must be those
// the grouping statement finds, in its order.
TEST_F(LibraryTest, AuthorsWithWorksAreThoseTheGroupingStatementFinds)
{
    for (const char* author : {"李白", "Li Bai", "杜甫", "li bai", "李白", "a%b", "杜甫", "LI BAI"})
        ASSERT_TRUE(db.addPoem(QStringLiteral("诗"), QString::fromUtf8(author)));
    ASSERT_TRUE(db.store->exec(QStringLiteral("insert into 诗词库 (标题) values ('无名')")));
    Library library(*db.store);
    for (const char* typed : {"", "li", "LI", "白", "%", "a%", "x", "i b"}) {
        const QString text = QString::fromUtf8(typed);
        QStringList expected;
        ASSERT_TRUE(db.store->Open(QStringLiteral("select id,作者 from 诗词库 where id in (select min(id) from 诗词库 "
                                                  "group by 作者) and 作者 like ? escape '\\'"),
                                   quillora::store::likeContains(text)));
        for (int i = 0, n = db.store->RecordCount(); i < n; ++i, db.store->movenext())
            expected << db.store->text(QStringLiteral("作者"));
        db.store->Close();
        library.loadAuthorsWithWorks(text);
        EXPECT_EQ(authorNames(library), expected) << "'" << typed << "'";
    }
}

TEST_F(LibraryTest, ResetWritesAtMostEightTitleInitialsAndABlank)
{
    ASSERT_TRUE(db.addPoem(QStringLiteral("春江花月夜春江花月夜春江"), QStringLiteral("张若虚"), QStringLiteral("文"),
                           QStringLiteral("x")));
    ASSERT_TRUE(db.addPoem(QStringLiteral("Li白"), QString(), QStringLiteral("文"), QStringLiteral("x")));
    ASSERT_TRUE(db.store->exec(QStringLiteral("insert into 作者 (姓名, 拼音) values ('张若虚', 'old')")));
    Library library(*db.store);
    ASSERT_TRUE(library.resetInitials()) << library.error().toStdString();

    const QString byTitle = QStringLiteral("select *from 诗词库 where 标题 =?");
    EXPECT_EQ(db.value(byTitle, QStringLiteral("春江花月夜春江花月夜春江"), QStringLiteral("拼音")),
              QStringLiteral("CJHYYCJH "));
    EXPECT_EQ(db.value(byTitle, QStringLiteral("春江花月夜春江花月夜春江"), QStringLiteral("作者拼音")),
              QStringLiteral("ZRX "));
    EXPECT_EQ(db.value(byTitle, QStringLiteral("Li白"), QStringLiteral("拼音")), QStringLiteral("LiB "));
    EXPECT_EQ(db.value(byTitle, QStringLiteral("Li白"), QStringLiteral("作者拼音")), QStringLiteral(" "));
    EXPECT_EQ(
        db.value(QStringLiteral("select *from 作者 where 姓名=?"), QStringLiteral("张若虚"), QStringLiteral("拼音")),
        QStringLiteral("ZRX "));
    EXPECT_EQ(db.value(byTitle, QStringLiteral("春江花月夜春江花月夜春江"), QStringLiteral("正文")),
              QStringLiteral("文"));
}

}  // namespace
