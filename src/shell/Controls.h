#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quillora::shell {

using Painter = std::function<void(QPainter&, const QRectF&)>;

// A painted picture that takes no mouse input (the disabled background
// pictures and rods): a press on it reaches the window or panel beneath.
class ArtPicture : public QWidget {
    Q_OBJECT
public:
    ArtPicture(const QString& name, Painter painter, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Painter painter_;
    QPixmap cache_;
};

// A picture used as a button: its caption is drawn into the picture.
class PictureButton : public QWidget {
    Q_OBJECT
public:
    // Board: the tablet's face alone, for a picture other controls lie on.
    enum class Look { Tablet, Seal, Close, Board };
    // Which of the shell's feedbacks the button gives.
    enum class Feedback { PressAndHover, PressOnly, ClickOnly };

    PictureButton(const QString& name, const QString& caption, Look look, Feedback feedback, QWidget* parent);
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    Feedback feedback() const { return feedback_; }
    // The thin single border shown while the button is held down.
    bool hasBorder() const { return border_; }

signals:
    void clicked();
    void hovered();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QString caption_;
    Look look_;
    Feedback feedback_;
    bool border_ = false;
    bool pressed_ = false;  // a release clicks only after a press (not after a double-click)
};

// A label that keeps presses for itself (so they never drag the window) and
// reports clicks and double-clicks. Vertical labels stack their characters.
class ShellLabel : public QLabel {
    Q_OBJECT
public:
    ShellLabel(const QString& name, const QString& text, QWidget* parent);
    void setVertical(bool vertical);
    // A text wider than the label is cut with "…" (and shown whole as a tool
    // tip); text() keeps all of it.
    void setElideMode(Qt::TextElideMode mode);
    bool isElided() const;

signals:
    void clicked();
    void doubleClicked();
    void hovered();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    bool vertical_ = false;
    bool pressed_ = false;
    Qt::TextElideMode elide_ = Qt::ElideNone;
};

// A panel (frame) that keeps presses on itself and its pictures, so they
// never reach the window beneath.
class ShellPanel : public QFrame {
    Q_OBJECT
public:
    ShellPanel(const QString& name, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// A rectangle outline (a shape): never takes mouse input.
class OutlineShape : public QWidget {
    Q_OBJECT
public:
    OutlineShape(const QString& name, const QColor& colour, int penWidth, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor colour_;
    int penWidth_;
};

// A timer as the windows use it: an interval in milliseconds and an enabled
// switch; it fires only while enabled with an interval above 0.
class ShellTimer : public QObject {
    Q_OBJECT
public:
    ShellTimer(const QString& name, QObject* parent);
    int interval() const { return interval_; }
    void setInterval(int ms);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isRunning() const { return timer_.isActive(); }

signals:
    void timeout();

private:
    void apply();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

}  // namespace quillora::shell
