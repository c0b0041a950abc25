#include "library/Library.h"

#include "store/CharacterStore.h"
#include "text/PinyinInitials.h"

namespace quillora::library {

using text::trimBlanks;

using store::Access;
using text::PinyinInitials;

namespace {

// Counts characters, not UTF-16 units.
int characterCount(const QString& s)
{
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!(s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()))
            ++n;
    }
    return n;
}

QString firstCharacters(const QString& s, int count)
{
    qsizetype i = 0;
    for (int n = 0; n < count && i < s.size(); ++n)
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return s.left(i);
}

QString withoutMark(const QString& s)
{
    return s.startsWith(kMark) ? s.mid(kMark.size()) : s;
}

}  // namespace

Library::Library(store::CharacterStore& store) : store_(store), index_(store) { }

void Library::clearAuthors()
{
    authors_.clear();
    authorCount_ = 0;
    authorOffset_ = 0;
    authorMark_ = -1;
}

void Library::fillAuthors(const QString& statement, const QVariant& value, const QString& column)
{
    clearAuthors();
    // A failing statement leaves the list empty.
    if (!store_.Open(statement, value, Access::Read)) {
        error_ = store_.lastError();
        return;
    }
    authorCount_ = store_.RecordCount();
    const int held = std::min(authorCount_, kListCapacity);
    authors_.reserve(held);
    for (int i = 0; i < held; ++i) {
        authors_ << store_.text(column);
        store_.movenext();
    }
    store_.Close();
}

void Library::loadAllAuthors()
{
    fillAuthors(QStringLiteral("SELECT * from 作者"), {}, QStringLiteral("姓名"));
}

void Library::loadAuthorsByInitials(const QString& v)
{
    fillAuthors(QStringLiteral("SELECT * from 作者 where 拼音 like ? escape '\\'"), store::likeContains(v),
                QStringLiteral("姓名"));
}

void Library::loadAuthorsWithWorks(const QString& name)
{
    // Each author once, represented by the lowest id among his poems: found in
    // the index, as a grouping of every poem in the file would take long.
    clearAuthors();
    if (!index_.refresh()) {
        error_ = index_.error();
        return;
    }
    const Matches m = index_.firstOfEachAuthor(name, kListCapacity);
    authors_.reserve(static_cast<qsizetype>(m.rows.size()));
    for (const int row : m.rows)
        authors_ << index_.author(row);
    authorCount_ = m.count;
}

void Library::fillWorks(const Matches& m)
{
    works_.clear();
    works_.reserve(static_cast<qsizetype>(m.rows.size()));
    for (const int row : m.rows)
        works_.push_back({index_.id(row), index_.title(row), index_.author(row)});
    workCount_ = m.count;
    workOffset_ = 0;
    workMark_ = -1;
}

void Library::loadAllWorks()
{
    index_.refresh();
    fillWorks(index_.all(kListCapacity));
}

void Library::loadWorksByInitials(const QString& v)
{
    index_.refresh();
    fillWorks(index_.withInitials(v, kListCapacity));
}

void Library::loadWorksByAuthor(const QString& name)
{
    index_.refresh();
    fillWorks(index_.byAuthor(name, kListCapacity));
}

bool Library::reload()
{
    error_.clear();
    loadAllAuthors();
    if (!index_.refresh())
        error_ = index_.error();
    loadAllWorks();
    return error_.isEmpty();
}

void Library::search(const QString& text, bool authorSearchMode, bool workSearchMode)
{
    const QString v = trimBlanks(text);
    if (authorSearchMode)
        loadAuthorsByInitials(v);
    if (workSearchMode)
        loadWorksByInitials(v);
}

QString Library::authorEntry(int index) const
{
    return index >= 0 && index < authors_.size() ? authors_[index] : QString();
}

WorkEntry Library::workEntry(int index) const
{
    return index >= 0 && index < works_.size() ? works_[index] : WorkEntry {};
}

QString Library::authorCaption(int i) const
{
    const int index = authorOffset_ + i;
    return (index == authorMark_ ? kMark : QString()) + authorEntry(index);
}

QString Library::workCaption(int i) const
{
    const int index = workOffset_ + i;
    return (index == workMark_ ? kMark : QString()) + workEntry(index).title;
}

void Library::back(int& offset)
{
    offset = std::max(0, offset - kPageSize);
}

void Library::forward(int& offset, int count)
{
    if (offset < count)
        offset += kPageSize;
}

void Library::selectAuthor(int k)
{
    boxes_.poem.clear();
    boxes_.title.clear();
    authorMark_ = -1;
    const int index = authorOffset_ + k;
    loadWorksByAuthor(trimBlanks(authorEntry(index)));
    authorMark_ = index;
    boxes_.author = withoutMark(authorEntry(index));
}

void Library::selectWork(int k)
{
    const int index = workOffset_ + k;
    workMark_ = index;
    const WorkEntry entry = workEntry(index);
    boxes_.poem.clear();
    boxes_.author = withoutMark(entry.author);

    QString poem;
    if (entry.id != 0 && store_.Open(QStringLiteral("select *from 诗词库 where id =?"), entry.id, Access::Read)) {
        poem = store_.text(QStringLiteral("正文"));
        store_.Close();
    }
    // An empty or one-character text hides the poem box until a longer one shows it.
    boxes_.poemVisible = characterCount(poem) > 1;
    if (boxes_.poemVisible)
        boxes_.poem = poem;

    selectedWorkId_ = entry.id;
    boxes_.title = withoutMark(entry.title);
}

