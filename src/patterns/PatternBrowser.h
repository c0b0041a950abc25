#pragma once

#include "analysis/PatternPick.h"
#include "patterns/PatternBook.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillora::patterns {

// The pattern browser without its window: the title book of 常用词谱 and the
// page of 133 cells (7 columns of 19) that shows it.
class PatternBrowser {
public:
    static constexpr int kCells = 133;
    static constexpr int kRowsPerColumn = 19;
    // The title book holds positions 0 to 1000; later rows cannot be listed.
    static constexpr int kLastPosition = 1000;

    // Loads the book from the store; a failing statement leaves it empty.
    void load(store::CharacterStore& store);
    void load(const QVector<PatternRow>& rows);

    int count() const { return count_; }
    int pageStart() const { return pageStart_; }
    // The caption of cell i of the current page (empty past the loaded titles).
    QString cell(int i) const;

    // 上一页 and 下一页. Paging past the last title is allowed up to count + 133.
    void previousPage();
    void nextPage();

    // What picking cell `index` of the current page hands to the composing
    // window; nothing for an empty cell.
    std::optional<analysis::PatternPick> pick(int index) const;

private:
    QString titleAt(int position) const;

    QVector<PatternRow> rows_;  // positions 0 to kLastPosition at most
    int count_ = 0;
    int pageStart_ = 0;
};

}  // namespace quillora::patterns
