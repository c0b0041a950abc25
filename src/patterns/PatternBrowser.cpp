#include "patterns/PatternBrowser.h"

#include "analysis/TuneForms.h"
#include "store/CharacterStore.h"
#include "text/PinyinInitials.h"

#include <algorithm>

namespace quillora::patterns {

namespace {

bool isLatinLetters(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                          [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

}  // namespace

bool PatternBrowser::load(store::CharacterStore& store, const QString& book)
{
    QVector<PatternRow> rows;
    const bool read = readPatternBook(store, book, rows);
    load(rows, book);
    return read;
}

void PatternBrowser::load(const QVector<PatternRow>& rows, const QString& book)
{
    book_ = book;
    rows_ = rows;
    keys_.clear();
    keys_.reserve(rows_.size());
    for (const PatternRow& row : rows_) {
        SearchKeys keys;
        keys.names << row.title << analysis::aliasesOf(row.example);
        keys.initials << text::PinyinInitials(analysis::tuneNameOf(row.title));
        for (qsizetype i = 1; i < keys.names.size(); ++i)
            keys.initials << text::PinyinInitials(keys.names[i]);
        keys_.push_back(std::move(keys));
    }
    search(query_);
}

QString PatternBrowser::nextBook(const QString& book)
{
    const qsizetype at = analysis::kPatternBooks.indexOf(book);
    return analysis::kPatternBooks.value((at + 1) % analysis::kPatternBooks.size());
}

void PatternBrowser::search(const QString& text)
{
    query_ = text.trimmed();
    shown_.clear();
    const bool byInitials = isLatinLetters(query_);
    const QString letters = query_.toUpper();
    for (int i = 0; i < rows_.size(); ++i) {
        const SearchKeys& keys = keys_[i];
        const auto found = [](const QStringList& list, const QString& part) {
            return std::any_of(list.begin(), list.end(), [&](const QString& s) { return s.contains(part); });
        };
        if (query_.isEmpty() || found(keys.names, query_) || (byInitials && found(keys.initials, letters)))
            shown_.push_back(i);
    }
    pageStart_ = 0;
}

const PatternRow* PatternBrowser::rowAt(int position) const
{
    return position >= 0 && position < shown_.size() ? &rows_[shown_[position]] : nullptr;
}

QString PatternBrowser::cell(int i) const
{
    const PatternRow* row = i >= 0 && i < kCells ? rowAt(pageStart_ + i) : nullptr;
    return row ? row->title : QString();
}

void PatternBrowser::previousPage()
{
    pageStart_ -= kCells;
    if (pageStart_ < 0)
        pageStart_ = 0;
}

void PatternBrowser::nextPage()
{
    pageStart_ += kCells;
    if (pageStart_ > count() + kCells)
        pageStart_ = count() + kCells;
}

std::optional<analysis::PatternPick> PatternBrowser::pick(int index) const
{
    if (cell(index).isEmpty())
        return std::nullopt;
    const PatternRow& row = *rowAt(pageStart_ + index);
    return analysis::pickPattern(row.title, row.pattern, row.example, book_);
}

}  // namespace quillora::patterns
