#pragma once

#include "works/SjFile.h"

#include <QList>
#include <QString>

#include <functional>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::works {

// The file a dialog's answer names: every ".sj" is taken out of it and one is
// put back at the end, so "a" and "a.sj" name the same file. Empty when
// nothing is left (a cancelled dialog).
QString sjPath(const QString& chosen);

// The folders the two file dialogs start in, kept for the program's run (main
// owns the one the works window is handed).
// Each dialog starts in the folder of the file last chosen in it, or in the
// program's folder when there is none (at start, or after a cancel).
class CollectionFolders {
public:
    QString saveStart() const;
    QString openStart() const;
    void rememberSave(const QString& chosen);
    void rememberOpen(const QString& chosen);

private:
    static QString folderOf(const QString& chosen);
    QString save_;
    QString open_;
};

// The system's own messages.
inline constexpr const char16_t* kExportDone = u"作品导出完毕！";
inline constexpr const char16_t* kImportDone = u"作品导入完毕！";

struct ExportResult {
    bool ok = false;
    QString error;  // what failed, when not ok
    int written = 0;
    QList<QString> titles;  // the titles of the exported works, in file order
    QList<RecordLoss> losses;
};

// Writes every work of 作品, in table order, to `path`. The file is replaced
// only when every record was written.
ExportResult exportWorks(store::CharacterStore& store, const QString& path);
// What the writer is told after an export.
QString exportMessage(const ExportResult& result);

struct ImportResult {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    QString error;
    int imported = 0;
    int skipped = 0;  // records equal to a work already stored
    qsizetype ignoredBytes = 0;
    QList<int> recordsWithInvalidBytes;  // record numbers in the file, from 0
    QList<int> paddingRecords;           // all blanks or NULs: skipped
};

// What makes two works the same for an import: 篇名, 正文, 格律, 词牌名 and
// 词谱名, each without leading and trailing blanks.
QString sameWorkKey(const WorkRecord& work);

// Told the records done and the total; returns false to cancel.
using ImportProgress = std::function<bool(int done, int total)>;

// Adds every complete record of the file at `path` to 作品 as a new work, in
// one transaction: a failure or a cancel leaves the table as it was. A record
// the same as a stored work (sameWorkKey) is skipped and counted.
ImportResult importWorks(store::CharacterStore& store, const QString& path, const ImportProgress& progress = {});
// What the writer is told after an import.
QString importMessage(const ImportResult& result);

}  // namespace quillora::works
