#include "shell/Navigator.h"

#include "shell/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QSettings>
#include <QWindow>

namespace quillora::shell {

namespace {

QString placeKey(const WindowShell* w)
{
    return QStringLiteral("windows/") + w->objectName();
}

// A place on a screen no longer there (a monitor unplugged) is forgotten.
bool onSomeScreen(const QWidget* w, QPoint at)
{
    return QGuiApplication::screenAt(at + QPoint(std::min(w->width() / 2, 60), std::min(w->height() / 2, 20)));
}

}  // namespace

Navigator::Navigator(QSettings* places, QObject* parent) : QObject(parent), places_(places) { }

void Navigator::setHome(WindowShell* home)
{
    home_ = home;
    if (home_) {
        restorePlace(home_);
        watchPlace(home_);
    }
}

void Navigator::watchPlace(WindowShell* w)
{
    if (places_)
        w->installEventFilter(this);
}

bool Navigator::restorePlace(WindowShell* w) const
{
    if (!places_)
        return false;
    const QVariant kept = places_->value(placeKey(w));
    if (!kept.canConvert<QPoint>() || !onSomeScreen(w, kept.toPoint()))
        return false;
    w->move(kept.toPoint());
    return true;
}

std::optional<QPoint> Navigator::besideOffset(const WindowShell* w) const
{
    if (!places_ || !home_)
        return std::nullopt;
    const QVariant kept = places_->value(placeKey(w));
    if (!kept.canConvert<QPoint>() || !onSomeScreen(w, home_->pos() + kept.toPoint()))
        return std::nullopt;
    return kept.toPoint();
}

bool Navigator::isBeside(const WindowShell* w) const
{
    return w && (w == windows_[slot(WindowId::Form2)] || w == windows_[slot(WindowId::Form3)]);
}

void Navigator::keepPlace(const WindowShell* w)
{
    if (!places_)
        return;
    // The two windows beside the composing window keep their place relative
    // to it, so they follow it when it moves.
    if (isBeside(w)) {
        if (home_)
            places_->setValue(placeKey(w), w->pos() - home_->pos());
        return;
    }
    places_->setValue(placeKey(w), w->pos());
}

bool Navigator::eventFilter(QObject* watched, QEvent* e)
{
    // Kept when the window is put away, not at every step of a drag.
    if (e->type() == QEvent::Hide) {
        if (auto* w = qobject_cast<WindowShell*>(watched); w && w->isWindow())
            keepPlace(w);
    }
    return QObject::eventFilter(watched, e);
}

Navigator::~Navigator()
{
    // Windows still open at the end are remembered where they stand.
    if (home_ && home_->isVisible())
        keepPlace(home_);
    for (auto& w : windows_) {
        if (w && w->isVisible())
            keepPlace(w);
        delete w.data();
    }
}

void Navigator::setFactory(WindowId id, Factory factory)
{
    factories_[slot(id)] = std::move(factory);
}

WindowShell* Navigator::window(WindowId id) const
{
    if (id == WindowId::Form1)
        return home_;
    return windows_[slot(id)];
}

WindowShell* Navigator::ensure(WindowId id)
{
    if (id == WindowId::Form1)
        return home_;
    auto& w = windows_[slot(id)];
    if (!w && factories_[slot(id)]) {
        w = factories_[slot(id)](*this);
        if (!w)
            return w;
        const bool beside = id == WindowId::Form2 || id == WindowId::Form3;
        if (home_ && beside) {
            // Shown beside the composing window, owned by it (a dialog for
            // its window manager): the task bar shows the program once. The
            // four windows of the menu take the composing window's place
            // while it hides; owned by a hidden window they would leave the
            // program without any entry on some desktops.
            w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
            w->winId();
            home_->winId();
            if (w->windowHandle() && home_->windowHandle())
                w->windowHandle()->setTransientParent(home_->windowHandle());
        }
        if (!beside && !restorePlace(w))
            w->centreOnScreen();
        watchPlace(w);
    }
    return w;
}

WindowShell* Navigator::openBeside(WindowId id)
{
    WindowShell* w = ensure(id);
    if (!w)
        return nullptr;
    if (home_) {
        // Where the writer last left it beside the composing window, else
        // 400 twips right of and 600 below its top left corner.
        const std::optional<QPoint> offset = besideOffset(w);
        if (offset)
            w->move(home_->pos() + *offset);
        else
            w->moveTwips(home_->leftTwips() + 400, home_->topTwips() + 600);
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

WindowShell* Navigator::openFromMenu(WindowId id)
{
    // Each step is tried whatever became of the other.
    const bool showFirst = id == WindowId::Form5 || id == WindowId::Form11;
    if (!showFirst && home_)
        home_->hide();
    WindowShell* w = ensure(id);
    if (w) {
        w->show();
        w->raise();
        w->activateWindow();
    }
    if (showFirst && home_)
        home_->hide();
    return w;
}

void Navigator::returnHome(WindowId id)
{
    if (WindowShell* w = window(id)) {
        if (ShellTimer* timer = w->growTimer())
            timer->setInterval(0);
        w->hide();
    }
    if (home_) {
        home_->show();
        home_->raise();
        home_->activateWindow();
    }
}

void Navigator::closeWindow(WindowId id)
{
    auto& w = windows_[slot(id)];
    if (!w)
        return;
    w->close();
    w->deleteLater();
    w = nullptr;
}

void Navigator::quit()
{
    for (auto& w : windows_) {
        if (w)
            w->close();
    }
    if (home_)
        home_->close();
    emit quitRequested();
    QCoreApplication::exit(0);
}

}  // namespace quillora::shell
