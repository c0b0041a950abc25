#pragma once

#include "shell/WindowShell.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class QSettings;

namespace quillora::shell {

enum class WindowId { Form1, Form2, Form3, Form4, Form5, Form6, Form11 };

// The rules for switching between the windows. The composing window is the
// home window. Form2 and Form3 open beside it and are closed (and so load
// afresh) by their 退出; the four management windows hide it, are only ever
// hidden themselves, and load once per run. Each window is made by its
// factory the first time it is shown and opens where it was last left. The
// two beside the composing window are owned by it, so a task bar shows the
// program once; the four of the menu stand in for it while it hides.
class Navigator : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<WindowShell*(Navigator&)>;

    // places: where each window was last left, kept between runs (none in
    // most tests: every window then opens where the rules put it).
    explicit Navigator(QSettings* places = nullptr, QObject* parent = nullptr);
    ~Navigator() override;

    // The composing window; it opens where it was last left.
    void setHome(WindowShell* home);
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

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    WindowShell* ensure(WindowId id);
    // Remembering where the writer leaves each window: kept as it hides, and
    // for the windows still open when the navigator goes.
    void watchPlace(WindowShell* w);
    bool restorePlace(WindowShell* w) const;
    std::optional<QPoint> besideOffset(const WindowShell* w) const;
    bool isBeside(const WindowShell* w) const;
    void keepPlace(const WindowShell* w);
    static std::size_t slot(WindowId id) { return static_cast<std::size_t>(id); }

    QSettings* places_;
    QPointer<WindowShell> home_;
    std::array<Factory, 7> factories_;
    std::array<QPointer<WindowShell>, 7> windows_;
};

}  // namespace quillora::shell
