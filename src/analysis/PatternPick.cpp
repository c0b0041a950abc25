#include "PatternPick.h"

#include "Metre.h"
#include "text/PlainText.h"

namespace quillora::analysis {

QString patternLines(const QString& pattern)
{
    QString out;
    QString rest = pattern;
    for (;;) {
        const qsizetype dash = rest.indexOf(u'-');
        if (dash < 0) {
            // The pass that finds no "-" still closes one (empty) line.
            out += QStringLiteral("\r\n");
            return out;
        }
        out += rest.left(dash + 1).remove(u'-') + QStringLiteral("\r\n");
        rest = text::trimBlanks(rest.mid(dash + 1));
    }
}

QString exampleLines(const QString& example)
{
    QString out;
    QString rest = example;
    for (qsizetype dash = rest.indexOf(u'-'); dash >= 0; dash = rest.indexOf(u'-')) {
        out += rest.left(dash).remove(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        rest = text::trimBlanks(rest.mid(dash + 1));
    }
    return out;
}

PatternPick pickPattern(const QString& title, const QString& pattern, const QString& example, const QString& book)
{
    return {title, patternLines(pattern), example.isEmpty() ? QString() : exampleLines(example), book};
}

}  // namespace quillora::analysis
