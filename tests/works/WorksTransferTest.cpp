#include "WorksFixture.h"

#include "works/WorksList.h"
#include "works/WorksTransfer.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace quillora::works;
using Status = ImportResult::Status;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(WorksFiles, OnlyATrailingSjIsTakenOffBeforeOneIsPutBack)
{
    const std::pair<QString, QString> cases[] = {
        {"/诗/collection.sj", "/诗/collection.sj"},
        {"/诗/collection", "/诗/collection.sj"},
        {"/my.sjfolder/a.sj", "/my.sjfolder/a.sj"},
        {"/my.sjfolder/a", "/my.sjfolder/a.sj"},
        {"/诗/a.sj.sj", "/诗/a.sj.sj"},
        {"/诗/A.SJ", "/诗/A.SJ.sj"},
        {".sj", ""},
        {"", ""},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(sjPath(chosen), expected) << chosen.toStdString();
}

TEST(WorksFiles, EachDialogStartsInTheFolderOfItsLastChoice)
{
    int argc = 1;
    char name[] = "works_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + u'/';

    CollectionFolders folders;
    EXPECT_EQ(folders.saveStart(), program);
    EXPECT_EQ(folders.openStart(), program);
    folders.rememberSave(QStringLiteral("/home/诗/a.sj"));
    folders.rememberOpen(QStringLiteral("/tmp/b.sj"));
    EXPECT_EQ(folders.saveStart(), QStringLiteral("/home/诗/"));
    EXPECT_EQ(folders.openStart(), QStringLiteral("/tmp/"));
    folders.rememberSave(QString());  // cancelled
    EXPECT_EQ(folders.saveStart(), program);
    EXPECT_EQ(folders.openStart(), QStringLiteral("/tmp/"));
}

using WorksTransferTest = WorksFixture;

TEST_F(WorksTransferTest, ExportedWorksComeBackWithTheirTitlesAsTheyWere)
{
    addWork(QStringLiteral("春晓"), QStringLiteral("春眠不觉晓|处处闻啼鸟|"), QStringLiteral("浣溪沙"));
    addWork(QStringLiteral("it's 100%"), QStringLiteral("a|b"));
    addWork(QStringLiteral("静夜思"), QStringLiteral("床前明月光|"), {}, QStringLiteral("白香词谱"));
    const QString path = dir.filePath(QStringLiteral("works.sj"));

    const ExportResult exported = exportWorks(*store, path);
    ASSERT_TRUE(exported.ok) << exported.error.toStdString();
    EXPECT_EQ(exported.written, 3);
    EXPECT_EQ(exportMessage(exported), QStringLiteral("作品导出完毕！"));
    EXPECT_EQ(readFile(path).size(), 2730);

    // Restored into the list it came from, the backup adds nothing.
    const ImportResult again = importWorks(*store, path);
    EXPECT_EQ(again.status, Status::Done);
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.skipped, 3);
    EXPECT_EQ(importMessage(again), QStringLiteral("作品导入完毕！\n已还原0首作品，跳过3首已有的作品。"));
    EXPECT_EQ(countWorks(), 3);

    ASSERT_TRUE(store->exec(QStringLiteral("delete from 作品")));
    const ImportResult imported = importWorks(*store, path);
    EXPECT_EQ(imported.status, Status::Done);
    EXPECT_EQ(imported.imported, 3);
    EXPECT_EQ(importMessage(imported), QStringLiteral("作品导入完毕！\n已还原3首作品。"));
    EXPECT_EQ(countWorks(), 3);
    // Without their padding the titles are found again, quote and percent sign included.
    EXPECT_EQ(countWorks(QStringLiteral("春晓")), 1);
    EXPECT_EQ(countWorks(QStringLiteral("it's 100%")), 1);

    ASSERT_TRUE(store->Open(QStringLiteral("select *from 作品 where id=?"), 6));
    EXPECT_EQ(store->text(QStringLiteral("正文")), QStringLiteral("床前明月光|"));
    EXPECT_EQ(store->text(QStringLiteral("词谱名")), QStringLiteral("白香词谱"));
    EXPECT_EQ(store->text(QStringLiteral("作者")), QString());
    store->Close();

    WorksList list(*store);
    list.load();
    EXPECT_EQ(list.reopen(1).Text2, QStringLiteral("a\r\nb\r\n"));
}

