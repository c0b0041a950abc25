#include "works/WorksList.h"

#include "analysis/Metre.h"
#include "analysis/PatternPick.h"
#include "store/CharacterStore.h"
#include "text/PlainText.h"

namespace quillora::works {

using store::Access;

namespace {

constexpr int kMaxBodyLines = 1000;
constexpr int kMaxLineLength = 1000;

}  // namespace

QString bodyLines(const QString& storedBody)
{
    QString out;
    QString rest = storedBody;
    for (int line = 0; line < kMaxBodyLines; ++line) {
        const qsizetype bar = rest.indexOf(u'|');
        out += rest.left(bar < 0 ? rest.size() : bar).left(kMaxLineLength) + QStringLiteral("\r\n");
        if (bar < 0)
            break;
        rest = text::trimBlanks(rest.mid(bar + 1));
    }
    return out;
}

WorksList::WorksList(store::CharacterStore& store) : store_(store) { }

bool WorksList::load()
{
    entries_.clear();
    pageOffset_ = 0;
    if (!store_.Open(QStringLiteral("select *from 作品"), Access::Read)) {
        lastError_ = store_.lastError();
        return false;
    }
    const int n = store_.RecordCount();
    entries_.reserve(n);
    for (int i = 0; i < n; ++i) {
        entries_.append({store_.id(), store_.text(QStringLiteral("篇名")), store_.text(QStringLiteral("正文")),
                         store_.text(QStringLiteral("词牌名"))});
        store_.movenext();
    }
    store_.Close();
    return true;
}

QString WorksList::cellTitle(int cell) const
{
    const qsizetype index = static_cast<qsizetype>(pageOffset_) + cell;
    return cell >= 0 && cell < kCells && index < entries_.size() ? entries_[index].title : QString();
}

bool WorksList::previousPage()
{
    if (pageOffset_ <= 0)
        return false;
    pageOffset_ = std::max(0, pageOffset_ - kCells);
    return true;
}

bool WorksList::nextPage()
{
    // From the last page this steps once onto an empty page, and stops there.
    if (pageOffset_ >= count())
        return false;
    pageOffset_ += kCells;
    return true;
}

void WorksList::click(int cell)
{
    const int index = pageOffset_ + cell;
    if (!cellTitle(cell).isEmpty())
        selectedId_ = QString::number(entries_[index].id);
    selectedIndex_ = index;
}

ReopenedWork WorksList::reopen(int index)
{
    ReopenedWork work;
    work.book = analysis::kCommonPatternBook;
    if (index < 0 || index >= count() || entries_[index].title.isEmpty())
        return work;
    const WorkEntry& entry = entries_[index];
    work.hasTitle = true;
    work.Text4 = entry.title;
    work.Text2 = bodyLines(entry.body);

    // The pattern book comes from the first work of that title; it is data
    // (an imported file may bring any text), so only a pattern book is read.
    QString book;
    if (store_.Open(QStringLiteral("select *from 作品 where 篇名=?"), entry.title)) {
        book = store_.text(QStringLiteral("词谱名"));
        store_.Close();
    }
    if (!store::isPatternBookTable(book))
        return work;
    work.book = book;
    if (!store_.Open(QStringLiteral("select *from ") + book + QStringLiteral(" where 篇名=?"), entry.tuneName))
        return work;
    if (store_.RecordCount() > 0) {
        const analysis::PatternPick pick =
            analysis::pickPattern(store_.text(QStringLiteral("篇名")), store_.text(QStringLiteral("格律")),
                                  store_.text(QStringLiteral("正文")), book);
        work.Label1_1 = pick.Label1_1;
        work.Text5 = pick.Text5;
        work.Text3 = pick.Text3;
    }
    store_.Close();
    return work;
}

WorksList::DeleteOutcome WorksList::deleteSelected()
{
    if (selectedId_.isEmpty())
        return DeleteOutcome::Nothing;
    DeleteOutcome outcome = DeleteOutcome::Deleted;
    if (!store_.Open(QStringLiteral("select *from 作品 where id=?"), selectedId_.toLongLong(), Access::Write)) {
        outcome = DeleteOutcome::Failed;
    } else if (store_.RecordCount() == 0) {
        outcome = DeleteOutcome::Gone;
    } else if (!store_.Delete()) {
        outcome = DeleteOutcome::Failed;
    }
    if (outcome == DeleteOutcome::Failed)
        lastError_ = store_.lastError();
    store_.Close();
    // The work is gone: nothing is selected until the next click.
    if (outcome != DeleteOutcome::Failed) {
        selectedId_.clear();
        selectedIndex_ = -1;
    }
    load();
    return outcome;
}

}  // namespace quillora::works
