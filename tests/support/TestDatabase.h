#pragma once

#include "store/CharacterStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace quillora::testsupport {

// Every test database is this file in its own temporary folder, under this password.
inline const QString kDatabaseFile = QStringLiteral("lyrkabm.dll");
inline const QString kPassword = QStringLiteral("%q9!z*&m=+w~k^p@r");

// A store on the database file in dir; the caller creates or connects it.
inline std::unique_ptr<store::CharacterStore> storeIn(const QTemporaryDir& dir, const QString& password = kPassword)
{
    return std::make_unique<store::CharacterStore>(dir.filePath(kDatabaseFile), password);
}

// Puts a copy of source where the database file in dir was (screenshots of real data).
inline bool copyDatabaseInto(const QTemporaryDir& dir, const QString& source)
{
    QFile::remove(dir.filePath(kDatabaseFile));
    return QFile::copy(source, dir.filePath(kDatabaseFile));
}

// One row of a pattern book (常用词谱 and its kind).
inline bool insertPattern(store::CharacterStore& store, const QString& table, const QString& title,
                          const QString& pattern, const QString& example)
{
    return store.exec(QStringLiteral("insert into %1 (篇名, 格律, 正文) values (?, ?, ?)").arg(table),
                      {title, pattern, example});
}

}  // namespace quillora::testsupport
