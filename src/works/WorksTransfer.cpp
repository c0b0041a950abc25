#include "works/WorksTransfer.h"

#include "store/CharacterStore.h"
#include "text/PlainText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cstring>

namespace quillora::works {

using store::Access;
using store::CharacterStore;

namespace {

// Long lists in a message box are cut after this many entries.
constexpr int kListedInMessage = 20;

QString programFolder()
{
    return QCoreApplication::applicationDirPath() + u'/';
}

QString listed(const QStringList& items)
{
    QStringList shown = items.mid(0, kListedInMessage);
    if (items.size() > kListedInMessage)
        shown << QStringLiteral("……共 %1 项").arg(items.size());
    return shown.join(u'\n');
}

// The engine speaks English: its words are kept as a detail in brackets.
QString engineDetail(const QString& message)
{
    return QStringLiteral("（数据库引擎：%1）").arg(message);
}

}  // namespace

QString sameWorkKey(const WorkRecord& work)
{
    // 作者 and 时间 are left out: the composing window never fills them.
    const QChar unit(0x1f);
    return text::trimBlanks(work.title) + unit + text::trimBlanks(work.body) + unit + text::trimBlanks(work.pattern) +
           unit + text::trimBlanks(work.tuneName) + unit + text::trimBlanks(work.patternBook);
}

QString sjPath(const QString& chosen)
{
    // Only a trailing ".sj": one elsewhere in the path names another folder.
    QString base = chosen;
    if (base.endsWith(QStringLiteral(".sj")))
        base.chop(3);
    return base.isEmpty() ? QString() : base + QStringLiteral(".sj");
}

QString CollectionFolders::folderOf(const QString& chosen)
{
    const QString path = QDir::fromNativeSeparators(chosen);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString CollectionFolders::saveStart() const
{
    return save_.isEmpty() ? programFolder() : save_;
}
QString CollectionFolders::openStart() const
{
    return open_.isEmpty() ? programFolder() : open_;
}
void CollectionFolders::rememberSave(const QString& chosen)
{
    save_ = folderOf(chosen);
}
void CollectionFolders::rememberOpen(const QString& chosen)
{
    open_ = folderOf(chosen);
}

ExportResult exportWorks(CharacterStore& store, const QString& path)
{
    ExportResult result;
    if (!store.Open(QStringLiteral("select *from 作品"), Access::Read)) {
        result.error = QStringLiteral("无法读取作品表") + engineDetail(store.lastError());
        return result;
    }
    QList<WorkRecord> works;
    const int n = store.RecordCount();
    works.reserve(n);
    for (int i = 0; i < n; ++i) {
        WorkRecord work;
        for (const SjField& field : kSjFields)
            work.*field.member = store.text(QString::fromUtf16(field.column));
        works.append(std::move(work));
        store.movenext();
    }
    store.Close();

    const QByteArray bytes = encodeRecords(works, &result.losses);
    // The old file stays untouched unless the new one was written in full.
    // Unbuffered: a write error flushed from Qt's buffer is lost by commit(),
    // which would then put a cut-short file in place of the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = QStringLiteral("无法创建文件 %1（%2）").arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    // A short write leaves Qt with "Unknown error": the system's reason is in errno.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
        result.error = QStringLiteral("无法写入文件 %1（%2）").arg(QDir::toNativeSeparators(path), reason);
        file.cancelWriting();
        return result;
    }
    result.ok = true;
    result.written = static_cast<int>(works.size());
    for (const WorkRecord& work : works)
        result.titles << work.title;
    return result;
}

QString exportMessage(const ExportResult& result)
{
    if (!result.ok)
        return QStringLiteral("作品导出失败：") + result.error;
    QString message = QString::fromUtf16(kExportDone);
    if (result.losses.isEmpty())
        return message;
    QStringList lines;
    for (const RecordLoss& loss : result.losses) {
        QStringList what;
        if (!loss.cutFields.isEmpty()) {
            QStringList fields;
            for (int f : loss.cutFields)
                fields << QString::fromUtf16(kSjFields[f].column);
            what << fields.join(u'、') + QStringLiteral("过长，被截断");
        }
        if (loss.unmappable > 0)
            what << QStringLiteral("%1 个字符无法用 GBK 保存，写作“?”").arg(loss.unmappable);
        lines << QStringLiteral("《%1》：%2").arg(result.titles.value(loss.record), what.join(u'；'));
    }
    return message + QStringLiteral("\n以下作品有文字未能完整导出：\n") + listed(lines);
}

ImportResult importWorks(CharacterStore& store, const QString& path, const ImportProgress& progress)
{
    ImportResult result;
    auto fail = [&result](const QString& error) {
        result.status = ImportResult::Status::Failed;
        result.error = error;
        result.imported = 0;
        result.skipped = 0;
        return result;
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法打开文件 %1（%2）").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("无法读取文件 %1（%2）").arg(QDir::toNativeSeparators(path), file.errorString()));
    file.close();

    const int total = static_cast<int>(sjRecordCount(bytes.size()));
    result.ignoredBytes = bytes.size() - static_cast<qsizetype>(total) * kSjRecordSize;
    if (progress && !progress(0, total)) {
        result.status = ImportResult::Status::Cancelled;
        return result;
    }

    CharacterStore::Transaction transaction(store);
    if (!transaction.active())
        return fail(QStringLiteral("数据库出错") + engineDetail(store.lastError()));
    // A backup restored into the list it came from must not double it: a work
    // already stored (or already taken from this file) is skipped.
    QSet<QString> stored;
    if (!store.Open(QStringLiteral("select *from 作品"), Access::Read))
        return fail(QStringLiteral("数据库出错") + engineDetail(store.lastError()));
    for (int i = 0, n = store.RecordCount(); i < n; ++i, store.movenext()) {
        WorkRecord work;
        for (const SjField& field : kSjFields)
            work.*field.member = store.text(QString::fromUtf16(field.column));
        stored.insert(sameWorkKey(work));
    }
    store.Close();
    if (!store.Open(QStringLiteral("select *from 作品"), Access::Write))
        return fail(QStringLiteral("数据库出错") + engineDetail(store.lastError()));
    GbkCodec codec;
    for (int i = 0; i < total; ++i) {
        int invalid = 0;
        const WorkRecord work = decodeRecord(
            codec, QByteArrayView(bytes).sliced(static_cast<qsizetype>(i) * kSjRecordSize, kSjRecordSize), &invalid);
        if (isPaddingOnly(QByteArrayView(bytes).sliced(static_cast<qsizetype>(i) * kSjRecordSize, kSjRecordSize))) {
            result.paddingRecords << i;
            continue;
        }
        if (invalid > 0)
            result.recordsWithInvalidBytes << i;
        const QString key = sameWorkKey(work);
        if (stored.contains(key)) {
            ++result.skipped;
        } else {
            stored.insert(key);
            store.AddNew();
            for (const SjField& field : kSjFields)
                store.setField(QString::fromUtf16(field.column), work.*field.member);
            if (!store.Update()) {
                const QString error = QStringLiteral("数据库写入出错") + engineDetail(store.lastError());
                store.Close();
                return fail(error);
            }
            ++result.imported;
        }
        if (progress && (i + 1) % 100 == 0 && !progress(i + 1, total)) {
            store.Close();
            result.status = ImportResult::Status::Cancelled;
            result.imported = 0;
            result.skipped = 0;
            return result;  // the transaction rolls back
        }
    }
    store.Close();
    if (!transaction.commit())
        return fail(QStringLiteral("数据库出错") + engineDetail(store.lastError()));
    if (progress)
        progress(total, total);
    return result;
}

QString importMessage(const ImportResult& result)
{
    switch (result.status) {
    case ImportResult::Status::Failed:
        return QStringLiteral("作品导入失败：%1\n作品表未改动。").arg(result.error);
    case ImportResult::Status::Cancelled:
        return QStringLiteral("作品导入已取消，作品表未改动。");
    case ImportResult::Status::Done:
        break;
    }
    QString message = QString::fromUtf16(kImportDone);
    message += result.skipped > 0
                   ? QStringLiteral("\n已还原%1首作品，跳过%2首已有的作品。").arg(result.imported).arg(result.skipped)
                   : QStringLiteral("\n已还原%1首作品。").arg(result.imported);
    if (result.ignoredBytes > 0)
        message += QStringLiteral("\n文件末尾的 %1 个字节不足一条记录（每条 %2 字节），已忽略。")
                       .arg(result.ignoredBytes)
                       .arg(kSjRecordSize);
    if (!result.recordsWithInvalidBytes.isEmpty()) {
        QStringList numbers;
        for (int r : result.recordsWithInvalidBytes)
            numbers << QStringLiteral("第 %1 条").arg(r + 1);
        message += QStringLiteral("\n以下记录含有不是 GBK 的字节，已用“\uFFFD”代替：\n") + listed(numbers);
    }
    if (!result.paddingRecords.isEmpty()) {
        QStringList numbers;
        for (int r : result.paddingRecords)
            numbers << QStringLiteral("第 %1 条").arg(r + 1);
        message += QStringLiteral("\n以下记录只有空白填充，已跳过：\n") + listed(numbers);
    }
    return message;
}

}  // namespace quillora::works
