#pragma once

#include "shell/WindowShell.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

namespace quillora::shell {

enum class WindowId { Form1, Form2, Form3, Form4, Form5, Form6, Form11 };

// The rules for switching between the windows. The composing window is the
// home window. Form2 and Form3 open beside it and are closed (and so load
// afresh) by their 退出; the four management windows hide it, are only ever
// hidden themselves, and load once per run. Each window is made by its
// factory the first time it is shown.
class Navigator : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<WindowShell*(Navigator&)>;

    explicit Navigator(QObject* parent = nullptr);
    ~Navigator() override;

    void setHome(WindowShell* home) { home_ = home; }
    WindowShell* home() const { return home_; }
    void setFactory(WindowId id, Factory factory);

    // The window if it exists now (not yet made, or closed: null).
    WindowShell* window(WindowId id) const;

    // 词谱 and 作品: show beside the home window, at its left + 400, top + 600 twips.
    WindowShell* openBeside(WindowId id);
    // A menu entry: Form4 and Form6 hide home first; Form5 and Form11 show first.
    WindowShell* openFromMenu(WindowId id);
    // 返回 of a management window: hide it, show the home window.
    void returnHome(WindowId id);
    // 退出 of Form2 or Form3: close and release the window.
    void closeWindow(WindowId id);
    // 退出 of the composing window: every window closes and the program ends.
    void quit();

signals:
    void quitRequested();

private:
    WindowShell* ensure(WindowId id);
    static std::size_t slot(WindowId id) { return static_cast<std::size_t>(id); }

    QPointer<WindowShell> home_;
    std::array<Factory, 7> factories_;
    std::array<QPointer<WindowShell>, 7> windows_;
};

}  // namespace quillora::shell
