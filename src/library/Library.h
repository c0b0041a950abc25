#pragma once

#include "library/PoemIndex.h"
#include "text/PlainText.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::library {

// Both lists show 19 rows and page by 19.
inline constexpr int kPageSize = 19;
// The lists hold the first 10,001 rows of a query; the counts cover them all.
inline constexpr int kListCapacity = 10001;
// Put in front of the selected author's name and the selected work's title.
inline const QString kMark = QStringLiteral("●");

// The boxes between the lists: title (Text6), author (Text7) and poem (Text4).
struct Boxes {
    QString title;
    QString author;
    QString poem;
    bool poemVisible = true;
};

// One entry of the works list; its poem text is read by id when it is chosen.
struct WorkEntry {
    qint64 id = 0;  // 0: an entry no row filled
    QString title;
    QString author;
};

// The poetry library behind the window Form5: the authors list and the works
// list with their pages and selection marks, the boxes, the searches by pinyin
// initials, and the edits that keep the stored initials in step.
class Library {
public:
    explicit Library(store::CharacterStore& store);

    // Lists. Each load empties its list, fills it from the first rows found and
    // shows its first page.
    void loadAllAuthors();                           // SELECT * from 作者
    void loadAuthorsByInitials(const QString& v);    // ... where 拼音 like '%v%'
    void loadAuthorsWithWorks(const QString& name);  // one per author still in 诗词库, 作者 like '%name%'
    void loadAllWorks();                             // SELECT * from 诗词库
    void loadWorksByInitials(const QString& v);      // ... where 拼音 like '%v%'
    void loadWorksByAuthor(const QString& name);     // ... where 作者 = name
    // All authors and all works.
    // False when the store refuses either list (error() says why).
    bool reload();
    // The search box changed to text; blanks around it are ignored.
    void search(const QString& text, bool authorSearchMode, bool workSearchMode);

    int authorCount() const { return authorCount_; }
    int workCount() const { return workCount_; }
    int authorOffset() const { return authorOffset_; }
    int workOffset() const { return workOffset_; }
    // The caption of list row i (0 to 18) on the page shown, mark included.
    QString authorCaption(int i) const;
    QString workCaption(int i) const;
    // Entries by list index; empty past what the last query filled.
    QString authorEntry(int index) const;
    WorkEntry workEntry(int index) const;

    // 上一页 and 下一页 of each list.
    void authorsBack() { back(authorOffset_); }
    void authorsForward() { forward(authorOffset_, authorCount_); }
    void worksBack() { back(workOffset_); }
    void worksForward() { forward(workOffset_, workCount_); }

    // Clicks on list row k.
    void selectAuthor(int k);
    void selectWork(int k);

    Boxes& boxes() { return boxes_; }
    const Boxes& boxes() const { return boxes_; }
    // 0 when no work is chosen; the edits work on it.
    qint64 selectedWorkId() const { return selectedWorkId_; }

    // Adding: trims the author box and tells whether all three boxes hold text.
    bool readyToAdd();
    // Appends the poem in the boxes and, for a new name, its author. False
    // when the poem could not be stored.
    bool addWork();
    // Stores the boxes into the selected work and lists that author's works.
    bool changeWork();
    // Deletes the selected work, relists works and authors, empties the boxes.
    bool deleteWork();
    // Recomputes the initials of every poem and author, all or nothing.
    bool resetInitials();

    // The store's message for the last failed edit.
    const QString& error() const { return error_; }

private:
    static void back(int& offset);
    static void forward(int& offset, int count);
    // An empty author list on its first page.
    void clearAuthors();
    void fillAuthors(const QString& statement, const QVariant& value, const QString& column);
    void fillWorks(const Matches& m);
    bool fail();

    store::CharacterStore& store_;
    PoemIndex index_;

    QStringList authors_;
    int authorCount_ = 0;
    int authorOffset_ = 0;
    int authorMark_ = -1;

    QVector<WorkEntry> works_;
    int workCount_ = 0;
    int workOffset_ = 0;
    int workMark_ = -1;

    Boxes boxes_;
    qint64 selectedWorkId_ = 0;
    QString error_;
};

}  // namespace quillora::library
