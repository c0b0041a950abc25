#pragma once

#include "analysis/Judgement.h"
#include "analysis/PatternPick.h"
#include "analysis/Rules.h"

#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

namespace quillora::store {
class CharacterStore;
}

namespace quillora::tools::check {

// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kDatabaseFailed = 1;
inline constexpr int kBadArgument = 2;
inline constexpr int kSomeLinesFailed = 3;  // --batch: some lines got an error object

// A poem longer than this (in UTF-8 bytes) is refused, not judged.
inline constexpr qsizetype kMaxPoemBytes = 256 * 1024;
// Cells wider than this (in terminal columns) do not widen their column.
inline constexpr int kMaxColumnWidth = 40;

struct Options {
    QString db;  // empty: lyrkabm.dll beside the tool
    QString book = QStringLiteral("中华新韵");
    std::optional<QString> tune;  // 篇名 in patternBook, or "auto": the regulated form found from the poem
    QString patternBook = analysis::kCommonPatternBook;
    std::optional<QString> title;  // default: the poem file's base name
    bool json = false;
    bool rules = false;  // add the verdict of the rules
    bool batch = false;
    bool help = false;
    bool version = false;
    QString file;  // empty or "-": standard input
};

// Parses the arguments that follow the program name; on failure returns
// nullopt with the reason in error.
std::optional<Options> parseArguments(const QStringList& arguments, QString* error);

QString helpText();

// The first row of the pattern book `book` whose 篇名 is name, as picking it
// fills the composing window. nullopt with *failed false when there is no
// such row, with *failed true when the store could not be read (or `book` is
// no pattern-book table).
std::optional<analysis::PatternPick> findTune(store::CharacterStore& store, const QString& book, const QString& name,
                                              bool* failed);
// The same in 常用词谱.
std::optional<analysis::PatternPick> findTune(store::CharacterStore& store, const QString& name, bool* failed);

// The boxes of a composing window holding this poem, book, pick and title.
analysis::ComposeBoxes composeBoxes(const QString& poem, const QString& book,
                                    const std::optional<analysis::PatternPick>& pick, const QString& title);

// The result as one line of JSON: tones, marks, feet, feet_heading,
// tone_legend, mark_legend, summary and panel; then "tune" when the form was found, and "rules"
// when the verdict was asked for.
QString jsonResult(const analysis::Judgement& judgement, const std::optional<QString>& foundTune = std::nullopt,
                   const std::optional<analysis::RulesVerdict>& rules = std::nullopt);
// The rules verdict as a JSON object.
QString jsonRules(const analysis::RulesVerdict& verdict);
QString jsonError(const QString& message);

// The judgement laid out for a person: each poem line beside its tone marks,
// pattern, pattern marks and rhyme foot, then the legend and the messages.
QString report(const analysis::Judgement& judgement, const analysis::JudgementDetail& detail,
               const std::optional<analysis::RulesVerdict>& rules = std::nullopt);

// Text as the terminal may show it: control characters written as \xNN.
QString printable(const QString& text);

// The poem in a file's bytes: UTF-8, or UTF-16 after its BOM; a lone CR is a
// line break. nullopt with the reason in *error when it is no text.
std::optional<QString> poemFromInput(const QByteArray& bytes, QString* error);

// The number of terminal columns a text takes (East Asian wide characters two).
int displayWidth(const QString& text);

// The whole tool. defaultDb is where --db points when it is not given.
int run(const QStringList& arguments, QIODevice& in, QIODevice& out, QIODevice& err, const QString& defaultDb);

}  // namespace quillora::tools::check
