#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::patterns {

// The pattern book the editor maintains and the browser opens on.
inline constexpr char kCommonBook[] = "常用词谱";

// One row of a pattern book as read from the store.
struct PatternRow {
    QString id;       // the auto-numbered key as decimal text
    QString title;    // 篇名
    QString pattern;  // 格律: every line followed by "-"
    QString example;  // 正文: every line followed by "-"
};

// Reads every row of 常用词谱 in the order the store returns them. On a failing
// statement the rows stay empty and the store's lastError() says why.
bool readPatternBook(store::CharacterStore& store, QVector<PatternRow>& rows);
// The same for any pattern-book table; another name reads nothing.
bool readPatternBook(store::CharacterStore& store, const QString& book, QVector<PatternRow>& rows);

}  // namespace quillora::patterns
