#pragma once

#include <QList>
#include <QString>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::works {

// One stored work as the list keeps it.
struct WorkEntry {
    qint64 id = 0;
    QString title;     // 篇名
    QString body;      // 正文
    QString tuneName;  // 词牌名
};

// What reopening a work writes into the composing window. Every box named
// here is cleared first; with hasTitle false only the clearing happens.
struct ReopenedWork {
    bool hasTitle = false;
    QString Text4;     // title
    QString Text2;     // body, one poem line per text line
    QString Label1_1;  // the pattern's name, also the caption of Label11
    QString Text5;     // pattern lines
    QString Text3;     // example lines
    // The pattern book the work was saved from, which a later save keeps;
    // 常用词谱 when it names no pattern book.
    QString book;
};

// The body as the composing window shows it: every "|" closes a line, and the
// piece after the last "|" is one more line (empty for a body ending in "|").
// At most 1,000 lines of at most 1,000 characters are restored.
QString bodyLines(const QString& storedBody);

// The works list of Form3: every work in table order, shown 80 to a page.
class WorksList {
public:
    static constexpr int kCells = 80;

    explicit WorksList(store::CharacterStore& store);

    // Reads every work afresh and shows the first page. A read the store refuses
    // leaves the list empty and returns false, with the reason in lastError().
    bool load();

    int count() const { return static_cast<int>(entries_.size()); }
    const QList<WorkEntry>& entries() const { return entries_; }
    int pageOffset() const { return pageOffset_; }
    // The title cell k shows, empty beyond the list.
    QString cellTitle(int cell) const;

    // "上一页" and "下一页": false when the page stays as it was.
    bool previousPage();
    bool nextPage();

    // A click on cell k: a cell that shows a title selects its work; every
    // click moves the selected index.
    void click(int cell);
    const QString& selectedId() const { return selectedId_; }
    int selectedIndex() const { return selectedIndex_; }

    // What the composing window shows for the work at `index` (a cell beyond
    // the list has no title). The pattern is read afresh from the pattern book
    // the work names; a name that is not a pattern book finds nothing.
    ReopenedWork reopen(int index);

    enum class DeleteOutcome { Nothing, Deleted, Gone, Failed };
    // Deletes the selected work (after the window has asked) and reloads the
    // list; the selection goes with the work (a failure keeps it). Failed
    // leaves the engine's message in lastError().
    DeleteOutcome deleteSelected();
    const QString& lastError() const { return lastError_; }

private:
    store::CharacterStore& store_;
    QList<WorkEntry> entries_;
    int pageOffset_ = 0;
    QString selectedId_;
    int selectedIndex_ = -1;
    QString lastError_;
};

}  // namespace quillora::works
