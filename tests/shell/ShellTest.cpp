// The shell behaviours every window shares, tried on the stand-in windows
// and on the letter keyboard.
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "shell/WindowShell.h"

#include "QuietOffscreen.h"
#include "StandInWindows.h"

#include "shell/Artwork.h"
#include "shell/Controls.h"

#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace quillora::shell;

namespace {

// A spot of the background away from every control of the stand-ins.
const QPoint kBackground(px(7000), px(1500));

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quillora::testsupport::quietOffscreen(); }
    void init();
    void cleanup();

    void hoverFrameParksWhereItsWindowSays_data();
    void hoverFrameParksWhereItsWindowSays();
    void growTimerWidensOnceAndPauses_data();
    void growTimerWidensOnceAndPauses();
    void returnStillsTheGrowTimerAndKeepsPauseFlag();
    void doubleClickWithoutGrowTimerChangesNothing();
    void letterKeyboardTypesAtTheEndClearsAndQuits();
    void hoverFrameParksWhenThePointerLeavesTheButton();
    void panelWindowsHaveNoSeeThroughEdge_data();
    void panelWindowsHaveNoSeeThroughEdge();
    void tabletCaptionsKeepClearOfTheTicks_data();
    void tabletCaptionsKeepClearOfTheTicks();
    void secondaryWindowsAreOwnedByTheComposingWindow();
    void windowsOpenWhereTheyWereLastLeft();

private:
    WindowShell* open(WindowId id);

    std::unique_ptr<WindowShell> home;
    std::unique_ptr<Navigator> navigator;
};

void ShellTest::init()
{
    home = std::make_unique<WindowShell>(QStringLiteral("Form1"), 15300, 8835);
    navigator = std::make_unique<Navigator>();
    navigator->setHome(home.get());
    quillora::testsupport::registerStandIns(*navigator);
    home->show();
}

void ShellTest::cleanup()
{
    navigator.reset();
    home.reset();
}

WindowShell* ShellTest::open(WindowId id)
{
    WindowShell* w =
        id == WindowId::Form2 || id == WindowId::Form3 ? navigator->openBeside(id) : navigator->openFromMenu(id);
    if (w && !QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

void ShellTest::hoverFrameParksWhereItsWindowSays_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("parksLeft");
    QTest::addColumn<int>("parkTwips");
    QTest::addRow("Form2") << WindowId::Form2 << "Shape2"
                           << "Image1_3" << false << 15000;
    QTest::addRow("Form3") << WindowId::Form3 << "Shape2"
                           << "Image4_2" << false << 9400;
    QTest::addRow("Form4") << WindowId::Form4 << "Shape2"
                           << "Image8_6" << false << 9800;
    QTest::addRow("Form5") << WindowId::Form5 << "Shape3"
                           << "Image1_7" << false << 10000;
    QTest::addRow("Form6") << WindowId::Form6 << "Shape3"
                           << "Image13" << true << -2000;
}

void ShellTest::hoverFrameParksWhereItsWindowSays()
{
    QFETCH(WindowId, id);
    QFETCH(QString, frame);
    QFETCH(QString, button);
    QFETCH(bool, parksLeft);
    QFETCH(int, parkTwips);

    WindowShell* w = open(id);
    QVERIFY(w);
    auto* outline = w->findChild<QWidget*>(frame);
    auto* picture = w->findChild<QWidget*>(button);
    QVERIFY(outline && picture);
    // Hidden below (or beside) the visible area until the pointer first meets a button.
    QCOMPARE(outline->y(), px(parkTwips));
    QVERIFY(!w->rect().intersects(outline->geometry()));

    QTest::mouseMove(w->windowHandle(), picture->geometry().center());
    QCOMPARE(outline->geometry(), picture->geometry());
    QTest::mouseMove(w->windowHandle(), kBackground);
    QCOMPARE(outline->y(), px(parkTwips));
    QCOMPARE(outline->x(), parksLeft ? px(parkTwips) : picture->x());
    QVERIFY(!w->rect().intersects(outline->geometry()));
}

void ShellTest::growTimerWidensOnceAndPauses_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("growsAgain");
    QTest::addRow("Form4") << WindowId::Form4 << 15090 << true;
    QTest::addRow("Form5") << WindowId::Form5 << 15120 << false;
    QTest::addRow("Form11") << WindowId::Form11 << 15015 << false;
}

