#pragma once

#include <QString>
#include <QStringList>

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

// Trimming removes leading and trailing U+0020 only, as text::trimBlanks does.
Text trimSpaces(TextView s);

// A lost character of the poem: kept as a character of unknown tone.
inline constexpr char32_t kLostCharacter = U'□';

// Punctuation, spaces, format and control marks (Unicode P*, Z*, Cf, Cc; the byte-order mark
// among them) are never characters of a poem.
bool isPunctuation(char32_t c);
// The characters of a text: annotations in brackets (() （） [] 【】, brackets
// and contents, within one line), punctuation and line breaks dropped.
Text poemCharacters(TextView text);

// The line cutter: the trimmed text (with CR LF appended when appendBreak) cut
// at every CR LF; what follows the last CR LF is replaced by one empty line;
// spaces, CR and LF are removed from every line.
std::vector<Text> SplitLines(TextView text, bool appendBreak);

// The pattern mark ("★", "¤" or "※") of pattern symbol p (0 when the pattern
// line has no symbol at this position) against tone mark t.
char32_t JudgePosition(char32_t p, char32_t t);

// The tone column (Text6): one mark per poem character of every line, each
// line closed by CR LF, then one more CR LF.
Text toneColumn(TextView poem, const ToneLookup& table);

// The pattern column (Text8) of a pattern and a tone column.
struct PatternColumn {
    Text marks;
    bool wrongTone = false;     // some position gave ¤
    bool bothReadings = false;  // some position gave ※
};
PatternColumn patternColumn(TextView pattern, TextView tones);

// The group column: the group name of every poem character, one list per
// line of SplitLines(poem, true).
using GroupColumn = std::vector<QStringList>;

// A rhyme foot: the last character of a poem line whose pattern line ends in
// △ or ▲.
struct RhymeFoot {
    std::size_t line = 0;  // from 0
    char32_t symbol = 0;   // △ or ▲
    QString group;         // the group it rhymes in; empty when the line has no character
    bool changed = false;  // no group it shares with the other feet
};

// JudgeRhymes without the window. A foot counts in the group the most feet
// share, when one of its readings is in that group; the rhyme changed only
// when no group covers every foot. 词林正韵 weighs only the readings of the
// tone class the symbol asks for (平 for △, 仄 for ▲), when the foot has one.
struct RhymeLines {
    QString lines;       // Text12
    GroupColumn groups;  // feet shown in the group they rhyme in
    std::vector<RhymeFoot> feet;
    bool rhymeChanged = false;
};
RhymeLines JudgeRhymes(TextView pattern, TextView poem, const ToneLookup& table);

// The counts that the judgement compares between poem and pattern: lines
// holding a character, and characters (poemCharacters).
int lineCount(TextView text);
int characterCount(TextView text);
// The poem characters that occur more than once, each once, in the order of
// its last occurrence.
Text repeatedCharacters(TextView poem);

}  // namespace quillora::analysis
