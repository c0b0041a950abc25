#include "store/DatabaseLocation.h"
#include "store/CharacterStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quillora::store {
namespace {

const QString kKey = QStringLiteral("test key");

// A database with the schema and one row in each table named.
void makeDatabase(const QString& file, const QStringList& tablesWithRows)
{
    CharacterStore store(file, kKey);
    ASSERT_TRUE(store.create()) << store.lastError().toStdString();
    for (const QString& table : tablesWithRows) {
        if (table == QStringLiteral("作品"))
            ASSERT_TRUE(store.exec(QStringLiteral("insert into 作品 (篇名) values (?)"), {QStringLiteral("春晓")}));
        else if (table == QStringLiteral("常识"))
            ASSERT_TRUE(store.exec(QStringLiteral("insert into 常识 (标题) values (?)"), {QStringLiteral("平仄")}));
        else
            ASSERT_TRUE(
                store.exec(QStringLiteral("insert into \"%1\" (汉字) values (?)").arg(table), {QStringLiteral("东")}));
    }
}

int rows(const QString& file, const QString& table)
{
    CharacterStore store(file, kKey);
    if (!store.connect() || !store.Open(QStringLiteral("select * from \"%1\"").arg(table)))
        return -1;
    return store.RecordCount();
}

struct Folders {
    QTemporaryDir root;
    DatabasePlaces places;
    Folders()
    {
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        QDir(root.path()).mkpath(QStringLiteral("share/quillora"));
        places.programDir = root.filePath(QStringLiteral("bin"));
        places.writerDir = root.filePath(QStringLiteral("home/.local/share/quillora"));
        places.installedSeed = root.filePath(QStringLiteral("share/quillora/lyrkabm.dll"));
    }
    QString beside() const { return places.programDir + QStringLiteral("/lyrkabm.dll"); }
    QString writer() const { return places.writerDir + QStringLiteral("/lyrkabm.dll"); }
};

TEST(DatabaseLocation, ChoosesInTheWriterExpectedOrder)
{
    Folders f;
    f.places.explicitFile = f.root.filePath(QStringLiteral("mine.dll"));
    EXPECT_EQ(chooseDatabase(f.places).file, f.places.explicitFile);
    f.places.explicitFile.clear();

    // Nothing anywhere: the missing file beside the program, reported as before.
    DatabaseChoice none = chooseDatabase(f.places);
    EXPECT_EQ(none.file, f.beside());
    EXPECT_FALSE(none.error.isEmpty());

    // An installed seed: the writer's copy, made from it.
    makeDatabase(f.places.installedSeed, {});
    DatabaseChoice installed = chooseDatabase(f.places);
    EXPECT_TRUE(installed.writerCopy);
    EXPECT_EQ(installed.file, f.writer());
    EXPECT_EQ(installed.seed, f.places.installedSeed);
    // A reader takes the seed itself until the copy exists.
    EXPECT_EQ(chooseDatabaseToRead(f.places).file, f.places.installedSeed);

    // A portable copy beside the program wins where its folder is writable,
    // and seeds the writer's copy where it is not.
    makeDatabase(f.beside(), {});
    f.places.programDirWritable = true;
    EXPECT_EQ(chooseDatabase(f.places).file, f.beside());
    f.places.programDirWritable = false;
    EXPECT_EQ(chooseDatabase(f.places).file, f.writer());
    EXPECT_EQ(chooseDatabase(f.places).seed, f.beside());
}

TEST(DatabaseLocation, WriterCopyIsMadeOnceAndOnlyGainsTables)
{
    Folders f;
    makeDatabase(f.places.installedSeed, {QStringLiteral("平水韵")});
    const DatabaseChoice choice = chooseDatabase(f.places);
    QString error;
    ASSERT_TRUE(prepareWriterCopy(choice, kKey, &error)) << error.toStdString();
    ASSERT_EQ(rows(f.writer(), QStringLiteral("平水韵")), 1);
    {
        CharacterStore store(f.writer(), kKey);
        ASSERT_TRUE(store.connect());
        ASSERT_TRUE(store.exec(QStringLiteral("insert into 作品 (篇名) values (?)"), {QStringLiteral("我的诗")}));
        ASSERT_TRUE(store.exec(QStringLiteral("delete from 平水韵")));
        ASSERT_TRUE(store.exec(QStringLiteral("insert into 平水韵 (汉字) values (?)"), {QStringLiteral("改")}));
    }

    // A newer seed: it brings its new reference tables, never its works, and
    // leaves every table the writer's copy has rows in as the writer left it.
    QFile::remove(f.places.installedSeed);
    makeDatabase(f.places.installedSeed, {QStringLiteral("平水韵"), QStringLiteral("平水韵"),
                                          QStringLiteral("词林正韵"), QStringLiteral("常识"), QStringLiteral("作品")});
    ASSERT_TRUE(prepareWriterCopy(choice, kKey, &error)) << error.toStdString();
    EXPECT_EQ(rows(f.writer(), QStringLiteral("词林正韵")), 1);
    EXPECT_EQ(rows(f.writer(), QStringLiteral("常识")), 1);
    EXPECT_EQ(rows(f.writer(), QStringLiteral("平水韵")), 1);
    CharacterStore store(f.writer(), kKey);
    ASSERT_TRUE(store.connect());
    ASSERT_TRUE(store.Open(QStringLiteral("select * from 作品")));
    ASSERT_EQ(store.RecordCount(), 1);
    EXPECT_EQ(store.text(QStringLiteral("篇名")), QStringLiteral("我的诗"));
}

TEST(DatabaseLocation, UnreadableSeedLeavesTheCopyAsItIs)
{
    Folders f;
    makeDatabase(f.places.installedSeed, {QStringLiteral("平水韵")});
    const DatabaseChoice choice = chooseDatabase(f.places);
    QString error;
    ASSERT_TRUE(prepareWriterCopy(choice, kKey, &error));
    CharacterStore store(f.writer(), kKey);
    ASSERT_TRUE(store.connect());
    EXPECT_FALSE(store.addMissingTablesFrom(f.places.installedSeed, QStringLiteral("wrong key")));
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_EQ(rows(f.writer(), QStringLiteral("平水韵")), 1);
}

}  // namespace
}  // namespace quillora::store
