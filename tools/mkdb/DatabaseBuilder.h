#pragma once

#include <QString>
#include <QStringList>

namespace quillora::tools {

// Writes a new encrypted database from the table files of a data folder
// (`<表名>.tsv`, see data/SOURCES.md), rows in file order. The file is written
// beside `outFile` and moved into place only when complete; an existing
// `outFile` is never replaced. Returns false with a message in `error`.
bool buildDatabase(const QString& dataDir, const QString& outFile, const QString& password, QString* error);

// Brings an existing database up to date, in one transaction: creates the
// tables of the schema that it lacks and fills every reference table that has
// no rows from its table file in `dataDir`, where that file has rows. A table
// with rows is never changed, and 作品 (the writer's works) is never filled.
// `added` lists each table created or filled with its row count. Returns false
// with a message in `error`, leaving the file as it was.
bool upgradeDatabase(const QString& dataDir, const QString& file, const QString& password, QStringList* added,
                     QString* error);

// One line of a table file split into its fields, escapes undone.
QStringList splitTsvLine(const QString& line);

}  // namespace quillora::tools
