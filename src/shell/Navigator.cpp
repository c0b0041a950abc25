#include "shell/Navigator.h"

#include "shell/Twips.h"

#include <QApplication>

namespace quillora::shell {

Navigator::Navigator(QObject* parent) : QObject(parent) {}

Navigator::~Navigator()
{
    for (auto& w : windows_)
        delete w.data();
}

void Navigator::setFactory(WindowId id, Factory factory) { factories_[slot(id)] = std::move(factory); }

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
        if (w && id != WindowId::Form2 && id != WindowId::Form3)
            w->centreOnScreen();
    }
    return w;
}

WindowShell* Navigator::openBeside(WindowId id)
{
    WindowShell* w = ensure(id);
    if (!w)
        return nullptr;
    if (home_)
        w->moveTwips(home_->leftTwips() + 400, home_->topTwips() + 600);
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
