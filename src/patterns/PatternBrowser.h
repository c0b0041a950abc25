#pragma once

#include "analysis/PatternPick.h"
#include "patterns/PatternBook.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillora::patterns {

// The pattern browser without its window: the rows of one pattern book, the
// ones a search finds, and the page of 133 cells (7 columns of 19) that shows
// them.
class PatternBrowser {
public:
    static constexpr int kCells = 133;
    static constexpr int kRowsPerColumn = 19;

    // Loads a book from the store; a failing statement leaves it empty. The
    // search stays and applies to the new book; the page goes back to the first.
    // False when the store refuses the book (its lastError() tells why).
    bool load(store::CharacterStore& store, const QString& book = analysis::kCommonPatternBook);
    void load(const QVector<PatternRow>& rows, const QString& book = analysis::kCommonPatternBook);

    const QString& book() const { return book_; }
    // The book after `book` in the browser's round: 常用词谱, 白香词谱, 钦定词谱.
    static QString nextBook(const QString& book);

    // Shows only the rows found by `text` (trimmed): by a part of the tune's
    // name or of an alias its 正文 gives, or, for latin letters, by a part
    // of the pinyin initials of either. Empty text shows every row.
    void search(const QString& text);
    const QString& searchText() const { return query_; }

    // The rows listed: every row of the book, or those the search found.
    int count() const { return static_cast<int>(shown_.size()); }
    int bookCount() const { return static_cast<int>(rows_.size()); }
    int pageStart() const { return pageStart_; }
    // The page of the first cell, from 1, and how many pages the list fills
    // (at least 1). Paging past the last title counts on.
    int pageNumber() const { return pageStart_ / kCells + 1; }
    int pageCount() const { return count() == 0 ? 1 : (count() + kCells - 1) / kCells; }
    // The caption of cell i of the current page (empty past the listed titles).
    QString cell(int i) const;

    // 上一页 and 下一页. Paging past the last title is allowed up to count + 133.
    void previousPage();
    void nextPage();

    // What picking cell `index` of the current page hands to the composing
    // window, with the book it came from; nothing for an empty cell.
    std::optional<analysis::PatternPick> pick(int index) const;

private:
    // What a search looks at in one row, worked out once per load.
    struct SearchKeys {
        QStringList names;     // 篇名 and the aliases
        QStringList initials;  // pinyin initials of the tune name and the aliases
    };
    const PatternRow* rowAt(int position) const;

    QString book_ = analysis::kCommonPatternBook;
    QVector<PatternRow> rows_;
    QVector<SearchKeys> keys_;
    QVector<int> shown_;  // positions in rows_ of the listed rows
    QString query_;
    int pageStart_ = 0;
};

}  // namespace quillora::patterns
