// A child killed (SIGKILL) in the middle of an import or an export leaves a
// sound database holding all of the import or none of it, and either the old
// export file or the whole new one. The moments come from a fixed seed, so a
// failure repeats.
#include "TestDatabase.h"

#include "store/CharacterStore.h"
#include "works/SjFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

using namespace quillora;

namespace {

constexpr int kKills = 10;
constexpr int kImportedWorks = 10000;
constexpr int kExportedWorks = 20000;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QList<works::WorkRecord> someWorks(int n, const QString& prefix)
{
    QList<works::WorkRecord> list;
    for (int i = 0; i < n; ++i)
        list.append({prefix + QString::number(i), QStringLiteral("春眠不觉晓|处处闻啼鸟|").repeated(8),
                     QStringLiteral("孟浩然"), QStringLiteral("唐"), QStringLiteral("○●⊙-").repeated(20),
                     QStringLiteral("浣溪沙"), QStringLiteral("常用词谱")});
    return list;
}

class CrashSafety : public ::testing::Test {
protected:
    CrashSafety() { store_ = testsupport::storeIn(dir_); }

    // Runs the child; killed after `delayMs` unless negative. Returns whether it
    // finished by itself, and its time in *ms.
    bool runChild(const char* mode, const QString& file, int delayMs, qint64* ms = nullptr)
    {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(QStringLiteral(QUILLORA_CRASH_CHILD),
                    {QString::fromLatin1(mode), store_->file(), testsupport::kPassword, file});
        if (!child.waitForStarted())
            return false;
        if (delayMs >= 0 && !child.waitForFinished(delayMs)) {
            child.kill();
            child.waitForFinished();
            return false;
        }
        child.waitForFinished(-1);
        if (ms)
            *ms = clock.elapsed();
        return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    int countWorks()
    {
        EXPECT_TRUE(store_->connect()) << store_->lastError().toStdString();
        const int n = store_->Open(QStringLiteral("select *from 作品")) ? store_->RecordCount() : -1;
        store_->Close();
        return n;
    }

    // The file opens and the engine finds nothing wrong in it.
    void expectSound()
    {
        ASSERT_TRUE(store_->connect()) << store_->lastError().toStdString();
        ASSERT_TRUE(store_->Open(QStringLiteral("PRAGMA integrity_check"))) << store_->lastError().toStdString();
        EXPECT_EQ(store_->field(store_->columns().value(0)).toString(), QStringLiteral("ok"));
        store_->Close();
    }

    QTemporaryDir dir_;
    std::unique_ptr<store::CharacterStore> store_;
};

TEST_F(CrashSafety, AKilledImportLeavesAllOrNothing)
{
    ASSERT_TRUE(store_->create());
    const QString file = dir_.filePath(QStringLiteral("big.sj"));
    writeFile(file, works::encodeRecords(someWorks(kImportedWorks, QStringLiteral("导入"))));

    qint64 full = 0;
    ASSERT_TRUE(runChild("import", file, -1, &full));
    int expected = kImportedWorks;
    ASSERT_EQ(countWorks(), expected);

    std::mt19937 moments(19);
    std::uniform_int_distribution<int> delay(0, static_cast<int>(full * 2));
    int cut = 0;
    for (int k = 0; k < kKills; ++k) {
        store_.reset();
        store_ = testsupport::storeIn(dir_);
        const bool finished = runChild("import", file, delay(moments));
        expectSound();
        const int n = countWorks();
        if (n == expected + kImportedWorks)
            expected = n;
        EXPECT_EQ(n, expected) << "kill " << k;
        cut += finished ? 0 : 1;
    }
    std::printf("import of %d works: %lld ms uncut; %d of %d runs killed; %d works at the end\n", kImportedWorks,
                static_cast<long long>(full), cut, kKills, expected);
    EXPECT_GT(cut, 0);
}

TEST_F(CrashSafety, AKilledExportLeavesTheOldFileOrTheWholeNewOne)
{
    ASSERT_TRUE(store_->create());
    {
        store::CharacterStore::Transaction transaction(*store_);
        for (const works::WorkRecord& w : someWorks(kExportedWorks, QStringLiteral("导出")))
            store_->exec(QStringLiteral("insert into 作品 (篇名, 正文, 作者) values (?, ?, ?)"),
                         {w.title, w.body, w.author});
        ASSERT_TRUE(transaction.commit());
    }
    const QString file = dir_.filePath(QStringLiteral("backup.sj"));
    qint64 full = 0;
    ASSERT_TRUE(runChild("export", file, -1, &full));
    const QByteArray whole = readFile(file);
    ASSERT_EQ(whole.size(), kExportedWorks * works::kSjRecordSize);
    const QByteArray old = works::encodeRecords(someWorks(3, QStringLiteral("旧")));

    std::mt19937 moments(16);
    std::uniform_int_distribution<int> delay(0, static_cast<int>(full * 2));
    int cut = 0;
    int oldKept = 0;
    for (int k = 0; k < kKills; ++k) {
        writeFile(file, old);
        const bool finished = runChild("export", file, delay(moments));
        const QByteArray now = readFile(file);
        EXPECT_TRUE(now == old || now == whole) << "kill " << k << ": " << now.size() << " bytes";
        cut += finished ? 0 : 1;
        oldKept += now == old ? 1 : 0;
    }
    std::printf("export of %d works: %lld ms uncut; %d of %d runs killed, %d left the old file, %d the new one\n",
                kExportedWorks, static_cast<long long>(full), cut, kKills, oldKept, kKills - oldKept);
    EXPECT_GT(cut, 0);
}

}  // namespace
