#pragma once

#include <QString>

namespace quillora::tools {

// Writes a new encrypted database from the table files of a data folder
// (`<表名>.tsv`, see data/SOURCES.md), rows in file order. The file is written
// beside `outFile` and moved into place only when complete; an existing
// `outFile` is never replaced. Returns false with a message in `error`.
bool buildDatabase(const QString& dataDir, const QString& outFile, const QString& password, QString* error);

// One line of a table file split into its fields, escapes undone.
QStringList splitTsvLine(const QString& line);

}  // namespace quillora::tools
