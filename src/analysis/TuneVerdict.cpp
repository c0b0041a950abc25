#include "TuneVerdict.h"

#include "store/CharacterStore.h"

namespace quillora::analysis {

const QVector<TuneForm>& TuneFormCache::forms(store::CharacterStore& store)
{
    if (!read_ || generation_ != store.generation()) {
        bool failed = false;
        forms_ = readTuneForms(store, &failed);
        // A failed read is tried again next time rather than kept.
        read_ = !failed;
        generation_ = store.generation();
    }
    return forms_;
}

RulesVerdict judgeByBestForm(TextView poem, const QString& tune, const QString& patternBook, TextView patternLines,
                             const QVector<TuneForm>& allForms, const RulesBooks& books)
{
    const auto asGiven = [&] {
        RulesVerdict v = judgeByRules(poem, tune, patternLines, books);
        if (!RegulatedForm::fromName(tune) && !tune.isEmpty() && tune != QStringLiteral("auto"))
            v.book = patternBook;
        return v;
    };
    if (tune.isEmpty() || isRegulatedVerse(tune) || RegulatedForm::fromName(tune))
        return asGiven();
    const QVector<TuneForm> forms = formsOfTune(tune, allForms);
    if (forms.isEmpty())
        return asGiven();

    const QString poemText = toQString(poem);
    const QVector<FormCandidate> ranked = rankForms(forms, poemText);
    std::optional<RulesVerdict> best;
    for (const FormCandidate& candidate : ranked) {
        // Only the candidates as good as the first in shape compete on faults.
        if (candidate.fits != ranked.front().fits || candidate.lineGap != ranked.front().lineGap)
            break;
        const TuneForm& form = forms[candidate.form];
        RulesVerdict v = judgeByRules(poem, form.title, toText(form.pick.Text5), books);
        v.form = form.title;
        v.book = form.book;
        if (!best || v.faults.size() < best->faults.size())
            best = std::move(v);
    }
    return *best;
}

}  // namespace quillora::analysis