bool Library::fail()
{
    error_ = store_.lastError();
    store_.Close();
    return false;
}

bool Library::readyToAdd()
{
    boxes_.author = trimBlanks(boxes_.author);
    return !boxes_.poem.isEmpty() && !boxes_.title.isEmpty() && !boxes_.author.isEmpty();
}

bool Library::addWork()
{
    error_.clear();
    const quint64 before = store_.generation();
    const QString& author = boxes_.author;
    const QString authorInitials = PinyinInitials(author) + u' ';
    qint64 added = 0;

    // Appending needs no rows read (and a condition on id alone would still
    // scan every poem); the statement names the table written.
    bool stored = store_.Open(QStringLiteral("select *from 诗词库 limit 0"), Access::Write);
    if (stored) {
        store_.AddNew();
        stored = store_.setField(QStringLiteral("正文"), boxes_.poem) &&
                 store_.setField(QStringLiteral("标题"), boxes_.title) &&
                 store_.setField(QStringLiteral("作者"), author) &&
                 store_.setField(QStringLiteral("作者拼音"), authorInitials) &&
                 store_.setField(QStringLiteral("拼音"), PinyinInitials(boxes_.title) + u' ') && store_.Update();
        if (stored)
            added = store_.id();
    }
    if (!stored)
        fail();
    store_.Close();

    // A new name gets its row in 作者; failures here leave the poem stored.
    if (store_.Open(QStringLiteral("select *from 作者 where 姓名=?"), author, Access::Write)) {
        if (store_.RecordCount() == 0) {
            store_.AddNew();
            store_.setField(QStringLiteral("姓名"), author);
            store_.setField(QStringLiteral("拼音"), authorInitials);
            store_.Update();
        }
        store_.Close();
    }
    if (stored)
        index_.rowWritten(added, before);
    return stored;
}

bool Library::changeWork()
{
    error_.clear();
    const quint64 before = store_.generation();
    bool ok = store_.Open(QStringLiteral("select *from 诗词库 where id =?"), selectedWorkId_, Access::Write);
    if (ok && store_.RecordCount() == 0) {
        store_.Close();
        error_ = QStringLiteral("该作品已不在诗词库中");
        ok = false;
    } else if (ok) {
        ok = store_.setField(QStringLiteral("标题"), boxes_.title) &&
             store_.setField(QStringLiteral("作者"), boxes_.author) &&
             store_.setField(QStringLiteral("作者拼音"), PinyinInitials(boxes_.author)) &&
             store_.setField(QStringLiteral("拼音"), PinyinInitials(boxes_.title)) &&
             store_.setField(QStringLiteral("正文"), boxes_.poem) && store_.Update();
        if (!ok)
            fail();
        store_.Close();
    } else {
        fail();
    }
    index_.rowWritten(selectedWorkId_, before);
    loadWorksByAuthor(boxes_.author);
    return ok;
}

bool Library::deleteWork()
{
    error_.clear();
    const quint64 before = store_.generation();
    bool ok = store_.Open(QStringLiteral("select *from 诗词库 where id =?"), selectedWorkId_, Access::Write);
    if (!ok) {
        fail();
    } else if (store_.RecordCount() == 0) {
        error_ = QStringLiteral("该作品已不在诗词库中");
        ok = false;
    } else {
        const int n = store_.RecordCount();
        for (int i = 0; i < n && ok; ++i) {
            ok = store_.Delete();
            store_.movenext();
        }
        if (!ok)
            fail();
    }
    store_.Close();
    index_.rowWritten(selectedWorkId_, before);

    const QString author = boxes_.author;
    loadWorksByAuthor(author);
    selectedWorkId_ = 0;
    loadAuthorsWithWorks(author);
    boxes_.poem.clear();
    boxes_.author.clear();
    boxes_.title.clear();
    return ok;
}

bool Library::resetInitials()
{
    error_.clear();
    // Thousands of row updates: one transaction makes them fast and all-or-nothing.
    store::CharacterStore::Transaction transaction(store_);
    if (!transaction.active())
        return fail();

    // The poem texts are not needed; the statement still names the table written.
    if (!store_.Open(QStringLiteral("select id,标题,作者,拼音,作者拼音 from 诗词库"), Access::Write))
        return fail();
    for (int i = 0, n = store_.RecordCount(); i < n; ++i) {
        if (!store_.setField(QStringLiteral("作者拼音"), PinyinInitials(store_.text(QStringLiteral("作者"))) + u' ') ||
            !store_.setField(QStringLiteral("拼音"),
                             firstCharacters(PinyinInitials(store_.text(QStringLiteral("标题"))), 8) + u' ') ||
            !store_.Update())
            return fail();
        store_.movenext();
    }
    store_.Close();

    if (!store_.Open(QStringLiteral("select *from 作者"), Access::Write))
        return fail();
    for (int i = 0, n = store_.RecordCount(); i < n; ++i) {
        if (!store_.setField(QStringLiteral("拼音"), PinyinInitials(store_.text(QStringLiteral("姓名"))) + u' ') ||
            !store_.Update())
            return fail();
        store_.movenext();
    }
    store_.Close();

    if (!transaction.commit())
        return fail();
    return true;
}

}  // namespace quillora::library
