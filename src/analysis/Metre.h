#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

#include "analysis/RhymeBook.h"

namespace quillora::analysis {

class ToneLookup;

// Texts are worked on as code points, so that a character outside the Basic
// Multilingual Plane is one character in every look-up, count and mark.
using Text = std::u32string;
using TextView = std::u32string_view;

Text toText(const QString& s);
QString toQString(TextView s);

inline constexpr TextView kCrLf = U"\r\n";

// Trimming removes leading and trailing U+0020 only.
Text trimSpaces(TextView s);
QString trimSpaces(const QString& s);
// Every LF not preceded by CR becomes CR LF; everything else is kept.
QString withCrLf(const QString& s);

// The character sets removed before a text is judged.
TextView ToneColumnStrip(RhymeBook book);
TextView GroupColumnStrip();
TextView CountStrip();
Text stripped(TextView s, TextView set);

// The line cutter: the trimmed text (with CR LF appended when appendBreak) cut
// at every CR LF; what follows the last CR LF is replaced by one empty line;
// spaces, CR and LF are removed from every line.
std::vector<Text> SplitLines(TextView text, bool appendBreak);

// The pattern mark ("★", "¤" or "※") of pattern symbol p (0 when the pattern
// line has no symbol at this position) against tone mark t.
char32_t JudgePosition(char32_t p, char32_t t);

// One mark per character of every poem line, each line closed by CR LF, then
// one more CR LF. strip is ToneColumnStrip for the tone column (Text6) and
// GroupColumnStrip for the group column.
Text toneColumn(TextView poem, TextView strip, const ToneLookup& table);
Text groupColumn(TextView poem, const ToneLookup& table);

// The pattern column (Text8) of a pattern and a tone column.
struct PatternColumn {
    Text marks;
    bool wrongTone = false;     // some position gave ¤
    bool bothReadings = false;  // some position gave ※
};
PatternColumn patternColumn(TextView pattern, TextView tones);

// JudgeRhymes without the window: the rhyme lines (Text12) of a pattern and a
// group column, and whether a later rhyme foot leaves the first one's group.
struct RhymeLines {
    Text lines;
    bool rhymeChanged = false;
};
RhymeLines JudgeRhymes(TextView pattern, TextView groups);

// The counts that the judgement compares between poem and pattern.
int lineCount(TextView text);
int characterCount(TextView text);
// The characters that occur more than once once CountStrip is removed, each
// once, in the order of its last occurrence.
Text repeatedCharacters(TextView poem);

}  // namespace quillora::analysis