void ShellTest::growTimerWidensOnceAndPauses()
{
    QFETCH(WindowId, id);
    QFETCH(int, width);
    QFETCH(bool, growsAgain);

    WindowShell* w = open(id);
    QVERIFY(w);
    ShellTimer* timer = w->growTimer();
    QVERIFY(timer);
    QCOMPARE(timer->objectName(), QStringLiteral("Timer1"));
    QCOMPARE(timer->interval(), 0);
    QVERIFY(timer->isEnabled());
    QCOMPARE(w->pauseFlag(), 1);
    QWidget* panel = w->findChild<QWidget*>(QStringLiteral("Frame1"));
    const int panelLeft = panel ? panel->x() : 0;

    // First double-click: pauses a timer that is not running.
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, kBackground);
    QCOMPARE(w->pauseFlag(), 0);
    QCOMPARE(timer->interval(), 0);
    QCOMPARE(w->widthTwips(), width);

    // Second: one step of 50 twips, then the timer stands still.
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, kBackground);
    QCOMPARE(w->pauseFlag(), 1);
    QCOMPARE(timer->interval(), 60);
    QTRY_COMPARE(w->widthTwips(), width + 50);
    QCOMPARE(timer->interval(), 0);
    QCOMPARE(w->width(), px(width + 50));
    QCOMPARE(timer->isEnabled(), growsAgain);
    if (panel)
        QCOMPARE(panel->x(), panelLeft + px(50));  // Form11 carries its search panel along

    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, kBackground);
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, kBackground);
    QCOMPARE(w->pauseFlag(), 1);
    if (growsAgain) {
        QTRY_COMPARE(w->widthTwips(), width + 100);
    } else {
        QTest::qWait(200);
        QCOMPARE(w->widthTwips(), width + 50);
    }
}

void ShellTest::returnStillsTheGrowTimerAndKeepsPauseFlag()
{
    WindowShell* w = open(WindowId::Form4);
    QVERIFY(w);
    home->hide();
    // pauseFlag 1 → 0 → 1: the timer is set going, and 返回 comes before its tick.
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, kBackground);
    w->togglePause();
    QCOMPARE(w->growTimer()->interval(), 60);
    auto* back = w->findChild<QWidget*>(QStringLiteral("Image8_6"));
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    QCOMPARE(w->growTimer()->interval(), 0);
    QVERIFY(w->isHidden());
    QVERIFY(home->isVisible());
    QTest::qWait(150);
    QCOMPARE(w->widthTwips(), 15090);
    QCOMPARE(w->pauseFlag(), 1);

    // Shown again as it was: the next double-click pauses.
    QCOMPARE(open(WindowId::Form4), w);
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, kBackground);
    QCOMPARE(w->pauseFlag(), 0);
}

void ShellTest::doubleClickWithoutGrowTimerChangesNothing()
{
    for (WindowId id : {WindowId::Form2, WindowId::Form6}) {
        WindowShell* w = open(id);
        QVERIFY(w);
        const QRect before = w->geometry();
        QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, kBackground);
        QCOMPARE(w->geometry(), before);
        QCOMPARE(w->pauseFlag(), 1);
    }
}

void ShellTest::letterKeyboardTypesAtTheEndClearsAndQuits()
{
    QWidget host;
    host.resize(400, 300);
    auto* target = new QLineEdit(QStringLiteral("L"), &host);
    target->setObjectName(QStringLiteral("Text1"));
    LibrarySearchModes modes {true, true};
    auto* keyboard = new LetterKeyboard(QStringLiteral("Shape1"), &modes, &host);
    keyboard->setTarget(target);
    QStringList seen;
    connect(target, &QLineEdit::textChanged, [&seen](const QString& t) { seen << t; });
    host.show();
    keyboard->show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    auto press = [&](int index) {
        QWidget* key = keyboard->findChild<QWidget*>(QStringLiteral("Label14_%1").arg(index));
        QVERIFY(key);
        QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
    };
    // Letters go to the end in lower case, wherever the caret stands; every change is seen.
    target->setCursorPosition(0);
    press(12);  // l
    press(9);   // i
    QCOMPARE(target->text(), QStringLiteral("Lli"));
    QCOMPARE(seen, (QStringList {QStringLiteral("Ll"), QStringLiteral("Lli")}));

    // The key frame jumps to the key: its left, top and width, and the height of 375 twips.
    auto* frame = keyboard->findChild<QWidget*>(QStringLiteral("Shape1"));
    QVERIFY(frame);
    press(26);  // z
    QCOMPARE(frame->geometry(), QRect(px(510), px(2180), px(345), px(375)));
    QCOMPARE(target->text(), QStringLiteral("Lliz"));

    press(0);  // 清除: in one step
    QCOMPARE(target->text(), QString());
    QCOMPARE(seen.last(), QString());
    QCOMPARE(frame->geometry(), QRect(px(910), px(2180), px(735), px(375)));

    QSignalSpy closed(keyboard, &LetterKeyboard::closed);
    press(27);  // 退出
    QVERIFY(keyboard->isHidden());
    QCOMPARE(closed.size(), 1);
    QVERIFY(!modes.authorSearchMode);
    QVERIFY(!modes.workSearchMode);
}

