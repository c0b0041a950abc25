#include "compose/ComposeLogic.h"

#include "analysis/RhymeBook.h"
#include "store/CharacterStore.h"

#include <QStringList>

#include <algorithm>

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

QString titleFromPattern(const QString& tuneName)
{
    return tuneName + QStringLiteral(".");
}

namespace {

// A box's lines, blank lines at its end dropped.
QStringList linesOf(const QString& box)
{
    QStringList lines = text::toLf(box).split(u'\n');
    while (!lines.isEmpty() && trimBlanks(lines.last()).isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

QString tidyBody(const QString& body)
{
    const QStringList lines = linesOf(body);
    QString out;
    for (const QString& line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

bool hasUnsavedChanges(const SavedWork& saved, const QString& title, const QString& body)
{
    const QString tidy = tidyBody(body);
    if (trimBlanks(title).isEmpty() && tidy.isEmpty())
        return false;  // nothing to lose
    return title != saved.title || tidy != saved.body;
}

bool judgementOnShow(const analysis::ComposeBoxes& boxes)
{
    return !boxes.Label2.isEmpty() || !trimBlanks(boxes.Text6).isEmpty() || !boxes.Label4.isEmpty();
}

QString judgementText(const analysis::ComposeBoxes& b)
{
    QStringList out;
    out << (trimBlanks(b.Text4).isEmpty() ? QStringLiteral("（无题）") : trimBlanks(b.Text4));
    QString about;
    if (!b.Label1_1.isEmpty())
        about = QStringLiteral("词牌：") + b.Label1_1 + QStringLiteral("　");
    out << about + QStringLiteral("韵书：") + b.Command2;
    out << QString();
    const QStringList poem = linesOf(b.Text2);
    const QStringList tones = linesOf(b.Text6);
    const QStringList marks = linesOf(b.Text8);
    const qsizetype n = std::max({poem.size(), tones.size(), marks.size()});
    for (qsizetype i = 0; i < n; ++i) {
        for (const QStringList* column : {&poem, &tones, &marks}) {
            const QString line = column->value(i);
            if (!trimBlanks(line).isEmpty())
                out << line;
        }
        out << QString();
    }
    if (!b.Label2.isEmpty() || !b.Label3.isEmpty())
        out << QStringLiteral("标记：") + QStringList {b.Label2, b.Label3}.join(QStringLiteral("  ")).simplified()
            << QString();
    const QStringList rhymes = linesOf(b.Text12);
    if (!rhymes.isEmpty())
        out << QStringLiteral("韵脚：") << rhymes << QString();
    if (!trimBlanks(b.Label4).isEmpty())
        out << QStringLiteral("判断：") << linesOf(b.Label4);
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out.join(u'\n') + u'\n';
}

namespace {

// Writes the columns a save owns into the cursor's current (or new) row.
bool writeWork(store::CharacterStore& store, const QString& title, const WorkToSave& work)
{
    return store.setField(QStringLiteral("篇名"), title) &&
           store.setField(QStringLiteral("正文"), encodeLines(tidyBody(work.body), QStringLiteral("|"))) &&
           store.setField(QStringLiteral("格律"), encodeLines(work.pattern, QStringLiteral("-"))) &&
           store.setField(QStringLiteral("词牌名"), work.tuneName) &&
           store.setField(QStringLiteral("词谱名"),
                          store::isPatternBookTable(work.book) ? work.book : QStringLiteral("常用词谱")) &&
           store.Update();
}

SaveResult failed(store::CharacterStore& store)
{
    SaveResult result {SaveOutcome::Failed, store.lastError()};
    if (result.error.isEmpty())
        result.error = QStringLiteral("the work was not found");
    store.Close();
    return result;
}

}  // namespace

SaveResult saveWork(store::CharacterStore& store, const WorkToSave& work,
                    const std::function<bool(const QString&)>& ask)
{
    SaveResult result {SaveOutcome::NoTitle, {}};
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
            store.RecordCount() == 0 || !writeWork(store, work.title, work))
            return failed(store);
        store.Close();
        result.outcome = SaveOutcome::Overwritten;
        return result;
    }

    if (!store.Open(QStringLiteral("select *from 作品"), Access::Write))
        return failed(store);
    store.AddNew();
    if (!writeWork(store, trimBlanks(work.title), work))
        return failed(store);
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
