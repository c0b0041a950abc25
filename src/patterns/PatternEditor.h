#pragma once

#include "patterns/PatternBook.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace quillora::patterns {

// Cuts a stored 格律 or 正文 at every "-": each piece trimmed is one line, and
// what follows the last "-" is one more line. `dashes` receives the number of "-".
QStringList splitStoredLines(const QString& stored, int* dashes = nullptr);
// The stored form of a pattern's lines: every line up to the last non-empty one
// (never fewer than 19) followed by "-", the whole trimmed of spaces.
QString joinStoredLines(const QStringList& lines);

// How 修改 or 加入 went, and the message the writer is shown.
struct SaveOutcome {
    bool stored = false;
    QString message;
};

// The pattern editor without its window: the book of 常用词谱 with its 19-row
// title list, the chosen pattern's lines behind the 19 pattern and example
// boxes, the scroll bar between them, and the edits of the book.
class PatternEditor {
public:
    static constexpr int kRows = 19;
    static constexpr char16_t kMark = u'●';
    // The thumb runs between these tops (twips); the down block stops it earlier.
    static constexpr double kThumbTop = 1680;
    static constexpr double kThumbBottom = 6880;
    static constexpr double kThumbDownStop = 6820;

    explicit PatternEditor(store::CharacterStore& store);

    // Form_Load: reads the book and lists titles 0 to 18.
    // False when the store refuses the book (its lastError() tells why).
    bool load();

    // The title list.
    int count() const { return count_; }
    int pageStart() const { return pageStart_; }
    int listBase() const { return listBase_; }
    QString listRow(int i) const { return rows_.value(i); }
    QString titleAt(int position) const { return titles_.value(position); }
    void previousPage();
    void nextPage();
    // A click on list row `index`: chooses the pattern at listBase + index.
    void choose(int index);

    // The chosen pattern: Text4 (title, editable), Text5 (its id), Label1 (the book).
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString id() const { return id_; }
    QString bookName() const { return bookName_; }

    // The line boxes: row i of Text7 and Text8 shows line scrollTop + i.
    QString patternBox(int row) const { return line(patternLines_, scrollTop_ + row); }
    QString exampleBox(int row) const { return line(exampleLines_, scrollTop_ + row); }
    void setPatternBox(int row, const QString& text);
    void setExampleBox(int row, const QString& text);
    QString patternLine(int i) const { return line(patternLines_, i); }
    QString exampleLine(int i) const { return line(exampleLines_, i); }
    // A click in Text7(row) makes it the row the palette appends to.
    void setCurrentRow(int row) { currentRow_ = row; }
    int currentRow() const { return currentRow_; }
    // Appends a palette symbol to the end of the current pattern row.
    void appendSymbol(const QString& symbol);

    // The scroll bar.
    int lineCount() const { return lineCount_; }
    int scrollTop() const { return scrollTop_; }
    double thumbTop() const { return thumbTop_; }
    void scrollUp();
    void scrollDown();
    // Thumb drag; y is the pointer's position on the thumb in twips.
    void pressThumb(double y);
    void moveThumb(double y);
    void releaseThumb() { dragging_ = false; }
    bool draggingThumb() const { return dragging_; }

    // Label2: the up block, which a double-click on the title lends the title.
    QString label2Caption() const { return label2Caption_; }
    bool label2Visible() const { return label2Visible_; }
    void showTitleInLabel2();

    // The edits. 修改 and 加入 report what they stored.
    SaveOutcome modify();
    SaveOutcome add();
    // 删除 needs a chosen pattern; the window asks first and passes the answer.
    bool canRemove() const { return !id_.isEmpty(); }
    void remove(bool confirmed);
    void refresh();
    void clear();

private:
    static QString line(const QStringList& lines, int i) { return lines.value(i); }
    static void setLine(QStringList& lines, int i, const QString& text);
    bool reload();
    void fillList();
    void emptyLineBoxes();
    void clearMarks();

    store::CharacterStore& store_;
    QStringList ids_, titles_, patterns_, examples_;
    int count_ = 0;
    int pageStart_ = 0;
    int listBase_ = 0;
    QStringList rows_;  // captions of Label4(0) to Label4(18)

    QString title_, id_, bookName_;
    QStringList patternLines_, exampleLines_;
    int lineCount_ = 0;
    int scrollTop_ = 0;
    int currentRow_ = 0;
    double thumbTop_ = kThumbTop;
    bool dragging_ = false;
    double grabY_ = 0;
    QString label2Caption_;
    bool label2Visible_ = true;
};

}  // namespace quillora::patterns
