#include "shell/WindowShell.h"

#include "shell/Artwork.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace quillora::shell {

namespace {

// Only pixels the pictures cover (nearly) whole belong to the window: a pixel
// half covered would show the key colour blended into its edge as a blue fringe.
constexpr int kSolidAlpha = 250;

}  // namespace

WindowShell::WindowShell(const QString& name, int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), widthTwips_(widthTwips), heightTwips_(heightTwips)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Quillora"));
    // The key colour is the background; updateShape() leaves it out of the window.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(kKeyColour));
    setPalette(pal);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setFixedSize(px(widthTwips_), px(heightTwips_));
    pauseFlag_ = 1;
}

QString WindowShell::titleFor(const QString& what)
{
    return what + QStringLiteral(" — Quillora");
}

QShortcut* WindowShell::addKey(const QKeySequence& key, std::function<void()> action)
{
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
    return shortcut;
}

int WindowShell::twipsOf(int pixels)
{
    return twips(pixels);
}

void WindowShell::moveTwips(int left, int top)
{
    move(px(left), px(top));
}

void WindowShell::setWidthTwips(int width)
{
    widthTwips_ = width;
    setFixedSize(px(widthTwips_), px(heightTwips_));
}

void WindowShell::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

OutlineShape* WindowShell::addHoverFrame(const QString& name, Park park, int parkTwips, int penWidth)
{
    hoverFrame_ = new OutlineShape(name, QColor(255, 0, 0), penWidth, this);
    park_ = park;
    parkTwips_ = parkTwips;
    hoverFrame_->resize(px(1275), px(435));
    hoverFrame_->move(px(park == Park::LeftAndTop ? parkTwips : 0), px(parkTwips));
    hoverFrame_->show();
    return hoverFrame_;
}

void WindowShell::attachButton(PictureButton* button)
{
    if (button->feedback() == PictureButton::Feedback::PressAndHover)
        connect(button, &PictureButton::hovered, this, [this, button] { frameOver(button); });
}

void WindowShell::frameOver(const QWidget* control)
{
    if (!hoverFrame_)
        return;
    const QPoint at = control->parentWidget() == this ? control->pos() : control->mapTo(this, QPoint(0, 0));
    hoverFrame_->setGeometry(QRect(at, control->size()));
    hoverFrame_->raise();
}

void WindowShell::parkHoverFrame()
{
    if (!hoverFrame_)
        return;
    if (park_ == Park::LeftAndTop)
        hoverFrame_->move(px(parkTwips_), px(parkTwips_));
    else
        hoverFrame_->move(hoverFrame_->x(), px(parkTwips_));
}

ShellTimer* WindowShell::addGrowTimer(bool disableAfterStep, QWidget* panel)
{
    growTimer_ = new ShellTimer(QStringLiteral("Timer1"), this);
    growTimer_->setInterval(0);
    growTimer_->setEnabled(true);
    disableAfterStep_ = disableAfterStep;
    growPanel_ = panel;
    if (panel)
        growPanelOrigin_ = panel->pos();
    connect(growTimer_, &ShellTimer::timeout, this, &WindowShell::growStep);
    return growTimer_;
}

void WindowShell::togglePause()
{
    if (!growTimer_)
        return;
    if (pauseFlag_ == 1) {
        growTimer_->setInterval(0);
        pauseFlag_ = 0;
    } else {
        growTimer_->setInterval(60);
        pauseFlag_ = 1;
    }
}

void WindowShell::growStep()
{
    if (!growTimer_)
        return;
    if (widthTwips_ > 14955) {
        growTimer_->setInterval(0);
        if (disableAfterStep_)
            growTimer_->setEnabled(false);
    }
    if (growPanel_) {
        growPanelShiftTwips_ += 50;
        growPanel_->move(growPanelOrigin_.x() + px(growPanelShiftTwips_), growPanel_->y());
    }
    setWidthTwips(widthTwips_ + 50);
}

void WindowShell::returnHome(Navigator* navigator, WindowId id)
{
    if (navigator) {
        navigator->returnHome(id);
        return;
    }
    if (growTimer_)
        growTimer_->setInterval(0);
    hide();
}

