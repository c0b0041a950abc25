#pragma once

#include "text/PlainText.h"

#include <QString>
#include <QVector>

#include <functional>

namespace quillora::store {
class CharacterStore;
}

// What the composing window does, apart from its controls. Box texts use
// CR LF line breaks, as the stored works and the judgement expect.
namespace quillora::compose {

inline const QString kNewRhymeBook = QStringLiteral("中华新韵");
inline const QString kPingshuiRhymeBook = QStringLiteral("平水韵");
inline const QString kInitialTitle = QStringLiteral("在此处写作品标题");
inline const QString kInitialBody = QStringLiteral("在此处撰写诗词\r\n");

using text::trimBlanks;

// The stored form of a box: every CR LF replaced by mark ("|" for a body,
// "-" for a pattern), then trimmed.
QString encodeLines(const QString& text, const QString& mark);

// The rhyme book the book button steps to: 中华新韵 → 平水韵 → 词林正韵 →
// 中华通韵 → 中华新韵; from a name that is no book, 中华新韵.
QString switchedRhymeBook(const QString& active);

// Label1_DblClick: the tune name followed by a point.
QString titleFromPattern(const QString& tuneName);

// ---- Saving (保存) ----

struct WorkToSave {
    QString title;     // Text4 as typed
    QString body;      // Text2
    QString pattern;   // Text5
    QString tuneName;  // Label1(1)
    // The pattern book the pattern came from, stored in 词谱名; anything but
    // a pattern-book table is stored as 常用词谱.
    QString book = QStringLiteral("常用词谱");
};

enum class SaveOutcome {
    NoTitle,            // empty title: refused without a word
    Declined,           // "真的要保存当前数据吗？" answered No
    OverwriteDeclined,  // "有同名文件，要覆盖原有的文件吗？" answered No
    Added,
    Overwritten,
    Failed,             // the store refused the row; error says why
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::NoTitle;
    QString body;   // Text2 afterwards (a new work gains a line break)
    QString error;  // the engine's message when Failed
};

inline const QString kAskSave = QStringLiteral("真的要保存当前数据吗？");
inline const QString kAskOverwrite = QStringLiteral("有同名文件，要覆盖原有的文件吗？");
inline const QString kNotSaved = QStringLiteral("作品没有保存：");

// Image12_Click without the window. ask: a yes/no question, true for Yes.
SaveResult saveWork(store::CharacterStore& store, const WorkToSave& work,
                    const std::function<bool(const QString&)>& ask);

// ---- Printing (打印) ----

struct PrintLine {
    QString text;
    int pointSize = 0;  // 0: the printer's size in force when printing starts
};

inline const QString kPrintRule = QStringLiteral("-----------------------------------");

// The printed page: heading with title and date, the rule, the body at 18
// points line by line, the rule again.
QVector<PrintLine> printedLines(const QString& title, const QString& body, const QString& date);

}  // namespace quillora::compose
