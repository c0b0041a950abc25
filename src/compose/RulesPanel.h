#pragma once

#include "analysis/Judgement.h"
#include "analysis/PatternPick.h"
#include "analysis/Rules.h"
#include "analysis/TuneVerdict.h"

#include <QString>

#include <optional>

namespace quillora::store {
class CharacterStore;
}

// What the rules of regulated verse add to the composing window's 判断.
namespace quillora::compose {

// The marks-by-the-rules option, kept in the settings between runs.
inline const QString kRulesMarksKey = QStringLiteral("compose/rulesMarks");
// The captions of its picture: the marks now shown.
inline const QString kMarksByPattern = QStringLiteral("按谱标记");
inline const QString kMarksByRules = QStringLiteral("按律标记");
// The legend over Text8 when the marks follow the rules.
inline const QString kRulesLegend = QStringLiteral("★：合律  ☆：许可  ¤：犯律");
// The panel's word for a poem with nothing to report.
inline const QString kNothingFound = QStringLiteral("没有发现问题。");

// What picking the form's row would fill: the 常用词谱 row where the form has
// one, else the name and the pattern the rules make. nullopt when the store
// cannot be read.
std::optional<analysis::PatternPick> formPick(store::CharacterStore& store, const analysis::RegulatedForm& form);

// Label4 with the verdict in plain words after the judgement's own messages;
// a poem with nothing to report is told so.
QString summaryWithVerdict(const QString& messages, const std::optional<analysis::RulesVerdict>& verdict);

// The pattern column by the rules: for every character of every poem line
// ★ right, ☆ a licensed position, ¤ a fault (a fault of a whole line marks
// all its characters); punctuation gets no mark.
QString rulesMarks(const QString& poem, const analysis::RulesVerdict& verdict);

struct RulesJudgement {
    analysis::Judgement judgement;  // Label4 carries the verdict
    std::optional<analysis::RulesVerdict> verdict;
    std::optional<analysis::PatternPick> found;  // the form found, as a pick fills the window
    bool foundCleared = false;                   // the form found last time no longer applies
};

// 判断 with the rules. With no tune picked (none, or only the form the last
// 判断 found, autoTune) a poem of regulated shape has its form found afresh
// and filled in as a pick would; marksByRules puts the rules' marks in Text8.
// A ci is judged against the form of its tune that fits it best (forms, read
// through the cache, from every pattern book); patternBook is the book of the
// pattern the writer picked.
RulesJudgement judgeWithRules(analysis::Judge& judge, store::CharacterStore& store,
                              const analysis::ComposeBoxes& before, const QString& autoTune, bool marksByRules,
                              analysis::TuneFormCache& forms, const QString& patternBook);

}  // namespace quillora::compose
