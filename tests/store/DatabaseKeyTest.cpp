#include "MemoryKeyStore.h"
#include "TestDatabase.h"

#include "store/CharacterStore.h"
#include "store/DatabaseKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillora::store;
using quillora::testsupport::MemoryKeyStore;

namespace {

// A configuration folder of its own, with the environment key unset.
class KeyPlaces : public ::testing::Test {
protected:
    KeyPlaces()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qunsetenv("QUILLORA_DB_KEY");
        QDir(config.path()).mkpath(QStringLiteral("quillora"));
    }
    ~KeyPlaces() override
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("QUILLORA_DB_KEY");
    }
    QString keyFile() const { return config.filePath(QStringLiteral("quillora/db.key")); }
    void writeKeyFile(const QByteArray& bytes)
    {
        QFile f(keyFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir config;
};

TEST_F(KeyPlaces, EnvironmentThenKeyFileThenBuiltIn)
{
    EXPECT_EQ(databaseKey().source, KeySource::BuiltIn);
    EXPECT_EQ(databaseKey().key, builtInDatabaseKey());
    writeKeyFile("  file key \nsecond line\n");
    EXPECT_EQ(databaseKey().key, QStringLiteral("file key"));
    EXPECT_EQ(databaseKey().source, KeySource::KeyFile);
    // Trimmed as the file's line is.
    qputenv("QUILLORA_DB_KEY", " env key\n");
    EXPECT_EQ(databaseKey().key, QStringLiteral("env key"));
    EXPECT_EQ(databaseKey().source, KeySource::Environment);
}

TEST_F(KeyPlaces, OnlyASmallRegularFileIsReadAsTheKeyFile)
{
    // A FIFO with no writer would block a plain read for ever; /dev/zero never ends.
    ASSERT_EQ(mkfifo(QFile::encodeName(keyFile()).constData(), 0600), 0);
    EXPECT_EQ(databaseKey().source, KeySource::BuiltIn);
    QFile::remove(keyFile());
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), keyFile()));
    EXPECT_EQ(databaseKey().source, KeySource::BuiltIn);
    QFile::remove(keyFile());
    writeKeyFile(QByteArray("big\n") + QByteArray(kMaxKeyFileBytes, 'x'));
    EXPECT_EQ(databaseKey().source, KeySource::BuiltIn);
    QFile::remove(keyFile());
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("quillora/db.key")));
    EXPECT_EQ(databaseKey().source, KeySource::BuiltIn);
}

TEST(DatabaseKeyChange, TheNewKeyAloneOpensTheDatabaseAndIsKept)
{
    QTemporaryDir dir;
    auto store = quillora::testsupport::storeIn(dir);
    ASSERT_TRUE(store->create()) << store->lastError().toStdString();
    ASSERT_TRUE(store->exec(QStringLiteral("insert into 作品 (篇名) values ('春晓')")));
    MemoryKeyStore keys;

    const KeyChange change = changeDatabaseKey(*store, keys, KeySource::BuiltIn, QStringLiteral("我的 key"));
    EXPECT_TRUE(change.changed) << change.error.toStdString();
    EXPECT_TRUE(change.kept);
    EXPECT_EQ(keys.key, QStringLiteral("我的 key"));
    // The store goes on working, on the new key.
    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品")));
    EXPECT_EQ(store->RecordCount(), 1);
    store->Close();
    EXPECT_FALSE(quillora::testsupport::storeIn(dir)->connect());
    EXPECT_TRUE(quillora::testsupport::storeIn(dir, QStringLiteral("我的 key"))->connect());
}

TEST(DatabaseKeyChange, RefusedOrUnkeptChangesSayWhy)
{
    QTemporaryDir dir;
    auto store = quillora::testsupport::storeIn(dir);
    ASSERT_TRUE(store->create());
    MemoryKeyStore keys;
    // A key from the environment or the key file is changed there.
    for (const KeySource source : {KeySource::Environment, KeySource::KeyFile}) {
        const KeyChange refused = changeDatabaseKey(*store, keys, source, QStringLiteral("new"));
        EXPECT_FALSE(refused.changed);
        EXPECT_FALSE(refused.error.isEmpty());
    }
    EXPECT_FALSE(changeDatabaseKey(*store, keys, KeySource::BuiltIn, QStringLiteral(" ")).changed);
    EXPECT_TRUE(quillora::testsupport::storeIn(dir)->connect());  // still the built-in key

    // No keyring: the key is changed, and the writer is told it must be typed at start.
    keys.available = false;
    const KeyChange unkept = changeDatabaseKey(*store, keys, KeySource::BuiltIn, QStringLiteral("new"));
    EXPECT_TRUE(unkept.changed);
    EXPECT_FALSE(unkept.kept);
    EXPECT_TRUE(unkept.error.contains(QStringLiteral("启动时须输入"))) << unkept.error.toStdString();
}

}  // namespace
