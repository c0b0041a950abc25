#pragma once

#include <QString>
#include <QStringList>

namespace quillora::analysis {

// The pattern-book tables, in the order the pattern browser steps through them.
inline const QString kCommonPatternBook = QStringLiteral("常用词谱");
inline const QString kBaixiangPatternBook = QStringLiteral("白香词谱");
inline const QString kQindingPatternBook = QStringLiteral("钦定词谱");
inline const QStringList kPatternBooks {kCommonPatternBook, kBaixiangPatternBook, kQindingPatternBook};

// What picking a stored pattern-book row puts into the composing window.
struct PatternPick {
    QString Label1_1;                   // tune name (also the caption Label11)
    QString Text5;                      // pattern lines
    QString Text3;                      // example lines
    QString book = kCommonPatternBook;  // the table the row came from; a saved work names it in 词谱名
};

// The stored 格律 as pattern lines: every "-" closes one line, one CR LF
// follows the last piece, and text after the last "-" is not shown.
QString patternLines(const QString& pattern);
// The stored 正文 as example lines: every "-" closes one line with its CR LF
// pairs removed; text after the last "-" is not shown.
QString exampleLines(const QString& example);
// The boxes a pick of the row (篇名, 格律, 正文) of `book` fills.
PatternPick pickPattern(const QString& title, const QString& pattern, const QString& example,
                        const QString& book = kCommonPatternBook);

}  // namespace quillora::analysis
