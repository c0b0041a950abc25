#include "library/PoemIndex.h"

#include "store/CharacterStore.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <memory>

namespace quillora::library {

namespace {

// Folds Latin letters to upper case, as `like` compares them.
void upperAscii(char& c)
{
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
}

void upperAscii(std::string& s)
{
    for (char& c : s)
        upperAscii(c);
}

}  // namespace

void PoemIndex::Column::clear()
{
    bytes.clear();
    ends.clear();
    null.clear();
}

void PoemIndex::Column::append(const char* text, int size, bool isNull)
{
    bytes.append(text, static_cast<std::size_t>(size));
    ends.push_back(static_cast<quint32>(bytes.size()));
    null.push_back(isNull);
}

std::string_view PoemIndex::Column::at(int row) const
{
    const quint32 begin = row == 0 ? 0 : ends[row - 1];
    return std::string_view(bytes).substr(begin, ends[row] - begin);
}

PoemIndex::PoemIndex(store::CharacterStore& store) : store_(store) {}

bool PoemIndex::refresh()
{
    if (fresh_ && generation_ == store_.generation())
        return true;
    ids_.clear();
    titles_.clear();
    authors_.clear();
    initials_.clear();
    generation_ = store_.generation();
    fresh_ = true;

    // The poem texts stay in the file; a selected poem's text is read by its id.
    // Read straight from the engine: at a corpus's size, building a row of
    // variants for every poem would cost more than the search it serves.
    sqlite3* db = store_.handle();
    sqlite3_stmt* raw = nullptr;
    if (!db || sqlite3_prepare_v2(db, "select id,标题,作者,拼音 from 诗词库", -1, &raw, nullptr) != SQLITE_OK) {
        error_ = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database connection");
        fresh_ = false;  // read again next time
        return false;
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    const auto add = [raw](Column& column, int c, bool fold) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
        const int size = sqlite3_column_bytes(raw, c);
        const auto begin = column.bytes.size();
        column.append(text ? text : "", text ? size : 0, text == nullptr);
        if (fold) {
            for (auto i = begin; i < column.bytes.size(); ++i)
                upperAscii(column.bytes[i]);
        }
    };
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        ids_.push_back(sqlite3_column_int64(raw, 0));
        add(titles_, 1, false);
        add(authors_, 2, false);
        add(initials_, 3, true);
    }
    if (rc != SQLITE_DONE) {
        error_ = QString::fromUtf8(sqlite3_errmsg(db));
        fresh_ = false;
        ids_.clear();
        titles_.clear();
        authors_.clear();
        initials_.clear();
        return false;
    }
    return true;
}

QString PoemIndex::title(int row) const
{
    const auto s = titles_.at(row);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString PoemIndex::author(int row) const
{
    const auto s = authors_.at(row);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

template <typename Test>
Matches PoemIndex::collect(int keep, Test test) const
{
    Matches m;
    const int n = size();
    for (int row = 0; row < n; ++row) {
        if (!test(row))
            continue;
        if (m.count < keep)
            m.rows.push_back(row);
        ++m.count;
    }
    return m;
}

Matches PoemIndex::all(int keep) const
{
    return collect(keep, [](int) { return true; });
}

Matches PoemIndex::withInitials(const QString& text, int keep) const
{
    // UTF-8 is self-synchronising: a byte match is a match of whole characters.
    std::string pattern = text.toStdString();
    upperAscii(pattern);
    return collect(keep, [&](int row) {
        return !initials_.null[row] && initials_.at(row).find(pattern) != std::string_view::npos;
    });
}

Matches PoemIndex::byAuthor(const QString& name, int keep) const
{
    const std::string wanted = name.toStdString();
    return collect(keep, [&](int row) { return !authors_.null[row] && authors_.at(row) == wanted; });
}

}  // namespace quillora::library
