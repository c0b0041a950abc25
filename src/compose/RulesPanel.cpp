#include "compose/RulesPanel.h"

#include "analysis/Metre.h"
#include "analysis/ToneTable.h"
#include "store/CharacterStore.h"

namespace quillora::compose {

std::optional<analysis::PatternPick> formPick(store::CharacterStore& store, const analysis::RegulatedForm& form)
{
    const QString name = form.name();
    if (form.inPatternBook()) {
        if (!store.Open(QStringLiteral("select *from 常用词谱 where 篇名=?"), name))
            return std::nullopt;
        std::optional<analysis::PatternPick> pick;
        if (store.RecordCount() > 0)
            pick = analysis::pickPattern(store.text(QStringLiteral("篇名")), store.text(QStringLiteral("格律")),
                                         store.text(QStringLiteral("正文")));
        store.Close();
        if (pick)
            return pick;
    }
    // A form without a row of its own (排律, 仄韵): the pattern the rules make.
    QString lines;
    for (const analysis::Text& line : form.pattern())
        lines += analysis::toQString(line) + QStringLiteral("\r\n");
    // One line break more, as a pick leaves it.
    return analysis::PatternPick {name, lines + QStringLiteral("\r\n"), QString()};
}

QString summaryWithVerdict(const QString& messages, const std::optional<analysis::RulesVerdict>& verdict)
{
    QStringList parts;
    if (messages.isEmpty() && (!verdict || verdict->ok))
        parts << kNothingFound;
    else if (!messages.isEmpty())
        parts << messages;
    if (verdict)
        parts << analysis::verdictLines(*verdict);
    return parts.join(u'\n');
}

QString rulesMarks(const QString& poem, const analysis::RulesVerdict& verdict)
{
    const analysis::Text text = analysis::toText(poem);
    const bool regulated = analysis::RegulatedForm::fromName(verdict.form).has_value();
    const std::vector<analysis::VersePlace> places = analysis::versePlaces(text, regulated);
    const auto at = [](const std::vector<analysis::RuleNote>& notes, const analysis::VersePlace& p) {
        return std::any_of(notes.begin(), notes.end(), [&](const analysis::RuleNote& n) {
            return n.line == p.line && (n.pos == p.pos || n.pos == 0);
        });
    };
    QString out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\n') {
            out += QStringLiteral("\r\n");
            continue;
        }
        const analysis::VersePlace& p = places[i];
        if (p.line == 0)
            continue;
        out += at(verdict.faults, p) ? u'¤' : at(verdict.licensed, p) ? u'☆' : u'★';
    }
    return out + QStringLiteral("\r\n\r\n");
}

RulesJudgement judgeWithRules(analysis::Judge& judge, store::CharacterStore& store,
                              const analysis::ComposeBoxes& before, const QString& autoTune, bool marksByRules,
                              analysis::TuneFormCache& forms, const QString& patternBook)
{
    RulesJudgement result;
    analysis::ComposeBoxes b = before;
    const std::optional<analysis::RhymeBook> book = analysis::rhymeBookFromName(b.Command2);
    const bool picked = !b.Label1_1.isEmpty() && b.Label1_1 != autoTune;
    if (book && !picked) {
        if (const analysis::ToneTable* table = judge.table(*book)) {
            const auto form = analysis::findForm(analysis::verseLines(analysis::toText(b.Text2), true), *table);
            if (form)
                result.found = formPick(store, *form);
            if (result.found) {
                b.Label1_1 = result.found->Label1_1;
                b.Text5 = result.found->Text5;
            } else if (!autoTune.isEmpty()) {
                b.Label1_1.clear();
                b.Text5.clear();
                result.foundCleared = true;
            }
        }
    }
    result.judgement = judge.run(b);
    if (!result.judgement.showFrame4 || !book || b.Label1_1.isEmpty())
        return result;

    const analysis::ToneTable* table = judge.table(*book);
    if (!table)
        return result;
    const bool regulated = analysis::RegulatedForm::fromName(b.Label1_1).has_value();
    const analysis::RulesBooks books {table, regulated ? nullptr : judge.table(analysis::RhymeBook::Cilin)};
    result.verdict =
        regulated ? analysis::judgeByRules(analysis::toText(b.Text2), b.Label1_1, analysis::toText(b.Text5), books)
                  : analysis::judgeByBestForm(analysis::toText(b.Text2), b.Label1_1, patternBook,
                                              analysis::toText(b.Text5), forms.forms(store), books);

    analysis::ComposeBoxes& after = result.judgement.boxes;
    after.Label4 = summaryWithVerdict(after.Label4, result.verdict);
    if (marksByRules && !after.Text8.isEmpty()) {
        after.Text8 = rulesMarks(after.Text2, *result.verdict);
        after.Label3 = kRulesLegend;
    }
    return result;
}

}  // namespace quillora::compose