void ShellTest::hoverFrameParksWhenThePointerLeavesTheButton()
{
    WindowShell* w = open(WindowId::Form3);
    QVERIFY(w);
    auto* outline = w->findChild<QWidget*>(QStringLiteral("Shape2"));
    auto* picture = w->findChild<QWidget*>(QStringLiteral("Image4_2"));
    QTest::mouseMove(w->windowHandle(), picture->geometry().center());
    QCOMPARE(outline->geometry(), picture->geometry());

    // Off the button onto something that is not the background (or out of
    // the window): the leave alone parks the frame.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(picture, &leave);
    QCOMPARE(outline->y(), px(9400));
    QTest::mouseMove(w->windowHandle(), picture->geometry().center() + QPoint(2, 0));
    QCOMPARE(outline->geometry(), picture->geometry());
    QCoreApplication::sendEvent(w, &leave);
    QCOMPARE(outline->y(), px(9400));

    // A button hidden from under the frame takes the frame with it.
    QTest::mouseMove(w->windowHandle(), picture->geometry().center());
    QCOMPARE(outline->geometry(), picture->geometry());
    picture->hide();
    QCOMPARE(outline->y(), px(9400));
}

void ShellTest::panelWindowsHaveNoSeeThroughEdge_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addRow("Form2") << WindowId::Form2;
    QTest::addRow("Form3") << WindowId::Form3;
}

void ShellTest::panelWindowsHaveNoSeeThroughEdge()
{
    QFETCH(WindowId, id);
    WindowShell* w = open(id);
    QVERIFY(w);
    w->updateShape();
    const QRect panel = w->findChild<QWidget*>(QStringLiteral("Shape1"))->geometry();
    const QRegion outline = w->mask();
    // Along each edge of the panel, away from its rounded corners, the window is solid.
    for (int y = panel.top() + 12; y < panel.bottom() - 12; ++y) {
        QVERIFY2(outline.contains(QPoint(panel.left(), y)), qPrintable(QString::number(y)));
        QVERIFY2(outline.contains(QPoint(panel.right(), y)), qPrintable(QString::number(y)));
    }
    for (int x = panel.left() + 12; x < panel.right() - 12; ++x) {
        QVERIFY(outline.contains(QPoint(x, panel.top())));
        QVERIFY(outline.contains(QPoint(x, panel.bottom())));
    }
}

void ShellTest::tabletCaptionsKeepClearOfTheTicks_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("twipsSize");
    QTest::addRow("pattern editor paging") << QStringLiteral("上一页") << QSize(855, 255);
    QTest::addRow("pattern browser paging") << QStringLiteral("下一页") << QSize(900, 435);
    QTest::addRow("works paging") << QStringLiteral("下一页") << QSize(945, 390);
    QTest::addRow("two characters") << QStringLiteral("退出") << QSize(900, 435);
    QTest::addRow("the usual tablet") << QStringLiteral("查找拼音") << QSize(1275, 435);
}

void ShellTest::tabletCaptionsKeepClearOfTheTicks()
{
    QFETCH(QString, caption);
    QFETCH(QSize, twipsSize);
    const QSize size(px(twipsSize.width()), px(twipsSize.height()));
    auto paint = [&](const QString& text) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        art::paintTablet(p, QRectF(QPointF(0, 0), QSizeF(size)), text, false);
        return image;
    };
    const QImage bare = paint(QString());
    const QImage captioned = paint(caption);
    // Where the caption put ink: every such column lies between the two ticks.
    int left = size.width(), right = -1;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (bare.pixel(x, y) != captioned.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY2(right >= 0, "no caption drawn");
    // The ticks: the cinnabar columns of the bare tablet nearest each end.
    int leftTick = -1, rightTick = size.width();
    const int cy = size.height() / 2;
    for (int x = 0; x < size.width() / 2; ++x) {
        const QColor c = bare.pixelColor(x, cy);
        if (c.red() > 150 && c.green() < 110)
            leftTick = x;
    }
    for (int x = size.width() - 1; x >= size.width() / 2; --x) {
        const QColor c = bare.pixelColor(x, cy);
        if (c.red() > 150 && c.green() < 110)
            rightTick = x;
    }
    QVERIFY(leftTick >= 0 && rightTick < size.width());
    QVERIFY2(
        left > leftTick + 2 && right < rightTick - 2,
        qPrintable(
            QStringLiteral("caption %1..%2, ticks at %3 and %4").arg(left).arg(right).arg(leftTick).arg(rightTick)));
}

