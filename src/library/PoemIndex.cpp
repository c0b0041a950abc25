#include "library/PoemIndex.h"

#include "store/CharacterStore.h"

namespace quillora::library {

namespace {

// Folds Latin letters to upper case, as `like` compares them.
void upperAscii(std::string& s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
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
    if (!store_.Open(QStringLiteral("select id,标题,作者,拼音 from 诗词库")))
        return false;
    const int n = store_.RecordCount();
    ids_.reserve(n);
    for (auto* column : {&titles_, &authors_, &initials_}) {
        column->ends.reserve(n);
        column->null.reserve(n);
    }
    for (int i = 0; i < n; ++i) {
        ids_.push_back(store_.id());
        const auto add = [this](Column& column, const QString& name, bool fold) {
            const QVariant value = store_.field(name);
            std::string utf8 = value.toString().toStdString();
            if (fold)
                upperAscii(utf8);
            column.append(utf8.data(), static_cast<int>(utf8.size()), value.isNull());
        };
        add(titles_, QStringLiteral("标题"), false);
        add(authors_, QStringLiteral("作者"), false);
        add(initials_, QStringLiteral("拼音"), true);
        store_.movenext();
    }
    store_.Close();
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
