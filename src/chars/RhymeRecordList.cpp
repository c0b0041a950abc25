#include "chars/RhymeRecordList.h"

#include <algorithm>

namespace quillora::chars {

void RhymeRecordList::clear()
{
    entries_.clear();
    count_ = 0;
    offset_ = 0;
    page_ = 1;
}

void RhymeRecordList::append(RhymeRecord record)
{
    entries_.push_back(std::move(record));
    ++count_;
}

void RhymeRecordList::showFirstPage()
{
    offset_ = 0;
    page_ = 1;
}

QString RhymeRecordList::pageLabel() const
{
    return QStringLiteral("第%1页").arg(page_);
}

const RhymeRecord& RhymeRecordList::entry(int index) const
{
    static const RhymeRecord empty;
    if (index < 0 || index >= entries_.size())
        return empty;
    return entries_[index];
}

bool RhymeRecordList::nextPage()
{
    if (count_ - offset_ <= 0)
        return false;
    offset_ += kGridCells;
    ++page_;
    return true;
}

bool RhymeRecordList::previousPage()
{
    if (offset_ <= 0)
        return false;
    offset_ = std::max(0, offset_ - kGridCells);
    page_ = std::max(0, page_ - 1);
    return true;
}

}  // namespace quillora::chars
