#pragma once

#include "analysis/ToneTable.h"
#include "store/CharacterStore.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace quillora::analysis::testing {

// Rows as (汉字, 韵调, 平仄).
using Rows = std::vector<ToneRow>;

// A fresh database with the schema in a temporary folder.
class TempStore {
public:
    explicit TempStore(const QString& password = QStringLiteral("test-key"))
        : store_(dir_.filePath(QStringLiteral("test.db")), password)
    {
        store_.create();
    }
    QString folder() const { return dir_.path(); }
    store::CharacterStore& store() { return store_; }
    QString file() const { return store_.file(); }

    void addRows(const QString& table, const Rows& rows)
    {
        store::CharacterStore::Transaction transaction(store_);
        for (const ToneRow& row : rows)
            store_.exec(QStringLiteral("INSERT INTO \"%1\" (汉字, 韵调, 平仄) VALUES (?, ?, ?)").arg(table),
                        {row.character, row.group, row.tone});
        transaction.commit();
    }

private:
    QTemporaryDir dir_;
    store::CharacterStore store_;
};

}  // namespace quillora::analysis::testing