TEST_F(WorksTransferTest, AnEmptyTableExportsAnEmptyFile)
{
    const QString path = dir.filePath(QStringLiteral("empty.sj"));
    const ExportResult exported = exportWorks(*store, path);
    EXPECT_TRUE(exported.ok);
    EXPECT_EQ(readFile(path), QByteArray());
    EXPECT_EQ(exportMessage(exported), QStringLiteral("作品导出完毕！"));
}

TEST_F(WorksTransferTest, AFailedExportSaysWhatFailedAndKeepsTheOldFile)
{
    addWork(QStringLiteral("春晓"));
    writeFile(dir.filePath(QStringLiteral("plain")), "not a folder");
    const ExportResult intoAFile = exportWorks(*store, dir.filePath(QStringLiteral("plain/works.sj")));
    EXPECT_FALSE(intoAFile.ok);
    EXPECT_TRUE(exportMessage(intoAFile).startsWith(QStringLiteral("作品导出失败：无法创建文件")))
        << exportMessage(intoAFile).toStdString();
    EXPECT_FALSE(exportMessage(intoAFile).contains(QStringLiteral("完毕")));

    const QString path = dir.filePath(QStringLiteral("works.sj"));
    writeFile(path, "old");
    store->exec(QStringLiteral("drop table 作品"));
    const ExportResult noTable = exportWorks(*store, path);
    EXPECT_FALSE(noTable.ok);
    EXPECT_TRUE(noTable.error.startsWith(QStringLiteral("无法读取作品表")));
    EXPECT_EQ(readFile(path), QByteArray("old"));
}

TEST_F(WorksTransferTest, AShortWriteGivesTheSystemsReason)
{
    // A file-size limit fails the write as a full disk does.
    addWork(QStringLiteral("春晓"));
    const QString path = dir.filePath(QStringLiteral("full.sj"));
    writeFile(path, "old");
    rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0) << std::strerror(errno);
    const ExportResult full = exportWorks(*store, path);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(full.ok);
    EXPECT_FALSE(full.error.contains(QStringLiteral("Unknown error"))) << full.error.toStdString();
    EXPECT_TRUE(full.error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << full.error.toStdString();
    EXPECT_EQ(readFile(path), QByteArray("old"));
}

TEST_F(WorksTransferTest, AnExportThatCutsTextNamesTheWorks)
{
    addWork(QStringLiteral("短"));
    addWork(QString(20, QChar(0x6625)), QString(250, QChar(0x6625)));
    addWork(QStringLiteral("表情😀"));
    const ExportResult exported = exportWorks(*store, dir.filePath(QStringLiteral("cut.sj")));
    ASSERT_TRUE(exported.ok);
    EXPECT_EQ(exportMessage(exported),
              QStringLiteral("作品导出完毕！\n以下作品有文字未能完整导出：\n《%1》：篇名、正文过长，被截断\n"
                             "《表情😀》：1 个字符无法用 GBK 保存，写作“?”")
                  .arg(QString(20, QChar(0x6625))));
}

TEST_F(WorksTransferTest, AnIncompleteRecordAndBadBytesAreReported)
{
    QByteArray file =
        encodeRecords({{QStringLiteral("甲"), {}, {}, {}, {}, {}, {}}, {QStringLiteral("乙"), {}, {}, {}, {}, {}, {}}});
    file[kSjRecordSize + 40] = '\xff';
    file.insert(kSjRecordSize, QByteArray(kSjRecordSize, '\0'));  // a record of padding
    file += QByteArray(300, ' ');
    const QString path = dir.filePath(QStringLiteral("odd.sj"));
    writeFile(path, file);

    const ImportResult imported = importWorks(*store, path);
    EXPECT_EQ(imported.status, Status::Done);
    EXPECT_EQ(imported.imported, 2);
    EXPECT_EQ(countWorks(), 2);
    EXPECT_EQ(
        importMessage(imported),
        QStringLiteral("作品导入完毕！\n已还原2首作品。\n文件末尾的 300 个字节不足一条记录（每条 910 字节），已忽略。\n"
                       "以下记录含有不是 GBK 的字节，已用“\uFFFD”代替：\n第 3 条\n"
                       "以下记录只有空白填充，已跳过：\n第 2 条"));
}

