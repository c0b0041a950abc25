#pragma once

#include "analysis/PatternPick.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace quillora::store {
class CharacterStore;
}

// The forms of one tune across the pattern books, and the form whose line
// structure is the poem's.
namespace quillora::analysis {

// A 篇名 without what follows "·": the form number (格二) in 常用词谱 and the
// 钦定词谱, the example's title in 白香词谱.
QString tuneNameOf(const QString& title);
// The other names a row's 正文 gives its tune in a line of its own
// ("又名：苍梧谣、十六字令", "又名何满子"), in order.
QStringList aliasesOf(const QString& example);
// One of the sixteen regulated-verse patterns of 常用词谱 (五绝… to 七律…).
bool isRegulatedVerse(const QString& title);

// One stored row of a pattern book, as a candidate form of a tune.
struct TuneForm {
    QString book;   // the table
    QString title;  // 篇名
    PatternPick pick;
    QStringList aliases;       // aliasesOf its 正文
    QVector<int> lineLengths;  // formLineLengths of its 格律 and 正文
};

// The form a row (篇名, 格律, 正文) of `book` stands for.
TuneForm tuneForm(const QString& book, const QString& title, const QString& pattern, const QString& example);

// Every row of the three pattern books, books in browser order and rows in
// table order, the regulated-verse rows left out. A book that cannot be read
// is skipped and sets *failed.
QVector<TuneForm> readTuneForms(store::CharacterStore& store, bool* failed = nullptr);

// The forms of the tune `name` (a 篇名 counts by its tune name) among `all`:
// the rows of that name, the rows whose 正文 gives it as an alias, and the
// rows named by an alias the tune's own rows give. Order is kept.
QVector<TuneForm> formsOfTune(const QString& name, const QVector<TuneForm>& all);

// The characters of each poem line, blank lines left out; a line that ends
// at a 读 pause ("、") is joined with the next one.
QVector<int> poemLineLengths(const QString& poem);
// The symbols of each pattern line ("-" closes one); a line whose example
// line ends at a 读 pause is joined with the next, as a poem's would be.
QVector<int> formLineLengths(const QString& pattern, const QString& example);

struct FormCandidate {
    int form = 0;       // index into the forms
    bool fits = false;  // the form's line lengths are the poem's, line by line
    int lineGap = 0;    // how many lines the form has more or fewer than the poem
};

// The forms in the order of preference: those that fit first, then by the
// smallest line gap. Candidates equal in both keep book and table order;
// among those a verdict may prefer the one with the fewest faults.
QVector<FormCandidate> rankForms(const QVector<TuneForm>& forms, const QString& poem);
// The first of rankForms; nothing when there are no forms.
std::optional<int> chooseForm(const QVector<TuneForm>& forms, const QString& poem);

}  // namespace quillora::analysis
