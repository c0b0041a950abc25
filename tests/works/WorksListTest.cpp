#include "WorksFixture.h"

#include "compose/ComposeLogic.h"
#include "works/SjFile.h"
#include "works/WorksList.h"
#include "works/WorksTransfer.h"

#include <QFile>

using quillora::compose::SaveOutcome;
using quillora::compose::WorkToSave;
using quillora::works::bodyLines;
using quillora::works::ReopenedWork;
using quillora::works::WorksList;

using WorksListTest = WorksFixture;

TEST_F(WorksListTest, PagesByEightyAndStepsOnceOntoAnEmptyPage)
{
    struct Case {
        int works;
        QList<int> offsetsAfterNext;  // pageOffset after each of three presses of 下一页
    };
    const Case cases[] = {{0, {0, 0, 0}}, {80, {80, 80, 80}}, {81, {80, 160, 160}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.works);
        store->exec(QStringLiteral("delete from 作品"));
        addWorks(c.works);
        WorksList list(*store);
        list.load();
        ASSERT_EQ(list.count(), c.works);
        EXPECT_EQ(list.cellTitle(0), c.works ? QStringLiteral("作品0") : QString());
        EXPECT_EQ(list.cellTitle(79), c.works >= 80 ? QStringLiteral("作品79") : QString());
        QList<int> offsets;
        for (int i = 0; i < 3; ++i) {
            list.nextPage();
            offsets << list.pageOffset();
        }
        EXPECT_EQ(offsets, c.offsetsAfterNext);
        if (c.works == 81) {
            EXPECT_TRUE(list.cellTitle(0).isEmpty());  // the page after the last
            list.previousPage();
            EXPECT_EQ(list.cellTitle(0), QStringLiteral("作品80"));
            EXPECT_TRUE(list.cellTitle(1).isEmpty());
        }
        while (list.previousPage()) {
        }
        EXPECT_EQ(list.pageOffset(), 0);
    }
}

TEST_F(WorksListTest, AnEmptyCellMovesTheIndexButKeepsTheSelection)
{
    addWorks(3);
    WorksList list(*store);
    list.load();
    list.click(1);
    const QString second = list.selectedId();
    EXPECT_EQ(second.toLongLong(), list.entries()[1].id);
    list.click(5);
    EXPECT_EQ(list.selectedId(), second);
    EXPECT_EQ(list.selectedIndex(), 5);
    EXPECT_FALSE(list.reopen(list.selectedIndex()).hasTitle);
}

