#include "knowledge/PageBook.h"

#include "store/CharacterStore.h"

namespace quillora::knowledge {

using store::Access;
using store::CharacterStore;

namespace {

const QString kBook = QStringLiteral("select *from 常识");
const QString kDeleteRow = QStringLiteral("select *from 常识 where id =?");
const QString kSaveRow = QStringLiteral("select *from 常识 where id=?");
const QString kTitle = QStringLiteral("标题");
const QString kText = QStringLiteral("内容");

QString at(const QVector<QString>& column, int page)
{
    return page >= 1 && page <= column.size() ? column[page - 1] : QString();
}

}  // namespace

PageBook::PageBook(CharacterStore& store) : store_(store) { }

bool PageBook::fail()
{
    error_ = store_.lastError();
    store_.Close();
    return false;
}

bool PageBook::load()
{
    if (!store_.Open(kBook))
        return fail();
    const int count = store_.RecordCount();
    QVector<QString> ids, titles, texts;
    ids.reserve(count);
    titles.reserve(count);
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        ids << store_.field(QStringLiteral("id")).toString();
        titles << store_.text(kTitle);
        texts << store_.text(kText);
        store_.movenext();
    }
    store_.Close();
    ids_ = std::move(ids);
    titles_ = std::move(titles);
    texts_ = std::move(texts);
    return true;
}

QString PageBook::id(int page) const
{
    return at(ids_, page);
}
QString PageBook::title(int page) const
{
    return at(titles_, page);
}
QString PageBook::text(int page) const
{
    return at(texts_, page);
}

void PageBook::previous()
{
    current_ = std::max(current_ - 1, 1);
}

void PageBook::next()
{
    current_ = std::min(current_ + 1, pageCount());
}

bool PageBook::insertBlank(Where where)
{
    error_.clear();
    bool inserted = false;
    {
        CharacterStore::Transaction transaction(store_);
        inserted =
            transaction.active() && addBlankAt(where == Where::After ? current_ + 1 : current_) && transaction.commit();
        if (!inserted && error_.isEmpty())
            error_ = store_.lastError();
        store_.Close();
    }
    if (inserted && where == Where::After)
        ++current_;
    // After a rollback the copy may hold the blank row that is gone again.
    const QString failure = error_;
    const bool reloaded = load();
    if (!inserted) {
        error_ = failure;
        return false;
    }
    return reloaded;
}

bool PageBook::addBlankAt(int k)
{
    if (!store_.Open(kBook, Access::Write))
        return fail();
    store_.AddNew();
    if (!store_.setField(kText, blankText()) || !store_.setField(kTitle, blankTitle()) || !store_.Update())
        return fail();
    store_.Close();

    // The blank row is now the last page; it moves to position k and the pages
    // from k on move one row down. Ids stay where they are.
    if (!load())
        return false;
    const int count = pageCount();
    QVector<QString> titles(count), texts(count);
    for (int i = 1; i <= count; ++i) {
        const int from = i < k ? i : i == k ? count : i - 1;
        titles[i - 1] = title(from);
        texts[i - 1] = text(from);
    }

    // Same statement in the same transaction: the rows come back in the order load() saw.
    if (!store_.Open(kBook, Access::Write))
        return fail();
    for (int i = 0; i < count; ++i) {
        if (!store_.setField(kTitle, titles[i]) || !store_.setField(kText, texts[i]) || !store_.Update())
            return fail();
        store_.movenext();
    }
    store_.Close();
    return true;
}

bool PageBook::remove(const QString& id)
{
    error_.clear();
    if (id.isEmpty())
        return false;
    if (!store_.Open(kDeleteRow, id.toLongLong(), Access::Write))
        return fail();
    if (!store_.Delete())
        return fail();
    store_.Close();
    if (!load())
        return false;
    if (current_ == pageCount() + 1)
        current_ = pageCount();
    return true;
}

bool PageBook::save(const QString& id, const QString& title, const QString& text)
{
    error_.clear();
    if (id.isEmpty())
        return false;
    if (!store_.Open(kSaveRow, id.toLongLong(), Access::Write))
        return fail();
    if (!store_.setField(kText, text) || !store_.setField(kTitle, title) || !store_.Update())
        return fail();
    store_.Close();
    return load();
}

}  // namespace quillora::knowledge