ShellLabel* WindowShell::addTitle(qreal pointSize, const QRect& at)
{
    auto* title = new ShellLabel(QStringLiteral("Label9"), QStringLiteral("Quillora"), this);
    title->setFont(art::serif(pointSize, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color: #b03022;"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(at);
    return title;
}

void WindowShell::mousePressEvent(QMouseEvent* e)
{
    dragging_ = true;
    grab_ = e->position();
    e->accept();
}

void WindowShell::mouseMoveEvent(QMouseEvent* e)
{
    parkHoverFrame();
    if (dragging_)
        move((e->position() - grab_).toPoint() + pos());
    e->accept();
}

void WindowShell::mouseReleaseEvent(QMouseEvent* e)
{
    dragging_ = false;
    e->accept();
}

void WindowShell::mouseDoubleClickEvent(QMouseEvent* e)
{
    mousePressEvent(e);
    togglePause();
    emit doubleClicked();
}

void WindowShell::leaveEvent(QEvent* e)
{
    // The pointer left the window: no button is under it any more.
    parkHoverFrame();
    QWidget::leaveEvent(e);
}

void WindowShell::hideEvent(QHideEvent* e)
{
    // Shown again, the window starts with no button framed.
    parkHoverFrame();
    QWidget::hideEvent(e);
}

void WindowShell::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    updateShape();
}

void WindowShell::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    scheduleShape();
}

void WindowShell::childEvent(QChildEvent* e)
{
    QWidget::childEvent(e);
    if (e->added() && e->child()->isWidgetType())
        e->child()->installEventFilter(this);
}

bool WindowShell::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Leave:
        // Leaving the control the hover frame lies over, onto something that
        // is neither a button nor the background (a label, a text box, or
        // outside the window), parks the frame as the background would; so
        // does hiding that control.
        if (hoverFrame_ && watched != hoverFrame_ && watched->isWidgetType() &&
            hoverFrame_->pos() == static_cast<QWidget*>(watched)->pos())
            parkHoverFrame();
        break;
    case QEvent::Hide:
        if (hoverFrame_ && watched != hoverFrame_ && watched->isWidgetType() &&
            hoverFrame_->pos() == static_cast<QWidget*>(watched)->pos())
            parkHoverFrame();
        if (watched != hoverFrame_)
            scheduleShape();
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        if (watched != hoverFrame_)
            scheduleShape();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

void WindowShell::scheduleShape()
{
    if (shapePending_)
        return;
    shapePending_ = true;
    QTimer::singleShot(0, this, [this] {
        shapePending_ = false;
        updateShape();
    });
}

void WindowShell::updateShape()
{
    // Paint the pictures on nothing; whatever they leave uncovered is key colour,
    // and the key colour is left out of the window.
    QImage cover(size(), QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    {
        QPainter p(&cover);
        for (QObject* child : children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || w == hoverFrame_ || w->isHidden())
                continue;
            if (qobject_cast<ArtPicture*>(w) || w->property(kShapedPanel).toBool())
                w->render(&p, w->pos(), QRegion(), QWidget::DrawChildren);
            else
                p.fillRect(w->geometry(), Qt::black);
        }
    }
    QImage mask(size(), QImage::Format_MonoLSB);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    for (int y = 0; y < cover.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(cover.constScanLine(y));
        uchar* bits = mask.scanLine(y);
        for (int x = 0; x < cover.width(); ++x) {
            if (qAlpha(line[x]) >= kSolidAlpha)
                bits[x >> 3] |= static_cast<uchar>(1u << (x & 7));
        }
    }
    setMask(QBitmap::fromImage(mask));
}

PanelDrag::PanelDrag(QWidget* panel) : QObject(panel), panel_(panel)
{
    panel->installEventFilter(this);
}

bool PanelDrag::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != panel_)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        dragging_ = true;
        grab_ = static_cast<QMouseEvent*>(e)->position();
        return true;
    }
    case QEvent::MouseMove:
        if (dragging_)
            panel_->move((static_cast<QMouseEvent*>(e)->position() - grab_).toPoint() + panel_->pos());
        return true;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        return true;
    default:
        return false;
    }
}

}  // namespace quillora::shell
