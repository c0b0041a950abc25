#include "store/CharacterStore.h"
#include "store/RowReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>

using quillora::store::Access;
using quillora::store::CharacterStore;

namespace {

const QString kKey = QStringLiteral("%q9!z*&m=+w~k^p@r");

class StoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("lyrkabm.dll"));
        store = std::make_unique<CharacterStore>(path, kKey);
        ASSERT_TRUE(store->create()) << store->lastError().toStdString();
    }

    void addWork(const QVariant& title, const QString& body = {})
    {
        ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品"), Access::Write));
        store->AddNew();
        store->setField(QStringLiteral("篇名"), title);
        store->setField(QStringLiteral("正文"), body);
        ASSERT_TRUE(store->Update()) << store->lastError().toStdString();
        store->Close();
    }

    int count(const QString& statement, const QVariant& value = {})
    {
        EXPECT_TRUE(store->Open(statement, value)) << store->lastError().toStdString();
        const int n = store->RecordCount();
        store->Close();
        return n;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CharacterStore> store;
};

TEST_F(StoreTest, WalksAWholeTableWithRecordCountKnownFirst)
{
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 平水韵"), Access::Write));
    for (int i = 0; i < 3; ++i) {
        store->AddNew();
        store->setField(QStringLiteral("汉字"), QStringLiteral("东冬江").mid(i, 1));
        store->setField(QStringLiteral("韵调"), QString::number(i + 1));
        store->setField(QStringLiteral("平仄"), QStringLiteral("0"));
        ASSERT_TRUE(store->Update());
    }
    store->Close();

    ASSERT_TRUE(store->Open(QStringLiteral("select *from 平水韵")));
    ASSERT_EQ(store->RecordCount(), 3);
    QStringList seen;
    qint64 lastId = 0;
    for (int i = 0; i < store->RecordCount(); ++i) {
        seen << store->text(QStringLiteral("汉字")) + store->text(QStringLiteral("韵调"));
        EXPECT_GT(store->id(), lastId);  // auto-numbered, increasing
        lastId = store->id();
        store->movenext();
    }
    EXPECT_TRUE(store->eof());
    EXPECT_EQ(seen, (QStringList {"东1", "冬2", "江3"}));
    store->Close();
}

TEST_F(StoreTest, RowsAreFixedWhenTheStatementOpensAndWritesGoByIdAtOnce)
{
    addWork(QStringLiteral("甲"));
    addWork(QStringLiteral("乙"));
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品"), Access::Write));
    ASSERT_EQ(store->RecordCount(), 2);
    store->setField(QStringLiteral("正文"), QStringLiteral("改|"));
    ASSERT_TRUE(store->Update());
    store->movenext();
    ASSERT_TRUE(store->Delete());
    EXPECT_EQ(store->RecordCount(), 2);  // the keyset keeps the deleted row's place
    store->Close();

    CharacterStore other(path, kKey);  // a second connection sees both writes
    ASSERT_TRUE(other.connect());
    ASSERT_TRUE(other.Open(QStringLiteral("select *from 作品")));
    ASSERT_EQ(other.RecordCount(), 1);
    EXPECT_EQ(other.text(QStringLiteral("篇名")), QStringLiteral("甲"));
    EXPECT_EQ(other.text(QStringLiteral("正文")), QStringLiteral("改|"));
}

