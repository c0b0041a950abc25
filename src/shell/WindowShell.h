#pragma once

#include "shell/Controls.h"

#include <QKeySequence>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class QShortcut;

namespace quillora::shell {

class Navigator;
enum class WindowId;

// A panel carrying this property (true) takes its outline from its pictures
// too; any other visible control counts as a solid rectangle.
inline constexpr const char* kShapedPanel = "quilloraShapedPanel";

// What every window shares: a borderless window shaped by its pictures (the
// key colour is see-through), moved by dragging its background, with press
// and hover feedback on its picture buttons and, in three windows, a grow
// timer paused and resumed by a double-click. Sizes and places are in twips.
class WindowShell : public QWidget {
    Q_OBJECT
public:
    // name: the window's name (Form1 ...); the client size in twips.
    WindowShell(const QString& name, int widthTwips, int heightTwips, QWidget* parent = nullptr);

    // The title a secondary window gives the task bar and the window list:
    // what it is, then the program ("作品 — Quillora").
    static QString titleFor(const QString& what);

    // A key that does what one of the window's buttons does, wherever the
    // focus is in the window.
    QShortcut* addKey(const QKeySequence& key, std::function<void()> action);

    int leftTwips() const { return twipsOf(pos().x()); }
    int topTwips() const { return twipsOf(pos().y()); }
    int widthTwips() const { return widthTwips_; }
    int heightTwips() const { return heightTwips_; }
    void moveTwips(int left, int top);
    void setWidthTwips(int width);
    void centreOnScreen();

    // Set to 1 when the window loads; flipped by the pause toggle.
    int pauseFlag() const { return pauseFlag_; }
    bool dragging() const { return dragging_; }

    // Hover frame: a red outline laid over the picture button under the pointer,
    // parked outside the visible area while the pointer is on the background.
    enum class Park { LeftAndTop, TopOnly };
    OutlineShape* addHoverFrame(const QString& name, Park park, int parkTwips, int penWidth = 1);
    OutlineShape* hoverFrame() const { return hoverFrame_; }
    // Gives a picture button its shell feedback (press border is the button's own).
    void attachButton(PictureButton* button);
    void frameOver(const QWidget* control);
    void parkHoverFrame();

    // Grow timer (Timer1): interval 0 and enabled at load. disableAfterStep: the
    // step also disables the timer; panel: moved right with every step.
    ShellTimer* addGrowTimer(bool disableAfterStep, QWidget* panel = nullptr);
    ShellTimer* growTimer() const { return growTimer_; }
    // Form_DblClick: pauses or resumes the grow timer.
    void togglePause();
    // One tick of the grow timer.
    void growStep();

    // 返回 of a management window: home through the navigator, or, for a window
    // on its own, stop the grow timer and hide.
    void returnHome(Navigator* navigator, WindowId id);

    // Rebuilds the window's outline from its pictures and visible controls.
    void updateShape();

signals:
    void doubleClicked();

protected:
    // The cinnabar "Quillora" title (Label9) across the top of a scroll window.
    ShellLabel* addTitle(qreal pointSize, const QRect& at);

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void childEvent(QChildEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    static int twipsOf(int pixels);
    void scheduleShape();

    int widthTwips_;
    int heightTwips_;
    int pauseFlag_ = 1;
    bool dragging_ = false;
    QPointF grab_;

    OutlineShape* hoverFrame_ = nullptr;
    Park park_ = Park::LeftAndTop;
    int parkTwips_ = -2000;

    ShellTimer* growTimer_ = nullptr;
    bool disableAfterStep_ = false;
    QPointer<QWidget> growPanel_;
    QPoint growPanelOrigin_;
    int growPanelShiftTwips_ = 0;

    bool shapePending_ = false;
};

// The drag trio of a floating panel (Frame4 of the composing window): a press on
// the panel grabs it, moves carry it inside its window, the release drops it.
class PanelDrag : public QObject {
    Q_OBJECT
public:
    explicit PanelDrag(QWidget* panel);
    bool dragging() const { return dragging_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* panel_;
    bool dragging_ = false;
    QPointF grab_;
};

}  // namespace quillora::shell
