#include "DatabaseBuilder.h"

#include "store/CharacterStore.h"
#include "text/PinyinInitials.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace quillora::tools {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

QString unescape(QStringView field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != '\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar next = field[++i];
        if (next == 'n')
            out += '\n';
        else if (next == 'r')
            out += '\r';
        else if (next == 't')
            out += '\t';
        else
            out += next;
    }
    return out;
}

// The pinyin-initial columns are derived here, never taken from the data files.
struct Derived {
    QString column;
    QString from;
};
QList<Derived> derivedColumns(const QString& table)
{
    if (table == QStringLiteral("诗词库"))
        return {{QStringLiteral("拼音"), QStringLiteral("标题")}, {QStringLiteral("作者拼音"), QStringLiteral("作者")}};
    if (table == QStringLiteral("作者"))
        return {{QStringLiteral("拼音"), QStringLiteral("姓名")}};
    return {};
}

bool loadTable(store::CharacterStore& db, const QString& table, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QStringList header = splitTsvLine(in.readLine());
    const auto derived = derivedColumns(table);
    QList<int> sources;
    for (const auto& d : derived) {
        header.removeAll(d.column);
        sources << static_cast<int>(header.indexOf(d.from));
    }
    QStringList names = header;
    for (const auto& d : derived)
        names << d.column;
    QStringList quotedNames, marks;
    for (const auto& n : names) {
        quotedNames << '"' + n + '"';
        marks << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                               .arg(table, quotedNames.join(','), marks.join(','))
                               .toUtf8();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &raw, nullptr) != SQLITE_OK) {
        *error = table + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db.handle()));
        return false;
    }
    std::unique_ptr<sqlite3_stmt, StatementDeleter> insert(raw);

    int lineNumber = 1;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.isEmpty())
            continue;
        QStringList fields = splitTsvLine(line);
        if (fields.size() != header.size()) {
            *error = QStringLiteral("%1:%2: %3 fields, expected %4")
                         .arg(path)
                         .arg(lineNumber)
                         .arg(fields.size())
                         .arg(header.size());
            return false;
        }
        for (qsizetype i = 0; i < derived.size(); ++i)
            fields << (sources[i] >= 0 ? text::PinyinInitials(fields[sources[i]]) + ' ' : QString());
        sqlite3_reset(insert.get());
        for (int i = 0; i < fields.size(); ++i) {
            const QByteArray value = fields[i].toUtf8();
            sqlite3_bind_text(insert.get(), i + 1, value.constData(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            *error = QStringLiteral("%1:%2: %3")
                         .arg(path)
                         .arg(lineNumber)
                         .arg(QString::fromUtf8(sqlite3_errmsg(db.handle())));
            return false;
        }
    }
    return true;
}

// Whether the table file holds at least one row below its header.
bool hasRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    in.readLine();
    while (!in.atEnd())
        if (!in.readLine().isEmpty())
            return true;
    return false;
}

// The number of rows of a table, -1 where the database lacks it; nullopt where
// the engine cannot tell (the caller must not guess then).
std::optional<qint64> rowCount(store::CharacterStore& db, const QString& table)
{
    const auto single = [&db](const QByteArray& sql, const QByteArray& bound) -> std::optional<qint64> {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &raw, nullptr) != SQLITE_OK)
            return std::nullopt;
        std::unique_ptr<sqlite3_stmt, StatementDeleter> stmt(raw);
        if (!bound.isNull())
            sqlite3_bind_text(stmt.get(), 1, bound.constData(), static_cast<int>(bound.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt.get()) != SQLITE_ROW)
            return std::nullopt;
        return sqlite3_column_int64(stmt.get(), 0);
    };
    const auto exists =
        single(QByteArrayLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"), table.toUtf8());
    if (!exists || *exists == 0)
        return exists ? std::optional<qint64>(-1) : std::nullopt;
    return single(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table).toUtf8(), QByteArray());
}

}  // namespace

QStringList splitTsvLine(const QString& line)
{
    QStringList fields;
    for (const auto part : QStringView(line).split(u'\t'))
        fields << unescape(part);
    return fields;
}

bool buildDatabase(const QString& dataDir, const QString& outFile, const QString& password, QString* error)
{
    if (QFileInfo::exists(outFile)) {
        *error = outFile + QStringLiteral(" exists already; it is left as it is");
        return false;
    }
    const QString partial = outFile + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        store::CharacterStore db(partial, password);
        if (!db.create()) {
            *error = db.lastError();
            return false;
        }
        store::CharacterStore::Transaction transaction(db);
        for (const char* name : store::kSchemaTables) {
            const QString table = QString::fromUtf8(name);
            const QString path = QDir(dataDir).filePath(table + QStringLiteral(".tsv"));
            if (QFileInfo::exists(path) && !loadTable(db, table, path, error)) {
                return false;
            }
        }
        if (!transaction.commit()) {
            *error = db.lastError();
            return false;
        }
    }
    if (!QFile::rename(partial, outFile)) {
        *error = QStringLiteral("cannot move the new database to ") + outFile;
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool upgradeDatabase(const QString& dataDir, const QString& file, const QString& password, QStringList* added,
                     QString* error)
{
    added->clear();
    if (!QFileInfo::exists(file)) {
        *error = file + QStringLiteral(" does not exist");
        return false;
    }
    store::CharacterStore db(file, password);
    if (!db.connect()) {
        *error = db.lastError();
        return false;
    }
    store::CharacterStore::Transaction transaction(db);
    if (!transaction.active()) {
        *error = db.lastError();
        return false;
    }
    // Row counts before any change: -1 for a table the file lacks.
    QList<qint64> before;
    for (const char* name : store::kSchemaTables) {
        const auto count = rowCount(db, QString::fromUtf8(name));
        if (!count) {
            *error = QString::fromUtf8(name) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db.handle()));
            return false;
        }
        before << *count;
    }
    // Creates only the tables that are missing; existing ones keep their definition.
    if (!db.createSchema()) {
        *error = db.lastError();
        return false;
    }
    QStringList report;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QString table = QString::fromUtf8(store::kSchemaTables[i]);
        // The writer's works are never filled from data files, and a table with
        // rows is never changed.
        if (table == QStringLiteral("作品") || before[i] > 0)
            continue;
        const QString path = QDir(dataDir).filePath(table + QStringLiteral(".tsv"));
        const bool fill = hasRows(path);
        if (fill && !loadTable(db, table, path, error))
            return false;
        if (before[i] < 0 || fill)
            report << QStringLiteral("%1 (%2, %3 rows)")
                          .arg(table, before[i] < 0 ? QStringLiteral("new table") : QStringLiteral("was empty"))
                          .arg(rowCount(db, table).value_or(0));
    }
    if (!transaction.commit()) {
        *error = db.lastError();
        return false;
    }
    *added = report;
    return true;
}

}  // namespace quillora::tools
