#include "compose/MarkHighlighter.h"

#include "shell/Artwork.h"

namespace quillora::compose {

MarkHighlighter::MarkHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void MarkHighlighter::highlightBlock(const QString& text)
{
    static const QColor right(0x2f, 0x6b, 0x4a);
    static const QColor both(0xb7, 0x79, 0x1f);
    static const QColor missing(0x8a, 0x80, 0x70);
    for (qsizetype i = 0; i < text.size(); ++i) {
        QTextCharFormat format;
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
            format.setForeground(missing);
            break;
        default:
            continue;
        }
        setFormat(static_cast<int>(i), 1, format);
    }
}

}  // namespace quillora::compose
