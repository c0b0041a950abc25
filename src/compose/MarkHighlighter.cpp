#include "compose/MarkHighlighter.h"

#include "shell/Artwork.h"

#include <QFontMetricsF>
#include <QTextDocument>

namespace quillora::compose {

MarkHighlighter::MarkHighlighter(QTextDocument* document, bool marks) : QSyntaxHighlighter(document), marks_(marks) { }

void MarkHighlighter::highlightBlock(const QString& text)
{
    static const QColor right(0x2f, 0x6b, 0x4a);
    static const QColor both(0xb7, 0x79, 0x1f);
    const QFontMetricsF metrics(document()->defaultFont());
    const qreal cell = metrics.horizontalAdvance(QChar(0x4E00));  // 一
    for (qsizetype i = 0; i < text.size(); ++i) {
        QTextCharFormat format;
        bool changed = false;
        if (marks_) {
            changed = true;
            switch (text.at(i).unicode()) {
            case 0x2605:  // ★
                format.setForeground(right);
                break;
            case 0x00A4:  // ¤
                format.setForeground(shell::art::kCinnabar);
                format.setFontWeight(QFont::Bold);
                break;
            case 0x2606:  // ☆ a licensed position
                format.setForeground(right.lighter(135));
                break;
            case 0x203B:  // ※
                format.setForeground(both);
                break;
            case 0x7A7A:  // 空
                format.setForeground(kMissingColour);
                format.setFontWeight(QFont::DemiBold);
                break;
            default:
                changed = false;
                break;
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