TEST(WorksBody, EveryBarClosesALine)
{
    EXPECT_EQ(bodyLines(QStringLiteral("a|b")), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(bodyLines(QStringLiteral("春眠不觉晓|处处闻啼鸟|")), QStringLiteral("春眠不觉晓\r\n处处闻啼鸟\r\n\r\n"));
    EXPECT_EQ(bodyLines(QStringLiteral("a|  b  |c")), QStringLiteral("a\r\nb  \r\nc\r\n"));
    EXPECT_EQ(bodyLines(QString()), QStringLiteral("\r\n"));
    EXPECT_EQ(bodyLines(QString(2000, u'x')), QString(1000, u'x') + QStringLiteral("\r\n"));
    EXPECT_EQ(bodyLines(QString(1500, u'|')).count(QStringLiteral("\r\n")), 1000);
}

TEST_F(WorksListTest, ReopeningTakesThePatternAfreshFromTheBookTheWorkNames)
{
    addPattern(QStringLiteral("常用词谱"), QStringLiteral("浣溪沙"), QStringLiteral("○●-●○-"),
               QStringLiteral("例一-例二-"));
    addPattern(QStringLiteral("白香词谱"), QStringLiteral("浣溪沙"), QStringLiteral("⊙-"), QStringLiteral("白香-"));
    addWork(QStringLiteral("春晓"), QStringLiteral("春眠不觉晓|处处闻啼鸟|"), QStringLiteral("浣溪沙"));
    addWork(QStringLiteral("白'香%"), QStringLiteral("a|b"), QStringLiteral("浣溪沙"), QStringLiteral("白香词谱"));
    addWork(QStringLiteral("旧调"), QStringLiteral("x|"), QStringLiteral("已删之调"));
    // Names from an imported file: neither reaches the statement as text.
    addWork(QStringLiteral("坏谱"), QString(), QStringLiteral("浣溪沙"), QStringLiteral("作品 where 1=1 --"));
    addWork(QStringLiteral("字典谱"), QString(), QStringLiteral("浣溪沙"), QStringLiteral("字典"));
    WorksList list(*store);
    list.load();

    const ReopenedWork spring = list.reopen(0);
    EXPECT_TRUE(spring.hasTitle);
    EXPECT_EQ(spring.Text4, QStringLiteral("春晓"));
    EXPECT_EQ(spring.Text2, QStringLiteral("春眠不觉晓\r\n处处闻啼鸟\r\n\r\n"));
    EXPECT_EQ(spring.Label1_1, QStringLiteral("浣溪沙"));
    EXPECT_EQ(spring.Text5, QStringLiteral("○●\r\n●○\r\n\r\n"));
    EXPECT_EQ(spring.Text3, QStringLiteral("例一\r\n例二\r\n"));

    EXPECT_EQ(spring.book, QStringLiteral("常用词谱"));

    const ReopenedWork quoted = list.reopen(1);
    EXPECT_EQ(quoted.Text2, QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(quoted.Text5, QStringLiteral("⊙\r\n\r\n"));
    EXPECT_EQ(quoted.Text3, QStringLiteral("白香\r\n"));
    EXPECT_EQ(quoted.book, QStringLiteral("白香词谱"));

    for (int i : {2, 3, 4}) {
        SCOPED_TRACE(i);
        const ReopenedWork w = list.reopen(i);
        EXPECT_TRUE(w.hasTitle);
        EXPECT_TRUE(w.Label1_1.isEmpty());
        EXPECT_TRUE(w.Text5.isEmpty());
        EXPECT_TRUE(w.Text3.isEmpty());
        EXPECT_EQ(w.book, QStringLiteral("常用词谱"));  // a save never writes a name that is no pattern book
    }
    EXPECT_EQ(countWorks(), 5);
}

TEST_F(WorksListTest, AWorkSavedFromBaixiangReopensWithThatBooksPattern)
{
    addPattern(QStringLiteral("常用词谱"), QStringLiteral("如梦令"), QStringLiteral("○-"), QStringLiteral("常用-"));
    addPattern(QStringLiteral("白香词谱"), QStringLiteral("如梦令"), QStringLiteral("●●-○△-"),
               QStringLiteral("昨夜雨疏风骤，-浓睡不消残酒。-例词：李清照-"));
    const auto yes = [](const QString&) { return true; };
    const WorkToSave fromBaixiang {QStringLiteral("昨夜"), QStringLiteral("昨夜雨疏风骤\r\n"),
                                   QStringLiteral("●●\r\n○△\r\n"), QStringLiteral("如梦令"),
                                   QStringLiteral("白香词谱")};
    ASSERT_EQ(quillora::compose::saveWork(*store, fromBaixiang, yes).outcome, SaveOutcome::Added);
    // A book that is no pattern-book table is never stored.
    WorkToSave stray = fromBaixiang;
    stray.title = QStringLiteral("别处");
    stray.book = QStringLiteral("字典");
    ASSERT_EQ(quillora::compose::saveWork(*store, stray, yes).outcome, SaveOutcome::Added);
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品 where 篇名 =?"), QStringLiteral("别处")));
    EXPECT_EQ(store->text(QStringLiteral("词谱名")), QStringLiteral("常用词谱"));
    store->Close();

    WorksList list(*store);
    list.load();
    const ReopenedWork w = list.reopen(0);
    EXPECT_EQ(w.book, QStringLiteral("白香词谱"));
    EXPECT_EQ(w.Label1_1, QStringLiteral("如梦令"));
    EXPECT_EQ(w.Text5, QStringLiteral("●●\r\n○△\r\n\r\n"));
    EXPECT_EQ(w.Text3, QStringLiteral("昨夜雨疏风骤，\r\n浓睡不消残酒。\r\n例词：李清照\r\n"));
    EXPECT_EQ(list.reopen(1).Text5, QStringLiteral("○\r\n\r\n"));
}

TEST_F(WorksListTest, AnImportedBaixiangWorkReopensWithThatBooksPattern)
{
    addPattern(QStringLiteral("白香词谱"), QStringLiteral("菩萨蛮"), QStringLiteral("●●-"), QString());
    quillora::works::WorkRecord record;
    record.title = QStringLiteral("平林");
    record.body = QStringLiteral("平林漠漠烟如织|");
    record.tuneName = QStringLiteral("菩萨蛮");
    record.patternBook = QStringLiteral("白香词谱");
    const QString path = dir.filePath(QStringLiteral("白香.sj"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(quillora::works::encodeRecords({record}));
    }
    ASSERT_EQ(quillora::works::importWorks(*store, path).status, quillora::works::ImportResult::Status::Done);
    WorksList list(*store);
    list.load();
    const ReopenedWork w = list.reopen(0);
    EXPECT_EQ(w.book, QStringLiteral("白香词谱"));
    EXPECT_EQ(w.Text5, QStringLiteral("●●\r\n\r\n"));
}

TEST_F(WorksListTest, TwoWorksOfOneTitleTakeTheBookOfTheFirst)
{
    addPattern(QStringLiteral("白香词谱"), QStringLiteral("如梦令"), QStringLiteral("●-"), QString());
    addWork(QStringLiteral("同名"), QStringLiteral("甲|"), QStringLiteral("如梦令"), QStringLiteral("常用词谱"));
    addWork(QStringLiteral("同名"), QStringLiteral("乙|"), QStringLiteral("如梦令"), QStringLiteral("白香词谱"));
    WorksList list(*store);
    list.load();
    const ReopenedWork second = list.reopen(1);
    EXPECT_EQ(second.Text2, QStringLiteral("乙\r\n\r\n"));
    EXPECT_TRUE(second.Label1_1.isEmpty());  // 常用词谱 has no 如梦令
}

TEST_F(WorksListTest, DeletingShowsTheFirstPageAndClearsTheSelection)
{
    using Outcome = WorksList::DeleteOutcome;
    addWorks(100);
    WorksList list(*store);
    list.load();
    EXPECT_EQ(list.deleteSelected(), Outcome::Nothing);

    list.nextPage();
    list.click(5);  // 作品85
    EXPECT_EQ(list.deleteSelected(), Outcome::Deleted);
    EXPECT_EQ(list.count(), 99);
    EXPECT_EQ(list.pageOffset(), 0);
    EXPECT_EQ(countWorks(QStringLiteral("作品85")), 0);
    EXPECT_EQ(list.selectedId(), QString());
    EXPECT_EQ(list.selectedIndex(), -1);

    // Nothing is selected now: a second 删除 has nothing to act on.
    EXPECT_EQ(list.deleteSelected(), Outcome::Nothing);
    EXPECT_EQ(countWorks(), 99);

    // A work deleted behind the list's back: gone, and no longer selected.
    list.click(0);
    ASSERT_TRUE(store->exec(QStringLiteral("delete from 作品 where 篇名='作品0'")));
    EXPECT_EQ(list.deleteSelected(), Outcome::Gone);
    EXPECT_EQ(list.selectedId(), QString());

    list.click(3);
    EXPECT_EQ(list.entries()[list.selectedIndex()].title, QStringLiteral("作品4"));
    EXPECT_EQ(list.deleteSelected(), Outcome::Deleted);
    EXPECT_EQ(countWorks(QStringLiteral("作品4")), 0);
}
