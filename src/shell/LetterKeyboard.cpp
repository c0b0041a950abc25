#include "shell/LetterKeyboard.h"

#include "shell/Artwork.h"
#include "shell/Twips.h"
#include "shell/WindowShell.h"

namespace quillora::shell {

QRect LetterKeyboard::keyTwips(int index)
{
    struct Row {
        int top;
        int lefts[6];
    };
    static constexpr Row rows[] = {
        {600, {120, 520, 920, 1320, 1700, 2080}},   // a to f
        {1000, {120, 520, 920, 1320, 1700, 2080}},  // g to l
        {1400, {120, 510, 920, 1320, 1710, 2090}},  // m to r
        {1800, {120, 510, 920, 1320, 1710, 2080}},  // s to x
        {2180, {120, 510, 0, 0, 0, 0}},             // y, z
    };
    if (index == 0)
        return QRect(910, 2180, 735, 350);
    if (index == 27)
        return QRect(1710, 2180, 705, 345);
    if (index < 1 || index > 26)
        return {};
    const int letter = index - 1;
    const Row& row = rows[letter / 6];
    const int side = index <= 2 ? 350 : 345;
    return QRect(row.lefts[letter % 6], row.top, side, side);
}

QString LetterKeyboard::keyCaption(int index)
{
    if (index == 0)
        return QStringLiteral("清除");
    if (index == 27)
        return QStringLiteral("退出");
    return QString(QChar('a' + index - 1));
}

LetterKeyboard::LetterKeyboard(const QString& keyFrameName, LibrarySearchModes* modes, QWidget* parent)
    : ShellPanel(QStringLiteral("Frame3"), parent), modes_(modes)
{
    setProperty(kShapedPanel, true);
    setFixedSize(px(2550), px(2640));

    QVector<QRectF> keyRects;
    QStringList captions;
    for (int i = 0; i < kKeyCount; ++i) {
        const QRect t = keyTwips(i);
        keyRects << QRectF(pxRect(t.x(), t.y(), t.width(), t.height()));
        captions << keyCaption(i);
    }
    auto* picture = new ArtPicture(
        QStringLiteral("Image17"),
        [keyRects, captions](QPainter& p, const QRectF& r) { art::paintKeyboard(p, r, keyRects, captions); }, this);
    picture->setGeometry(rect());

    for (int i = 0; i < kKeyCount; ++i) {
        // Transparent labels over the keys of the picture.
        auto* key = new ShellLabel(QStringLiteral("Label14_%1").arg(i), QString(), this);
        const QRect t = keyTwips(i);
        key->setGeometry(pxRect(t.x(), t.y(), t.width(), t.height()));
        key->setAccessibleName(keyCaption(i));
        key->setCursor(Qt::PointingHandCursor);
        connect(key, &ShellLabel::clicked, this, [this, i] { clickKey(i); });
        keys_ << key;
    }
    keyFrame_ = new OutlineShape(keyFrameName, QColor(255, 0, 0), 2, this);
    keyFrame_->setGeometry(0, 0, px(375), px(375));
    keyFrame_->hide();
    hide();
}

void LetterKeyboard::clickKey(int index)
{
    if (index < 0 || index >= kKeyCount)
        return;
    const QRect t = keyTwips(index);
    keyFrame_->setGeometry(px(t.x()), px(t.y()), px(t.width()), px(375));
    keyFrame_->show();
    keyFrame_->raise();

    if (index == 0) {
        if (target_)
            target_->clear();
    } else if (index <= 26) {
        // Letters go to the end of the text, never to the caret.
        if (target_)
            target_->setText(target_->text() + keyCaption(index));
    } else {
        if (modes_) {
            modes_->authorSearchMode = false;
            modes_->workSearchMode = false;
        }
        hide();
        emit closed();
    }
}

void LetterKeyboard::setTarget(QLineEdit* target)
{
    target_ = target;
    if (!target)
        return;
    target->setStyleSheet(art::kOpaqueBoxStyle);
    target->setPlaceholderText(QStringLiteral("拼音首字母"));
}

}  // namespace quillora::shell
