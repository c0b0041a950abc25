#include "shell/Controls.h"

#include "shell/Artwork.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace quillora::shell {

ArtPicture::ArtPicture(const QString& name, Painter painter, QWidget* parent)
    : QWidget(parent), painter_(std::move(painter))
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnabled(false);
}

void ArtPicture::paintEvent(QPaintEvent*)
{
    // Paper texture is costly to draw; keep it until the size or density changes.
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    if (cache_.size() != device) {
        cache_ = QPixmap(device);
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(Qt::transparent);
        QPainter p(&cache_);
        painter_(p, QRectF(QPointF(0, 0), QSizeF(size())));
    }
    QPainter p(this);
    p.drawPixmap(0, 0, cache_);
}

PictureButton::PictureButton(const QString& name, const QString& caption, Look look, Feedback feedback, QWidget* parent)
    : QWidget(parent), caption_(caption), look_(look), feedback_(feedback)
{
    setObjectName(name);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
    setToolTip(look == Look::Close ? QString() : caption);
}

void PictureButton::setCaption(const QString& caption)
{
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r(rect());
    switch (look_) {
    case Look::Tablet:
        art::paintTablet(p, r, caption_, border_);
        break;
    case Look::Seal:
        art::paintSeal(p, r, caption_, border_);
        break;
    case Look::Close:
        art::paintCloseMark(p, r);
        break;
    case Look::Board:
        art::paintBoard(p, r, border_);
        break;
    }
}

void PictureButton::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    pressed_ = true;
    if (feedback_ != Feedback::ClickOnly) {
        border_ = true;
        update();
    }
}

void PictureButton::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (feedback_ != Feedback::ClickOnly) {
        border_ = false;
        update();
    }
    if (pressed_ && rect().contains(e->position().toPoint()))
        emit clicked();
    pressed_ = false;
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double-click is no second click.
    e->accept();
    pressed_ = false;
    if (feedback_ != Feedback::ClickOnly) {
        border_ = true;
        update();
    }
}

void PictureButton::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    if (feedback_ == Feedback::PressAndHover)
        emit hovered();
}

ShellLabel::ShellLabel(const QString& name, const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(name);
}

void ShellLabel::setVertical(bool vertical)
{
    vertical_ = vertical;
    update();
}

void ShellLabel::setElideMode(Qt::TextElideMode mode)
{
    elide_ = mode;
    update();
}

bool ShellLabel::isElided() const
{
    return elide_ != Qt::ElideNone && !vertical_ &&
           fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin();
}

bool ShellLabel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

void ShellLabel::paintEvent(QPaintEvent* e)
{
    if (isElided()) {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(palette().color(foregroundRole()));
        const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        p.drawText(room, static_cast<int>(alignment()) | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), elide_, room.width()));
        return;
    }
    if (!vertical_) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QString t = text();
    if (t.isEmpty())
        return;
    const double step = static_cast<double>(height()) / t.size();
    for (int i = 0; i < t.size(); ++i)
        p.drawText(QRectF(0, i * step, width(), step), Qt::AlignCenter, t.mid(i, 1));
}

void ShellLabel::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    pressed_ = true;
}

void ShellLabel::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (pressed_ && rect().contains(e->position().toPoint()))
        emit clicked();
    pressed_ = false;
}

void ShellLabel::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    pressed_ = false;
    emit doubleClicked();
}

void ShellLabel::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    emit hovered();
}

ShellPanel::ShellPanel(const QString& name, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
}

void ShellPanel::mousePressEvent(QMouseEvent* e)
{
    e->accept();
}
void ShellPanel::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
}
void ShellPanel::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
}
void ShellPanel::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
}

OutlineShape::OutlineShape(const QString& name, const QColor& colour, int penWidth, QWidget* parent)
    : QWidget(parent), colour_(colour), penWidth_(penWidth)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(colour_);
    const int w = width(), h = height(), k = penWidth_;
    p.drawRect(0, 0, w, k);
    p.drawRect(0, h - k, w, k);
    p.drawRect(0, 0, k, h);
    p.drawRect(w - k, 0, k, h);
}

ShellTimer::ShellTimer(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
    connect(&timer_, &QTimer::timeout, this, &ShellTimer::timeout);
}

void ShellTimer::setInterval(int ms)
{
    interval_ = ms;
    apply();
}

void ShellTimer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    apply();
}

void ShellTimer::apply()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

}  // namespace quillora::shell