TEST_F(StoreTest, MovingOnDropsFieldsWrittenAndNotUpdated)
{
    addWork(QStringLiteral("甲"));
    addWork(QStringLiteral("乙"));
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品"), Access::Write));
    ASSERT_TRUE(store->setField(QStringLiteral("篇名"), QStringLiteral("改")));
    store->movenext();
    // Row 0's edit is gone, and Update says so instead of reporting it written.
    EXPECT_FALSE(store->Update());
    EXPECT_EQ(store->lastError(), QStringLiteral("the fields written were dropped when the cursor moved"));
    EXPECT_TRUE(store->Update());  // said once; row 1 has nothing to write
    store->Close();
    EXPECT_EQ(count(QStringLiteral("select *from 作品 where 篇名 = ?"), QStringLiteral("改")), 0);
    EXPECT_EQ(count(QStringLiteral("select *from 作品 where 篇名 = ?"), QStringLiteral("乙")), 1);

    // The edit is gone from the rows held in memory as well; an edit of the
    // new row is written as usual.
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品"), Access::Write));
    store->setField(QStringLiteral("篇名"), QStringLiteral("改"));
    store->movenext();
    store->setField(QStringLiteral("篇名"), QStringLiteral("丙"));
    ASSERT_TRUE(store->Update());
    store->Close();
    EXPECT_EQ(count(QStringLiteral("select *from 作品 where 篇名 = ?"), QStringLiteral("甲")), 1);
    EXPECT_EQ(count(QStringLiteral("select *from 作品 where 篇名 = ?"), QStringLiteral("丙")), 1);
}

TEST_F(StoreTest, UpdatePastTheLastRowFailsWithoutTouchingTheFile)
{
    addWork(QStringLiteral("甲"));
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品"), Access::Write));
    ASSERT_TRUE(store->setField(QStringLiteral("篇名"), QStringLiteral("改")));
    store->movenext();
    ASSERT_TRUE(store->eof());
    EXPECT_FALSE(store->Update());
    EXPECT_EQ(store->lastError(), QStringLiteral("the fields written were dropped when the cursor moved"));
    EXPECT_FALSE(store->Update());
    EXPECT_EQ(store->lastError(), QStringLiteral("no current row"));
    // A deleted row is no current row either.
    store->Close();
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品"), Access::Write));
    ASSERT_TRUE(store->Delete());
    EXPECT_FALSE(store->Update());
    store->Close();
    EXPECT_EQ(count(QStringLiteral("select *from 作品")), 0);
}

TEST_F(StoreTest, AColumnTheStatementDoesNotReturnIsRefusedLoudly)
{
    addWork(QStringLiteral("甲"));
    ASSERT_TRUE(store->Open(QStringLiteral("select 篇名 from 作品")));
    EXPECT_EQ(store->text(QStringLiteral("篇名")), QStringLiteral("甲"));
    EXPECT_TRUE(store->lastError().isEmpty());
    for (const char* misspelt : {"篇明", "正文", ""}) {
        EXPECT_EQ(store->text(QString::fromUtf8(misspelt)), QString());
        EXPECT_EQ(store->lastError(), QStringLiteral("no such column: ") + QString::fromUtf8(misspelt));
    }
    store->Close();
}

TEST_F(StoreTest, PurgeDeletesOneUntitledRowPerCall)
{
    addWork(QVariant());
    addWork(QVariant());
    addWork(QStringLiteral("有题"));
    const QString purge = QStringLiteral("select *from 作品 where 篇名 is  null");
    for (int expected : {2, 1, 0}) {
        ASSERT_EQ(count(purge), expected);
        ASSERT_TRUE(store->Open(purge, Access::Write));
        store->Delete();  // on an empty result this fails, and the caller goes on
        store->Close();
    }
    EXPECT_EQ(count(QStringLiteral("select *from 作品")), 1);
}

TEST_F(StoreTest, OneRowPerAuthorWithTheSmallestId)
{
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 诗词库"), Access::Write));
    const QStringList authors {"杜甫", "李白", "杜甫", "李白", "杜甫"};
    for (const auto& author : authors) {
        store->AddNew();
        store->setField(QStringLiteral("作者"), author);
        ASSERT_TRUE(store->Update());
    }
    store->Close();

    ASSERT_TRUE(store->Open(QStringLiteral("select id,作者 from 诗词库 where id in (select min(id) from 诗词库 group "
                                           "by 作者) and 作者 like ? escape '\\'"),
                            quillora::store::likeContains(QString())));
    ASSERT_EQ(store->RecordCount(), 2);
    EXPECT_EQ(store->text(QStringLiteral("作者")), QStringLiteral("杜甫"));
    EXPECT_EQ(store->id(), 1);
    store->movenext();
    EXPECT_EQ(store->text(QStringLiteral("作者")), QStringLiteral("李白"));
    EXPECT_EQ(store->id(), 2);
    store->Close();
}

