#pragma once

#include <QColor>
#include <QSyntaxHighlighter>

namespace quillora::compose {

// The colour of 空 (a character the rhyme book lacks): dark enough to read on
// the paper of the columns, apart from the ink of ○ and ●.
inline const QColor kMissingColour {0x5e, 0x3f, 0x86};

// The colour of a judgement mark: ★ pine green, ☆ (a licensed position) a
// lighter green, ¤ cinnabar, ※ amber, 空 violet; an invalid colour for any
// other character, which stays in ink.
QColor markColour(QChar c);

// Gives every character of a column the width of a full-width character (a
// narrow ¤, "," or "?" is padded), so that the poem, the pattern and the
// mark columns, wrapped after the same number of characters, break their
// long lines at the same places. With marks, it also colours the
// judgement's marks so faults catch the eye: ¤ in cinnabar, ※ in amber,
// ★ in pine green, 空 in violet; ○ and ● stay in ink.
class MarkHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit MarkHighlighter(QTextDocument* document, bool marks = true);

protected:
    void highlightBlock(const QString& text) override;

private:
    bool marks_;
};

}  // namespace quillora::compose