void ShellTest::secondaryWindowsAreOwnedByTheComposingWindow()
{
    QCOMPARE(WindowShell::titleFor(QStringLiteral("作品")), QStringLiteral("作品 — Quillora"));
    // Beside the composing window: its dialogs, one task bar entry between them.
    for (WindowId id : {WindowId::Form2, WindowId::Form3}) {
        WindowShell* w = open(id);
        QVERIFY(w);
        QVERIFY(w->windowHandle());
        QCOMPARE(w->windowHandle()->transientParent(), home->windowHandle());
        QCOMPARE(w->windowType(), Qt::Dialog);
        QVERIFY(w->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(home->isVisible());
        navigator->closeWindow(id);
    }
    // In the composing window's place while it hides: the program's one entry.
    for (WindowId id : {WindowId::Form4, WindowId::Form5, WindowId::Form6, WindowId::Form11}) {
        WindowShell* w = open(id);
        QVERIFY(w);
        QVERIFY(home->isHidden());
        QCOMPARE(w->windowHandle()->transientParent(), nullptr);
        QCOMPARE(w->windowType(), Qt::Window);
        navigator->returnHome(id);
    }
}

void ShellTest::windowsOpenWhereTheyWereLastLeft()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("places.ini"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint homeAt = screen.topLeft() + QPoint(30, 40);
    const QPoint worksAt = screen.topLeft() + QPoint(90, 70);
    const QPoint libraryAt = screen.topLeft() + QPoint(50, 20);
    {
        // One run: the writer moves three windows and quits.
        cleanup();
        QSettings places(file, QSettings::IniFormat);
        home = std::make_unique<WindowShell>(QStringLiteral("Form1"), 15300, 8835);
        navigator = std::make_unique<Navigator>(&places);
        navigator->setHome(home.get());
        quillora::testsupport::registerStandIns(*navigator);
        home->show();
        home->move(homeAt);
        WindowShell* works = open(WindowId::Form3);
        QVERIFY(works);
        works->move(worksAt);
        WindowShell* library = open(WindowId::Form5);
        QVERIFY(library);
        library->move(libraryAt);
        navigator->returnHome(WindowId::Form5);
        navigator->closeWindow(WindowId::Form3);
        cleanup();
    }
    {
        // The next run: each comes back where it was left; a window never
        // moved opens where the rules put it.
        QSettings places(file, QSettings::IniFormat);
        // The works list keeps its place relative to the composing window.
        QCOMPARE(places.value(QStringLiteral("windows/Form3")).toPoint(), worksAt - homeAt);
        home = std::make_unique<WindowShell>(QStringLiteral("Form1"), 15300, 8835);
        navigator = std::make_unique<Navigator>(&places);
        navigator->setHome(home.get());
        quillora::testsupport::registerStandIns(*navigator);
        QCOMPARE(home->pos(), homeAt);
        home->show();
        QCOMPARE(open(WindowId::Form3)->pos(), worksAt);
        navigator->closeWindow(WindowId::Form3);
        home->move(home->pos() + QPoint(10, 5));  // it follows the composing window
        QCOMPARE(open(WindowId::Form3)->pos(), worksAt + QPoint(10, 5));
        QCOMPARE(open(WindowId::Form5)->pos(), libraryAt);
        navigator->returnHome(WindowId::Form5);
        WindowShell* browser = open(WindowId::Form2);
        QCOMPARE(browser->pos(), home->pos() + QPoint(px(400), px(600)));
        navigator->closeWindow(WindowId::Form2);

        // A place off every screen is forgotten.
        places.setValue(QStringLiteral("windows/Form6"), QPoint(-50000, -50000));
        QVERIFY(QGuiApplication::screenAt(open(WindowId::Form6)->geometry().center()));
        cleanup();
    }
}

QTEST_MAIN(ShellTest)
#include "ShellTest.moc"
