#pragma once

#include "analysis/Judgement.h"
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
// The hints the empty title and poem boxes show; never text of the work.
inline const QString kTitleHint = QStringLiteral("在此处写作品标题");
inline const QString kBodyHint = QStringLiteral("在此处撰写诗词");

using text::trimBlanks;

// The stored form of a box: every CR LF replaced by mark ("|" for a body,
// "-" for a pattern), then trimmed.
QString encodeLines(const QString& text, const QString& mark);

// The rhyme book the book button steps to: 中华新韵 → 平水韵 → 词林正韵 →
// 中华通韵 → 中华新韵; from a name that is no book, 中华新韵.
QString switchedRhymeBook(const QString& active);

// Label1_DblClick: the tune name followed by a point.
QString titleFromPattern(const QString& tuneName);

// A poem as it is kept: blank lines at its end dropped and every line ended
// by CR LF, so that a body stored and read back is the body saved.
QString tidyBody(const QString& body);

// ---- Leaving (退出) ----

inline const QString kAskQuit = QStringLiteral("作品尚未保存，确定退出吗？");

// What the writer last saved or opened; the start is an empty work.
struct SavedWork {
    QString title;
    QString body;  // tidied
};

// Whether 退出 would lose something: the title or the poem differs from the
// work last saved or opened, and there is something to lose.
bool hasUnsavedChanges(const SavedWork& saved, const QString& title, const QString& body);

// ---- Results ----

// Whether the result columns show a judgement (a switch of the rhyme book
// then judges again, so that no result stands under another book's name).
bool judgementOnShow(const analysis::ComposeBoxes& boxes);

// The judged poem as plain text for sharing: title, tune and book, every
// poem line with its tone marks and its pattern marks beneath, the rhyme
// feet and the summary.
QString judgementText(const analysis::ComposeBoxes& boxes);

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
    OverwriteDeclined,  // "有同名作品，要覆盖原有的作品吗？" answered No
    Added,
    Overwritten,
    Failed,  // the store refused the row; error says why
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::NoTitle;
    QString error;  // the engine's message when Failed
};

inline const QString kAskSave = QStringLiteral("真的要保存当前数据吗？");
inline const QString kAskOverwrite = QStringLiteral("有同名作品，要覆盖原有的作品吗？");
inline const QString kNotSaved = QStringLiteral("作品没有保存：");

// Image12_Click without the window. ask: a yes/no question, true for Yes.
// The body is stored tidied, each line followed by "|"; the boxes are left
// as they are.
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

inline const QString kNoPrinter = QStringLiteral("没有可用的打印机。可以先看打印预览，或把这一页存为PDF文件。");
inline const QString kPrintPreview = QStringLiteral("打印预览");
inline const QString kSaveAsPdf = QStringLiteral("存为PDF");
inline const QString kPrintFailed = QStringLiteral("打印机没有接受这一页，没有打印。");
inline const QString kPdfNotSaved = QStringLiteral("PDF文件没有存成：");
inline const QString kImageNotSaved = QStringLiteral("图片没有存成：");

// The knowledge page F1 opens: the first whose title begins so.
inline const QString kMarksPage = QStringLiteral("判断标记");

}  // namespace quillora::compose
