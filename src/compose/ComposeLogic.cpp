#include "compose/ComposeLogic.h"

#include "analysis/RhymeBook.h"
#include "store/CharacterStore.h"

#include <QStringList>

namespace quillora::compose {

using store::Access;

QString encodeLines(const QString& text, const QString& mark)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), mark);
    return trimBlanks(s);
}

QString switchedRhymeBook(const QString& active)
{
    const auto book = analysis::rhymeBookFromName(active);
    return book ? analysis::rhymeBookName(analysis::nextRhymeBook(*book)) : kNewRhymeBook;
}

QString titleFromPattern(const QString& tuneName) { return tuneName + QStringLiteral("."); }

namespace {

// Writes the columns a save owns into the cursor's current (or new) row.
bool writeWork(store::CharacterStore& store, const QString& title, const WorkToSave& work, const QString& body)
{
    return store.setField(QStringLiteral("篇名"), title) &&
           store.setField(QStringLiteral("正文"), encodeLines(body, QStringLiteral("|"))) &&
           store.setField(QStringLiteral("格律"), encodeLines(work.pattern, QStringLiteral("-"))) &&
           store.setField(QStringLiteral("词牌名"), work.tuneName) &&
           store.setField(QStringLiteral("词谱名"), store::isPatternBookTable(work.book) ? work.book
                                                                                      : QStringLiteral("常用词谱")) &&
           store.Update();
}

SaveResult failed(store::CharacterStore& store, QString body)
{
    SaveResult result{SaveOutcome::Failed, std::move(body), store.lastError()};
    if (result.error.isEmpty())
        result.error = QStringLiteral("the work was not found");
    store.Close();
    return result;
}

}  // namespace

SaveResult saveWork(store::CharacterStore& store, const WorkToSave& work,
                    const std::function<bool(const QString&)>& ask)
{
    SaveResult result{SaveOutcome::NoTitle, work.body, {}};
    if (work.title.isEmpty())
        return result;
    if (!ask(kAskSave)) {
        result.outcome = SaveOutcome::Declined;
        return result;
    }

    // The title as typed finds the stored work; a failed look-up saves as new.
    int found = 0;
    qint64 firstId = 0;
    if (store.Open(QStringLiteral("select *from 作品 where 篇名 =?"), work.title, Access::Read)) {
        found = store.RecordCount();
        if (found > 0)
            firstId = store.id();
    }
    store.Close();

    if (found > 0) {
        if (!ask(kAskOverwrite)) {
            result.outcome = SaveOutcome::OverwriteDeclined;
            return result;
        }
        if (!store.Open(QStringLiteral("select*from 作品 where id=?"), firstId, Access::Write) ||
            store.RecordCount() == 0 || !writeWork(store, work.title, work, work.body))
            return failed(store, result.body);
        store.Close();
        result.outcome = SaveOutcome::Overwritten;
        return result;
    }

    result.body = work.body + QStringLiteral("\r\n");
    if (!store.Open(QStringLiteral("select *from 作品"), Access::Write))
        return failed(store, result.body);
    store.AddNew();
    if (!writeWork(store, trimBlanks(work.title), work, result.body))
        return failed(store, result.body);
    store.Close();

    // One untitled work is cleared away with every new one; an empty result
    // leaves nothing to delete, and that is no fault.
    if (store.Open(QStringLiteral("select *from 作品 where 篇名 is  null"), Access::Write) && store.RecordCount() > 0)
        store.Delete();
    store.Close();
    result.outcome = SaveOutcome::Added;
    return result;
}

QVector<PrintLine> printedLines(const QString& title, const QString& body, const QString& date)
{
    QVector<PrintLine> lines;
    lines.push_back({trimBlanks(title) + QStringLiteral("(") + date + QStringLiteral(")"), 0});
    lines.push_back({kPrintRule, 0});
    QString text = trimBlanks(body);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    for (const QString& line : text.split(u'\n'))
        lines.push_back({line, 18});
    lines.push_back({kPrintRule, 18});
    return lines;
}

}  // namespace quillora::compose
