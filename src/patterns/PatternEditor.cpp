#include "patterns/PatternEditor.h"

#include "analysis/Metre.h"
#include "store/CharacterStore.h"
#include "text/PlainText.h"

#include <algorithm>
#include <cmath>

namespace quillora::patterns {

using store::Access;
using text::trimBlanks;

namespace {

const QString kMarkText = QString(PatternEditor::kMark);

// Text5 holds the id as text; the store compares it as the number it is.
QVariant idValue(const QString& id)
{
    bool ok = false;
    const qlonglong n = id.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(id);
}

}  // namespace

QStringList splitStoredLines(const QString& stored, int* dashes)
{
    QString rest = trimBlanks(stored);
    QStringList lines;
    for (qsizetype p; (p = rest.indexOf(u'-')) >= 0;) {
        lines << trimBlanks(rest.left(p));
        rest = rest.mid(p + 1);
    }
    if (dashes)
        *dashes = static_cast<int>(lines.size());
    lines << trimBlanks(rest);
    return lines;
}

QString joinStoredLines(const QStringList& lines)
{
    qsizetype used = lines.size();
    while (used > 0 && lines[used - 1].isEmpty())
        --used;
    used = std::max<qsizetype>(used, PatternEditor::kRows);
    QString stored;
    for (qsizetype i = 0; i < used; ++i)
        stored += lines.value(i) + u'-';
    return trimBlanks(stored);
}

PatternEditor::PatternEditor(store::CharacterStore& store) : store_(store)
{
    for (int i = 0; i < kRows; ++i)
        rows_ << QString();
}

bool PatternEditor::load()
{
    listBase_ = 0;
    bookName_ = QString::fromUtf8(kCommonBook);
    const bool read = reload();
    fillList();
    return read;
}

bool PatternEditor::reload()
{
    QVector<PatternRow> rows;
    if (!readPatternBook(store_, rows))
        return false;
    ids_.clear();
    titles_.clear();
    patterns_.clear();
    examples_.clear();
    for (const PatternRow& row : rows) {
        ids_ << row.id;
        titles_ << row.title;
        patterns_ << row.pattern;
        examples_ << row.example;
    }
    count_ = static_cast<int>(rows.size());
    return true;
}

void PatternEditor::fillList()
{
    for (int i = 0; i < kRows; ++i)
        rows_[i] = titles_.value(listBase_ + i);
}

void PatternEditor::previousPage()
{
    pageStart_ = std::max(pageStart_ - kRows, 0);
    listBase_ = pageStart_;
    fillList();
}

void PatternEditor::nextPage()
{
    if (pageStart_ >= count_)
        return;
    pageStart_ += kRows;
    listBase_ = pageStart_;
    fillList();
}

void PatternEditor::clearMarks()
{
    for (QString& row : rows_)
        row.remove(kMark);
    for (QString& title : titles_)
        title.remove(kMark);
}

void PatternEditor::setLine(QStringList& lines, int i, const QString& text)
{
    if (i < 0)
        return;
    while (lines.size() <= i)
        lines << QString();
    lines[i] = text;
}

void PatternEditor::choose(int index)
{
    if (index < 0 || index >= kRows)
        return;
    const int pos = listBase_ + index;
    clearMarks();
    setLine(titles_, pos, kMarkText + titles_.value(pos));
    rows_[index] = kMarkText + rows_[index];

    title_ = titles_[pos];
    title_.remove(kMark);
    thumbTop_ = kThumbTop;
    scrollTop_ = 0;
    id_ = ids_.value(pos);
    patternLines_ = splitStoredLines(patterns_.value(pos), &lineCount_);
    exampleLines_ = splitStoredLines(examples_.value(pos));
}

void PatternEditor::setPatternBox(int row, const QString& text)
{
    setLine(patternLines_, scrollTop_ + row, text);
}

void PatternEditor::setExampleBox(int row, const QString& text)
{
    setLine(exampleLines_, scrollTop_ + row, text);
}

void PatternEditor::appendSymbol(const QString& symbol)
{
    setPatternBox(currentRow_, patternBox(currentRow_) + symbol);
}

void PatternEditor::scrollUp()
{
    scrollTop_ = std::max(scrollTop_ - 1, 0);
    if (lineCount_ != 0)
        thumbTop_ = std::max(thumbTop_ - 5000.0 / lineCount_, kThumbTop);
}

void PatternEditor::scrollDown()
{
    if (lineCount_ != 0)
        thumbTop_ += 8520.0 / lineCount_;
    if (thumbTop_ > kThumbDownStop)
        thumbTop_ = kThumbDownStop;
    else
        ++scrollTop_;
}

void PatternEditor::pressThumb(double y)
{
    dragging_ = true;
    grabY_ = y;
}

void PatternEditor::moveThumb(double y)
{
    if (!dragging_ || lineCount_ <= 0)
        return;
    thumbTop_ = std::clamp(y - grabY_ + thumbTop_, kThumbTop, kThumbBottom);
    scrollTop_ = static_cast<int>(std::floor((thumbTop_ - kThumbTop) * (lineCount_ / 19.0) / 221.0));
}

void PatternEditor::showTitleInLabel2()
{
    label2Caption_ = title_;
    label2Visible_ = true;
}

// Emptying every box empties the lines behind them too, so that no line left
// from an earlier pattern is stored with the next one.
void PatternEditor::emptyLineBoxes()
{
    patternLines_.clear();
    exampleLines_.clear();
}

SaveOutcome PatternEditor::modify()
{
    const QString pattern = joinStoredLines(patternLines_);
    const QString example = joinStoredLines(exampleLines_);
    SaveOutcome outcome;
    if (id_.isEmpty()) {
        outcome.message = QStringLiteral("没有选定词谱，未作修改!");
    } else if (!store_.Open(QStringLiteral("select *from 常用词谱 where id=?"), idValue(id_), Access::Write)) {
        outcome.message = QStringLiteral("修改未能存储：") + store_.lastError();
    } else if (store_.RecordCount() == 0) {
        outcome.message = QStringLiteral("词谱库中已没有这一词谱，未作修改!");
    } else {
        outcome.stored = store_.setField(QStringLiteral("篇名"), trimBlanks(title_)) &&
                         store_.setField(QStringLiteral("格律"), pattern) &&
                         store_.setField(QStringLiteral("正文"), example) && store_.Update();
        outcome.message =
            outcome.stored ? QStringLiteral("修改存储完毕!") : QStringLiteral("修改未能存储：") + store_.lastError();
    }
    store_.Close();

    listBase_ = 0;
    reload();
    fillList();
    return outcome;
}

SaveOutcome PatternEditor::add()
{
    const QString pattern = joinStoredLines(patternLines_);
    const QString example = joinStoredLines(exampleLines_);
    const QString title = trimBlanks(title_);
    SaveOutcome outcome;
    qint64 added = -1;
    QString error;
    if (store_.Open(QStringLiteral("select *from 常用词谱"), Access::Write)) {
        store_.AddNew();
        // An untitled row is stored without a title, so the purge below takes it away again.
        if (store_.setField(QStringLiteral("篇名"), title.isEmpty() ? QVariant() : QVariant(title)) &&
            store_.setField(QStringLiteral("格律"), pattern) && store_.setField(QStringLiteral("正文"), example) &&
            store_.Update())
            added = store_.id();
    }
    if (added < 0)
        error = store_.lastError();
    store_.Close();

    qint64 purged = -1;
    if (store_.Open(QStringLiteral("select *from 常用词谱 where 篇名 is  null"), Access::Write) &&
        store_.RecordCount() > 0) {
        const qint64 id = store_.id();
        if (store_.Delete())
            purged = id;
    }
    store_.Close();

    outcome.stored = added >= 0 && purged != added;
    if (outcome.stored)
        outcome.message = QStringLiteral("存储完毕!");
    else if (added >= 0)
        outcome.message = QStringLiteral("篇名为空，未能存储!");
    else
        outcome.message = QStringLiteral("未能存储：") + error;

    listBase_ = 0;
    reload();
    // What was not stored stays in the boxes, so the writer can mend it and try again.
    if (outcome.stored) {
        emptyLineBoxes();
        title_.clear();
        id_.clear();
    }
    fillList();
    return outcome;
}

void PatternEditor::remove(bool confirmed)
{
    if (id_.isEmpty())
        return;
    if (confirmed) {
        if (!store_.Open(QStringLiteral("select *from 常用词谱 where id =?"), idValue(id_), Access::Write))
            return;
        // The row is gone as soon as Delete returns; there is nothing left to Update.
        const bool deleted = store_.Delete();
        store_.Close();
        if (!deleted || !reload())
            return;
        listBase_ = 0;
        fillList();
        emptyLineBoxes();
    }
    label2Caption_.clear();
    emptyLineBoxes();
    title_.clear();
    id_.clear();
}

void PatternEditor::refresh()
{
    id_.clear();
    title_.clear();
    emptyLineBoxes();
    bookName_ = QString::fromUtf8(kCommonBook);
    listBase_ = 0;
    if (!reload())
        return;
    fillList();
}

void PatternEditor::clear()
{
    emptyLineBoxes();
    title_.clear();
    id_.clear();
    thumbTop_ = kThumbTop;
}

}  // namespace quillora::patterns
