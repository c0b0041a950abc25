#pragma once

#include "shell/Controls.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QVector>

namespace quillora::shell {

// The program-wide on/off flags of the library search; the keyboard's 退出
// key switches both off. One instance lives as long as the program.
struct LibrarySearchModes {
    bool authorSearchMode = false;  // AuthorSearchMode
    bool workSearchMode = false;    // WorkSearchMode
};

// The on-screen letter keyboard (the panel Frame3 of the library and the
// character-table windows): 26 letter keys, 清除 and 退出 over one picture,
// and a red key frame that jumps to the key last clicked.
class LetterKeyboard : public ShellPanel {
    Q_OBJECT
public:
    // keyFrameName: the key frame's name in its window (Shape1 or Shape3).
    LetterKeyboard(const QString& keyFrameName, LibrarySearchModes* modes, QWidget* parent);

    // The box the keys type into, laid over the text strip: it hides the
    // strip's caption and shows it as its own hint until something is typed.
    void setTarget(QLineEdit* target);
    QLineEdit* target() const { return target_; }
    OutlineShape* keyFrame() const { return keyFrame_; }
    ShellLabel* key(int index) const { return keys_.value(index); }

    // Label14_Click: 0 清除, 1 to 26 the letters a to z, 27 退出.
    void clickKey(int index);

    // Left, top, width, height of a key in twips, relative to the panel.
    static QRect keyTwips(int index);
    static QString keyCaption(int index);
    static constexpr int kKeyCount = 28;

signals:
    void closed();

private:
    LibrarySearchModes* modes_;
    QPointer<QLineEdit> target_;
    OutlineShape* keyFrame_;
    QVector<ShellLabel*> keys_;
};

}  // namespace quillora::shell
