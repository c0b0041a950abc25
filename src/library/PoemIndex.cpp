#include "library/PoemIndex.h"

#include "store/CharacterStore.h"
#include "store/RowReader.h"

#include <algorithm>
#include <unordered_set>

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

void PoemIndex::Column::append(std::string_view text, bool isNull)
{
    bytes.append(text);
    ends.push_back(static_cast<quint32>(bytes.size()));
    null.push_back(isNull);
}

void PoemIndex::Column::insert(int row, std::string_view text, bool isNull)
{
    const quint32 begin = row == 0 ? 0 : ends[row - 1];
    const auto size = static_cast<quint32>(text.size());
    bytes.insert(begin, text);
    for (auto i = static_cast<std::size_t>(row); i < ends.size(); ++i)
        ends[i] += size;
    ends.insert(ends.begin() + row, begin + size);
    null.insert(null.begin() + row, isNull);
}

void PoemIndex::Column::erase(int row)
{
    const quint32 begin = row == 0 ? 0 : ends[row - 1];
    const quint32 size = ends[row] - begin;
    bytes.erase(begin, size);
    ends.erase(ends.begin() + row);
    for (auto i = static_cast<std::size_t>(row); i < ends.size(); ++i)
        ends[i] -= size;
    null.erase(null.begin() + row);
}

std::string_view PoemIndex::Column::at(int row) const
{
    const quint32 begin = row == 0 ? 0 : ends[row - 1];
    return std::string_view(bytes).substr(begin, ends[row] - begin);
}

PoemIndex::PoemIndex(store::CharacterStore& store) : store_(store) { }

namespace {

// The poem texts stay in the file; a selected poem's text is read by its id.
// The rows are read straight from the engine: at a corpus's size, building a
// row of variants for every poem would cost more than the search it serves.
const QString kIndexColumns = QStringLiteral("select id,标题,作者,拼音 from 诗词库");

}  // namespace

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

    store::RowReader reader(store_, kIndexColumns);
    while (reader.next()) {
        ids_.push_back(reader.integer(0));
        titles_.append(reader.utf8(1), reader.isNull(1));
        authors_.append(reader.utf8(2), reader.isNull(2));
        std::string_view initials = reader.utf8(3);
        const auto begin = initials_.bytes.size();
        initials_.append(initials, reader.isNull(3));
        for (auto i = begin; i < initials_.bytes.size(); ++i)
            upperAscii(initials_.bytes[i]);
    }
    if (!reader.ok()) {
        error_ = reader.error();
        fresh_ = false;  // read again next time
        ids_.clear();
        titles_.clear();
        authors_.clear();
        initials_.clear();
        return false;
    }
    return true;
}

void PoemIndex::rowWritten(qint64 id, quint64 before)
{
    if (!fresh_ || generation_ != before)
        return;
    fresh_ = false;  // until the row is in its place
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
    const int row = static_cast<int>(at - ids_.begin());
    const bool held = at != ids_.end() && *at == id;

    store::RowReader reader(store_, kIndexColumns + QStringLiteral(" where id=?"), id);
    const bool stored = reader.next();
    if (!reader.ok())
        return;
    if (held) {
        ids_.erase(ids_.begin() + row);
        titles_.erase(row);
        authors_.erase(row);
        initials_.erase(row);
    }
    if (stored) {
        // Rows are kept in id order, as the whole table reads.
        ids_.insert(ids_.begin() + row, id);
        titles_.insert(row, reader.utf8(1), reader.isNull(1));
        authors_.insert(row, reader.utf8(2), reader.isNull(2));
        std::string initials(reader.utf8(3));
        upperAscii(initials);
        initials_.insert(row, initials, reader.isNull(3));
    }
    generation_ = store_.generation();
    fresh_ = true;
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

template <typename Test> Matches PoemIndex::collect(int keep, Test test) const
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

namespace quillora::library {

Matches PoemIndex::firstOfEachAuthor(const QString& text, int keep) const
{
    std::string pattern = text.toStdString();
    upperAscii(pattern);
    std::unordered_set<std::string_view> seen;
    std::string folded;
    return collect(keep, [&](int row) {
        if (authors_.null[row] || !seen.insert(authors_.at(row)).second)
            return false;
        folded.assign(authors_.at(row));
        upperAscii(folded);
        return folded.find(pattern) != std::string::npos;
    });
}

}  // namespace quillora::library