TEST_F(StoreTest, CloseTwiceChangesNothing)
{
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品")));
    store->Close();
    store->Close();
    EXPECT_FALSE(store->isOpen());
    EXPECT_EQ(store->RecordCount(), 0);
    EXPECT_TRUE(store->Open(QStringLiteral("select *from 作品")));
}

TEST_F(StoreTest, LikeIgnoresLatinCaseAndTakesValuesLiterally)
{
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作者"), Access::Write));
    for (const auto& [name, initials] : {std::pair {"李白", "LB "}, {"百分", "B% "}, {"白居易", "BJY "}}) {
        store->AddNew();
        store->setField(QStringLiteral("姓名"), QString::fromUtf8(name));
        store->setField(QStringLiteral("拼音"), QString::fromUtf8(initials));
        ASSERT_TRUE(store->Update());
    }
    store->Close();
    const QString search = QStringLiteral("SELECT * from 作者 where 拼音 like ? escape '\\'");
    using quillora::store::likeContains;
    EXPECT_EQ(count(search, likeContains(QStringLiteral("lb"))), 1);
    EXPECT_EQ(count(search, likeContains(QStringLiteral("b"))), 3);
    EXPECT_EQ(count(search, likeContains(QStringLiteral("%"))), 1);  // a percent sign is a character here
    EXPECT_EQ(count(search, likeContains(QStringLiteral("_"))), 0);
}

TEST_F(StoreTest, TitlesWithQuotesBackslashesAndPercentSignsRoundTrip)
{
    const QStringList titles {"春'晓", "a\\b", "百%", "'; drop table 作品; --"};
    for (const auto& t : titles)
        addWork(t);
    for (const auto& t : titles) {
        ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品 where 篇名 =?"), t));
        ASSERT_EQ(store->RecordCount(), 1) << t.toStdString();
        EXPECT_EQ(store->text(QStringLiteral("篇名")), t);
        store->Close();
    }
    EXPECT_EQ(count(QStringLiteral("select *from 作品")), titles.size());
}

TEST_F(StoreTest, FailuresReportTheEnginesMessage)
{
    EXPECT_FALSE(store->Open(QStringLiteral("select *from 没有这个表")));
    EXPECT_FALSE(store->lastError().isEmpty());
    EXPECT_FALSE(store->isOpen());
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品")));
    EXPECT_FALSE(store->setField(QStringLiteral("篇名"), QStringLiteral("x")));  // read mode
    EXPECT_FALSE(store->Delete());
    store->Close();
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品"), Access::Write));
    EXPECT_FALSE(store->Delete());  // no current row
    EXPECT_FALSE(store->setField(QStringLiteral("无此列"), QStringLiteral("x")));
}

TEST_F(StoreTest, TransactionRollsBackUnlessCommitted)
{
    {
        CharacterStore::Transaction t(*store);
        ASSERT_TRUE(t.active());
        addWork(QStringLiteral("暂"));
    }
    EXPECT_EQ(count(QStringLiteral("select *from 作品")), 0);
    {
        CharacterStore::Transaction t(*store);
        addWork(QStringLiteral("留"));
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(count(QStringLiteral("select *from 作品")), 1);
}

TEST_F(StoreTest, FileIsEncryptedAndNeedsTheKey)
{
    addWork(QStringLiteral("秘"));
    store.reset();
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains(QStringLiteral("秘").toUtf8()));

    CharacterStore wrong(path, QStringLiteral("not the key"));
    EXPECT_FALSE(wrong.connect());
    EXPECT_FALSE(wrong.lastError().isEmpty());
    CharacterStore right(path, kKey);
    EXPECT_TRUE(right.connect()) << right.lastError().toStdString();
}

