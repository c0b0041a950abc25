#pragma once

#include "analysis/Metre.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillora::analysis {

// One form of regulated verse (近体诗): its shape, where it starts and how it
// rhymes. Everything else, the tone of every position included, follows from
// 对 within a couplet and 粘 between couplets.
struct RegulatedForm {
    int characters = 5;        // 五言 or 七言
    int lines = 4;             // 绝句 4, 律诗 8, 排律 10 or more (even)
    bool levelStart = true;    // 平起: the first line's second position is level
    bool firstRhymes = false;  // 首句入韵
    bool levelRhyme = true;    // 平韵; false: 仄韵

    bool operator==(const RegulatedForm&) const = default;

    // The name in the style of 常用词谱: 五绝平起首句入韵, 七律仄起首句不入韵,
    // 五言排律平起首句不入韵, 五绝仄韵仄起首句入韵 …
    QString name() const;
    // Only the sixteen 平韵 绝句 and 律诗 forms have a row in 常用词谱.
    bool inPatternBook() const { return levelRhyme && (lines == 4 || lines == 8); }

    // Reads a name made by name(); 排律 takes its line count from poemLines
    // (10 when that is not an even number from 10 up).
    static std::optional<RegulatedForm> fromName(const QString& name, int poemLines = 0);

    // Line i (from 0) ends in a rhyme foot.
    bool rhymes(int i) const { return i % 2 == 1 || (i == 0 && firstRhymes); }
    // The tone of line i's second position: 对 flips it within a couplet, 粘
    // keeps it from one couplet to the next.
    bool levelSecond(int i) const { return levelStart != ((((i + 1) >> 1) & 1) != 0); }
    // Line i's pattern in the notation of the pattern books (○ ● ⊙ ◎ △ ▲).
    Text patternLine(int i) const { return patternLine(i, levelSecond(i)); }
    // The same line with the given tone at its second position.
    Text patternLine(int i, bool levelSecond) const;
    std::vector<Text> pattern() const;
};

}  // namespace quillora::analysis
