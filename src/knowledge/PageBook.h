#pragma once

#include <QString>
#include <QVector>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::knowledge {

// The knowledge pages: every row of 常识 as a numbered page, in the order the
// store returns them. Page numbers count from 1; a number outside the book
// (0 after paging forward through an empty book, or one past the end after an
// insertion there) shows as an empty page without an id.
//
// The book is a copy of the table, read again after every change; the current
// page number is kept here so that it survives hiding the window.
class PageBook {
public:
    enum class Where { Before, After };

    explicit PageBook(store::CharacterStore& store);

    // Reads the whole table again; the current page number is left alone.
    // False (with the store's message in error()) when the table cannot be read.
    bool load();

    int pageCount() const { return static_cast<int>(ids_.size()); }
    int currentPage() const { return current_; }
    void setCurrentPage(int page) { current_ = page; }

    // Empty for a page number outside the book.
    QString id(int page) const;
    QString title(int page) const;
    QString text(int page) const;

    // Paging stops at page 1 and at the last page (which is 0 for an empty book).
    void previous();
    void next();

    // Adds a blank page before or after the current one and makes it current.
    // The new row is appended and every row's title and text are then moved one
    // row on from the insertion point; ids stay with their rows. All of it runs
    // in one transaction, so a failure leaves the table as it was.
    bool insertBlank(Where where);

    // Both address the row by the id shown with the page (empty: nothing to do,
    // reported as false with an empty error()).
    bool remove(const QString& id);
    // Title and text are stored as typed, blanks included.
    bool save(const QString& id, const QString& title, const QString& text);

    const QString& error() const { return error_; }

    // What a blank page says until it is written.
    static QString blankTitle() { return QStringLiteral("输入标题...."); }
    static QString blankText() { return QStringLiteral("输入内容...."); }

private:
    bool fail();
    bool addBlankAt(int k);

    store::CharacterStore& store_;
    QVector<QString> ids_;
    QVector<QString> titles_;
    QVector<QString> texts_;
    int current_ = 1;
    QString error_;
};

}  // namespace quillora::knowledge