TEST_F(StoreTest, RowReaderWalksTheRowsAsTheEngineHoldsThem)
{
    addWork(QStringLiteral("甲"), QStringLiteral("一"));
    addWork(QVariant(), QStringLiteral("二"));
    ASSERT_TRUE(store->exec(QStringLiteral("insert into 作品 (篇名, 正文) values (7, 'x')")));
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品")));  // the reader closes the cursor

    quillora::store::RowReader reader(*store, QStringLiteral("select *from 作品 where id >= ?"), 1);
    const int title = reader.column(u"篇名");
    const int body = reader.column(u"正文");
    QStringList seen;
    while (reader.next())
        seen << (reader.isNull(title) ? QStringLiteral("NULL") : reader.text(title)) + u'/' + reader.text(body);
    EXPECT_TRUE(reader.ok()) << reader.error().toStdString();
    EXPECT_FALSE(store->isOpen());
    EXPECT_EQ(seen, (QStringList {QStringLiteral("甲/一"), QStringLiteral("NULL/二"), QStringLiteral("7/x")}));

    quillora::store::RowReader misspelt(*store, QStringLiteral("select *from 作品"));
    EXPECT_EQ(misspelt.column(u"标题"), -1);
    EXPECT_FALSE(misspelt.next());
    EXPECT_FALSE(misspelt.ok());
    EXPECT_TRUE(store->lastError().contains(QStringLiteral("标题")));

    quillora::store::RowReader broken(*store, QStringLiteral("select *from 没有的表"));
    EXPECT_FALSE(broken.next());
    EXPECT_TRUE(broken.error().contains(QStringLiteral("no such table"))) << broken.error().toStdString();
}

// Opening on another thread: whatever needs the store first waits for the
// connection; a failure says what connect() would have said.
TEST_F(StoreTest, ConnectingInTheBackgroundIsWaitedForByTheFirstUse)
{
    addWork(QStringLiteral("甲"));
    store.reset();

    CharacterStore later(path, kKey);
    std::atomic<int> readyCalls = 0;
    later.startConnect([&] { ++readyCalls; });
    EXPECT_TRUE(later.isConnecting());
    ASSERT_TRUE(later.Open(QStringLiteral("select *from 作品"))) << later.lastError().toStdString();
    EXPECT_EQ(later.RecordCount(), 1);
    later.Close();
    EXPECT_FALSE(later.isConnecting());
    EXPECT_TRUE(later.finishConnect());
    EXPECT_EQ(readyCalls, 1);

    CharacterStore wrongKey(path, QStringLiteral("not the key"));
    ASSERT_FALSE(wrongKey.connect());
    const QString message = wrongKey.lastError();
    wrongKey.startConnect();
    EXPECT_FALSE(wrongKey.Open(QStringLiteral("select *from 作品")));  // used before it was finished
    EXPECT_FALSE(wrongKey.finishConnect());
    EXPECT_EQ(wrongKey.lastError(), message);

    // A store dropped while its connection is still being made waits for it.
    {
        CharacterStore dropped(path, kKey);
        dropped.startConnect();
    }
}

TEST(StoreStartup, MissingFileAndNonDatabaseFail)
{
    QTemporaryDir dir;
    CharacterStore missing(dir.filePath(QStringLiteral("none.dll")), kKey);
    EXPECT_FALSE(missing.connect());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.dll"))));  // never created by connect

    QFile junk(dir.filePath(QStringLiteral("junk.dll")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    CharacterStore notADatabase(junk.fileName(), kKey);
    EXPECT_FALSE(notADatabase.connect());
    EXPECT_FALSE(notADatabase.lastError().isEmpty());
}

TEST(StoreKey, ComesFromTheEnvironmentWhenSet)
{
    qputenv("QUILLORA_DB_KEY", "another key");
    EXPECT_EQ(quillora::store::databasePassword(), QStringLiteral("another key"));
    qunsetenv("QUILLORA_DB_KEY");
}

}  // namespace
