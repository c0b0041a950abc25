#pragma once

#include "analysis/Metre.h"
#include "analysis/Readings.h"
#include "analysis/RegulatedForm.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillora::analysis {

// One fault or one licence: line counted from 1 over the verse lines, position
// from 1 over the line's characters; 0 stands for a whole line or the poem.
struct RuleNote {
    int line = 0;
    int pos = 0;
    QString kind;  // the fault or licence name: 孤平, 对句相救 …
    QString text;  // the explanation in plain words
};

// What the rules say of a poem.
struct RulesVerdict {
    QString form;     // the pattern name: a regulated form or the tune
    QString book;     // the pattern-book table holding the form; empty when the rules made it
    bool ok = false;  // 合律: no fault
    std::vector<RuleNote> faults;
    std::vector<RuleNote> licensed;
    std::vector<Text> pattern;  // the pattern the form uses, one line per verse line
};

// The verse lines of a poem: cut at line breaks (and, for regulated verse, at
// the stops ，。？！；： that close a verse line), with annotations in
// brackets dropped and punctuation (Unicode P*, Z*, Cf) never a character. □
// stays: a lost character of unknown tone.
std::vector<Text> verseLines(TextView poem, bool cutAtStops);
// Where each character of the poem text stands among the verse lines: line
// and position from 1, or 0 and 0 for punctuation, breaks and annotations.
struct VersePlace {
    int line = 0;
    int pos = 0;
};
std::vector<VersePlace> versePlaces(TextView poem, bool cutAtStops);

// The books the rules read: the active one, and 词林正韵 for the rhyme of ci
// (nullptr when it cannot be had: the 平水韵 groups are then merged into 部).
struct RulesBooks {
    const ReadingLookup* active = nullptr;
    const ReadingLookup* cilin = nullptr;
};

// The regulated form a poem of 4, 8 or 10 and more (even) lines of five or
// seven characters is written in; nullopt for any other shape.
std::optional<RegulatedForm> findForm(const std::vector<Text>& lines, const ReadingLookup& book);

// The poem judged by the rules of regulated verse in the given form.
RulesVerdict judgeRegulated(const std::vector<Text>& lines, const RegulatedForm& form, const ReadingLookup& book);

// A ci judged against its tune's pattern (one pattern line per verse line).
RulesVerdict judgeCi(const std::vector<Text>& lines, const std::vector<Text>& pattern, const RulesBooks& books);

// The whole rules judgement of a poem text. tune names a regulated form or a
// tune whose pattern lines are given; an empty tune finds the form.
RulesVerdict judgeByRules(TextView poem, const QString& tune, TextView patternLines, const RulesBooks& books);

// The verdict in plain words, one line each: 合律 and the form, or each fault
// with its line and position; then the licences used.
QStringList verdictLines(const RulesVerdict& verdict);
// "第3句第2字", "第3句" (position 0) or "全诗" (line 0).
QString placeName(int line, int pos);

// The 词林正韵 部 (1–19) a 平水韵 group may fall in, as 戈载 merges them;
// groups split between two 部 give both. Empty for no group.
std::vector<int> cilinSectionsOf(int pingshuiGroup);

}  // namespace quillora::analysis
