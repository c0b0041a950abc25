#pragma once

#include <QString>
#include <QVector>

namespace quillora::chars {

// The character grid: 14 rows of 21 cells, filled row by row.
inline constexpr int kGridRows = 14;
inline constexpr int kGridColumns = 21;
inline constexpr int kGridCells = kGridRows * kGridColumns;  // 294, one page

// One row of a rhyme-book table, every column as its text.
struct RhymeRecord {
    QString character;  // 汉字
    QString group;      // 韵调
    QString tone;       // 平仄
    QString pinyin;     // 拼音
    QString id;

    bool operator==(const RhymeRecord&) const = default;
};

// The window's working list: the rows of the last query in the order the
// store returned them, and the page of it that the grid shows. It holds every
// row, so each row of the largest book (20,000 and more) can be paged to.
class RhymeRecordList {
public:
    // Empties the list and goes back to page 1.
    void clear();
    // Adds the next returned row.
    void append(RhymeRecord record);
    // Page 1 of what was appended since clear().
    void showFirstPage();

    int count() const { return count_; }
    int size() const { return static_cast<int>(entries_.size()); }
    int pageOffset() const { return offset_; }
    int pageNumber() const { return page_; }
    // "第" + page number + "页".
    QString pageLabel() const;

    // Entry i; one past the last row is empty.
    const RhymeRecord& entry(int index) const;
    // The 汉字 that grid cell k shows on the current page.
    QString cell(int k) const { return entry(offset_ + k).character; }
    // The record behind grid cell k.
    const RhymeRecord& recordAt(int k) const { return entry(offset_ + k); }

    // 下一页: moves on while the count reaches past the page offset (so a list
    // that exactly fills its pages gets one empty page at the end).
    bool nextPage();
    // 上一页: moves back while the offset is above 0.
    bool previousPage();

private:
    QVector<RhymeRecord> entries_;
    int count_ = 0;
    int offset_ = 0;
    int page_ = 1;
};

}  // namespace quillora::chars
