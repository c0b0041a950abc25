#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <string_view>

struct sqlite3_stmt;

namespace quillora::store {

class CharacterStore;

// A forward-only pass over the rows of one statement, for bulk readers that
// keep a copy of their own (the rhyme book's index, the library's index): the
// values are read where the engine holds them, so no row of variants is built
// for a copy that is thrown away at once.
//
// It runs on the store's connection, so the store's cursor is closed first and
// no other statement may run until the reader is gone. A failure shows in
// error() and in the store's lastError().
class RowReader {
public:
    RowReader(CharacterStore& store, const QString& statement, const QVariant& value = {});
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // False when the statement could not be prepared, or a step failed.
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    // The index of a column the statement returns, or -1 (and a failure) when
    // it returns none of that name.
    int column(QStringView name);

    // Moves to the next row; false at the end or on a failure (see ok()).
    bool next();

    // The current row's values. Texts stay valid until next().
    bool isNull(int column) const;
    std::string_view utf8(int column) const;  // "" for NULL
    QString text(int column) const;
    qint64 integer(int column) const;

private:
    bool fail(const QString& message);

    CharacterStore& store_;
    sqlite3_stmt* statement_ = nullptr;
    QString error_;
};

}  // namespace quillora::store
