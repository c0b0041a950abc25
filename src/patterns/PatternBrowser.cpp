#include "patterns/PatternBrowser.h"

#include "store/CharacterStore.h"

namespace quillora::patterns {

void PatternBrowser::load(store::CharacterStore& store)
{
    QVector<PatternRow> rows;
    readPatternBook(store, rows);
    load(rows);
}

void PatternBrowser::load(const QVector<PatternRow>& rows)
{
    rows_ = rows.mid(0, kLastPosition + 1);
    count_ = static_cast<int>(rows.size());
    pageStart_ = 0;
}

QString PatternBrowser::titleAt(int position) const
{
    return position >= 0 && position < rows_.size() ? rows_[position].title : QString();
}

QString PatternBrowser::cell(int i) const
{
    return i >= 0 && i < kCells ? titleAt(pageStart_ + i) : QString();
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
    if (pageStart_ > count_ + kCells)
        pageStart_ = count_ + kCells;
}

std::optional<analysis::PatternPick> PatternBrowser::pick(int index) const
{
    if (cell(index).isEmpty())
        return std::nullopt;
    const PatternRow& row = rows_[pageStart_ + index];
    return analysis::pickPattern(row.title, row.pattern, row.example);
}

}  // namespace quillora::patterns