TEST_F(WorksTransferTest, AWorkAlreadyStoredIsSkipped)
{
    // Stored with blanks round its fields, as an older import left them.
    addWork(QStringLiteral("春晓  "), QStringLiteral(" 春眠不觉晓|"), QStringLiteral("浣溪沙"));
    const WorkRecord same {QStringLiteral("春晓"),   QStringLiteral("春眠不觉晓|"), QStringLiteral("某人"), {}, {},
                           QStringLiteral("浣溪沙"), QStringLiteral("常用词谱")};
    WorkRecord otherBody = same;
    otherBody.body = QStringLiteral("处处闻啼鸟|");
    WorkRecord otherBook = same;
    otherBook.patternBook = QStringLiteral("白香词谱");
    WorkRecord otherPattern = same;
    otherPattern.pattern = QStringLiteral("○●-");
    const QString path = dir.filePath(QStringLiteral("mixed.sj"));
    // The same work twice in the file is added once.
    writeFile(path, encodeRecords({same, otherBody, otherBook, otherPattern, otherBody}));

    const ImportResult imported = importWorks(*store, path);
    EXPECT_EQ(imported.status, Status::Done);
    EXPECT_EQ(imported.imported, 3);
    EXPECT_EQ(imported.skipped, 2);
    EXPECT_EQ(importMessage(imported), QStringLiteral("作品导入完毕！\n已还原3首作品，跳过2首已有的作品。"));
    EXPECT_EQ(countWorks(), 4);
}

TEST_F(WorksTransferTest, AFailedOrCancelledImportLeavesTheTableAsItWas)
{
    addWork(QStringLiteral("原有"));
    QList<WorkRecord> works;
    for (int i = 0; i < 250; ++i)
        works.append({QStringLiteral("作品%1").arg(i), {}, {}, {}, {}, {}, {}});
    works[200].title = QStringLiteral("boom");
    const QString path = dir.filePath(QStringLiteral("big.sj"));
    writeFile(path, encodeRecords(works));

    QList<int> seen;
    const ImportResult cancelled = importWorks(*store, path, [&seen](int done, int total) {
        EXPECT_EQ(total, 250);
        seen << done;
        return done < 100;
    });
    EXPECT_EQ(cancelled.status, Status::Cancelled);
    EXPECT_EQ(seen, (QList<int> {0, 100}));
    EXPECT_EQ(countWorks(), 1);
    EXPECT_EQ(importMessage(cancelled), QStringLiteral("作品导入已取消，作品表未改动。"));

    ASSERT_TRUE(store->exec(QStringLiteral("create trigger refuse before insert on 作品 when new.篇名 = 'boom' "
                                           "begin select raise(abort, 'refused'); end")));
    const ImportResult failed = importWorks(*store, path);
    EXPECT_EQ(failed.status, Status::Failed);
    EXPECT_EQ(countWorks(), 1);
    EXPECT_TRUE(importMessage(failed).startsWith(QStringLiteral("作品导入失败：")));
    // The engine's English stays as a detail of a Chinese sentence.
    EXPECT_TRUE(importMessage(failed).contains(QStringLiteral("数据库写入出错（数据库引擎：refused）")))
        << importMessage(failed).toStdString();

    const ImportResult missing = importWorks(*store, dir.filePath(QStringLiteral("none.sj")));
    EXPECT_EQ(missing.status, Status::Failed);
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("无法打开文件")));
}
