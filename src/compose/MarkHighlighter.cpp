#include "compose/MarkHighlighter.h"

#include "shell/Artwork.h"

#include <QFontMetricsF>
#include <QTextDocument>

namespace quillora::compose {

MarkHighlighter::MarkHighlighter(QTextDocument* document, bool marks) : QSyntaxHighlighter(document), marks_(marks) { }

QColor markColour(QChar c)
{
    static const QColor right(0x2f, 0x6b, 0x4a);
    switch (c.unicode()) {
    case 0x2605:  // ★
        return right;
    case 0x2606:  // ☆
        return right.lighter(135);
    case 0x00A4:  // ¤
        return shell::art::kCinnabar;
    case 0x203B:  // ※
        return QColor(0xb7, 0x79, 0x1f);
    case 0x7A7A:  // 空
        return kMissingColour;
    default:
        return {};
    }
}

void MarkHighlighter::highlightBlock(const QString& text)
{
    const QFontMetricsF metrics(document()->defaultFont());
    const qreal cell = metrics.horizontalAdvance(QChar(0x4E00));  // 一
    for (qsizetype i = 0; i < text.size(); ++i) {
        QTextCharFormat format;
        bool changed = false;
        if (marks_) {
            const QColor colour = markColour(text.at(i));
            changed = colour.isValid();
            if (changed) {
                format.setForeground(colour);
                if (text.at(i) == u'¤')
                    format.setFontWeight(QFont::Bold);
                else if (text.at(i) == u'空')
                    format.setFontWeight(QFont::DemiBold);
            }
        }
        if (text.at(i).isHighSurrogate() || text.at(i).isLowSurrogate()) {
            if (changed)
                setFormat(static_cast<int>(i), 1, format);
            continue;
        }
        QFont font = document()->defaultFont();
        if (format.hasProperty(QTextFormat::FontWeight))
            font.setWeight(QFont::Weight(format.fontWeight()));
        const qreal narrow = cell - QFontMetricsF(font).horizontalAdvance(text.at(i));
        if (narrow > 0.5) {
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            format.setFontLetterSpacing(narrow);
            changed = true;
        }
        if (changed)
            setFormat(static_cast<int>(i), 1, format);
    }
}

}  // namespace quillora::compose
