#pragma once

#include <QSyntaxHighlighter>

namespace quillora::compose {

// Colours the judgement's marks so faults catch the eye: ¤ in cinnabar,
// ※ in amber, ★ in pine green, 空 in grey; ○ and ● stay in ink.
class MarkHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit MarkHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

}  // namespace quillora::compose
