// The shell behaviours every window shares, tried on the stand-in windows
// and on the letter keyboard.
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "shell/WindowShell.h"

#include "QuietOffscreen.h"
#include "StandInWindows.h"

#include <QLineEdit>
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
    WindowShell* w = id == WindowId::Form2 || id == WindowId::Form3 ? navigator->openBeside(id)
                                                                     : navigator->openFromMenu(id);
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
    QTest::addRow("Form2") << WindowId::Form2 << "Shape2" << "Image1_3" << false << 15000;
    QTest::addRow("Form3") << WindowId::Form3 << "Shape2" << "Image4_2" << false << 9400;
    QTest::addRow("Form4") << WindowId::Form4 << "Shape2" << "Image8_6" << false << 9800;
    QTest::addRow("Form5") << WindowId::Form5 << "Shape3" << "Image1_7" << false << 10000;
    QTest::addRow("Form6") << WindowId::Form6 << "Shape3" << "Image13" << true << -2000;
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
    LibrarySearchModes modes{true, true};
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
    QCOMPARE(seen, (QStringList{QStringLiteral("Ll"), QStringLiteral("Lli")}));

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

QTEST_MAIN(ShellTest)
#include "ShellTest.moc"
