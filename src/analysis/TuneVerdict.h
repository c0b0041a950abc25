#pragma once

#include "analysis/Rules.h"
#include "analysis/TuneForms.h"

#include <QString>
#include <QVector>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::analysis {

// The forms of every tune in the pattern books, read again only after the
// store has changed (an edit in the pattern editor is seen by the next 判断).
class TuneFormCache {
public:
    const QVector<TuneForm>& forms(store::CharacterStore& store);

private:
    QVector<TuneForm> forms_;
    quint64 generation_ = 0;
    bool read_ = false;
};

// A ci judged against the form of its tune that fits it best, among every
// form of the tune in every pattern book (aliases included): the forms whose
// line lengths are the poem's, and of those the one with the fewest faults;
// when none fits, the closest in line count. The verdict's form and book
// name the form taken. A regulated-verse pattern, or a tune no book holds,
// is judged by the pattern given (from patternBook) as it stands.
RulesVerdict judgeByBestForm(TextView poem, const QString& tune, const QString& patternBook, TextView patternLines,
                             const QVector<TuneForm>& allForms, const RulesBooks& books);

}  // namespace quillora::analysis
