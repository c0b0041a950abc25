#include "StandInWindows.h"

#include "shell/Artwork.h"
#include "shell/Controls.h"
#include "shell/Twips.h"

#include <QFrame>

namespace quillora::testsupport {

using namespace shell;

namespace {

ShellLabel* heading(const QString& text, QWidget* parent, const QRect& at)
{
    auto* label = new ShellLabel(QStringLiteral("Heading"), text, parent);
    label->setFont(art::serif(20, QFont::DemiBold));
    label->setAlignment(Qt::AlignCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0x8c, 0x74, 0x55));
    label->setPalette(pal);
    label->setGeometry(at);
    return label;
}

}  // namespace

WindowShell* makePanelWindow(Navigator& nav, WindowId id, const PanelWindow& spec)
{
    auto* w = new WindowShell(spec.name, spec.width, spec.height);
    auto* panel = new ArtPicture(QStringLiteral("Shape1"), art::paintLightPanel, w);
    panel->setGeometry(w->rect());
    heading(spec.heading, w, QRect(0, w->height() / 2 - 30, w->width(), 60));
    w->addHoverFrame(QStringLiteral("Shape2"), WindowShell::Park::TopOnly, spec.parkTop);
    auto* exit = new PictureButton(spec.exitButton, QStringLiteral("退出"), PictureButton::Look::Tablet,
                                   PictureButton::Feedback::PressAndHover, w);
    exit->setGeometry(pxRect(spec.exitAt.x(), spec.exitAt.y(), 1275, 435));
    w->attachButton(exit);
    QObject::connect(exit, &PictureButton::clicked, &nav, [&nav, id] { nav.closeWindow(id); });
    w->hoverFrame()->raise();
    return w;
}

WindowShell* makeScrollWindow(Navigator& nav, WindowId id, const ScrollWindow& spec)
{
    auto* w = new WindowShell(spec.name, spec.width, spec.height);
    auto* background = new ArtPicture(spec.background, art::paintScrollPaper, w);
    background->setGeometry(pxRect(0, 240, 14895, 8415));
    auto* leftRod = new ArtPicture(QStringLiteral("Rod1"), art::paintRod, w);
    leftRod->setGeometry(pxRect(0, 0, 390, spec.height));
    auto* rightRod = new ArtPicture(QStringLiteral("Rod2"), art::paintRod, w);
    rightRod->setGeometry(pxRect(14895 - 195, 0, 390, spec.height));
    auto* title = new ShellLabel(QStringLiteral("Label9"), QStringLiteral("Quillora"), w);
    title->setFont(art::serif(12, QFont::DemiBold));
    QPalette titlePal = title->palette();
    titlePal.setColor(QPalette::WindowText, art::kInk);
    title->setPalette(titlePal);
    title->setGeometry(pxRect(600, 480, 3000, 400));
    heading(spec.heading, w, QRect(0, w->height() / 2 - 30, px(14895), 60));

    QFrame* panel = nullptr;
    if (!spec.panelToMove.isEmpty()) {
        panel = new QFrame(w);
        panel->setObjectName(spec.panelToMove);
        panel->hide();
    }
    if (spec.growTimer)
        w->addGrowTimer(spec.disableAfterStep, panel);

    auto* back = new PictureButton(
        spec.backButton, QStringLiteral("返回"), PictureButton::Look::Tablet,
        spec.hoverFrame.isEmpty() ? PictureButton::Feedback::ClickOnly : PictureButton::Feedback::PressAndHover, w);
    back->setGeometry(pxRect(spec.backAt.x(), spec.backAt.y(), 1275, 435));
    QObject::connect(back, &PictureButton::clicked, &nav, [&nav, id] { nav.returnHome(id); });
    if (!spec.hoverFrame.isEmpty()) {
        w->addHoverFrame(spec.hoverFrame, spec.park, spec.parkTwips, spec.hoverPen);
        w->attachButton(back);
    }
    return w;
}

void registerStandIns(Navigator& nav)
{
    nav.setFactory(WindowId::Form2, [](Navigator& n) {
        return makePanelWindow(n, WindowId::Form2,
                               {QStringLiteral("Form2"), QStringLiteral("词谱"), 14385, 7785, 15000,
                                QStringLiteral("Image1_3"), QPoint(13005, 7200)});
    });
    nav.setFactory(WindowId::Form3, [](Navigator& n) {
        return makePanelWindow(n, WindowId::Form3,
                               {QStringLiteral("Form3"), QStringLiteral("作品"), 14370, 7755, 9400,
                                QStringLiteral("Image4_2"), QPoint(12900, 7160)});
    });
    nav.setFactory(WindowId::Form4, [](Navigator& n) {
        return makeScrollWindow(n, WindowId::Form4,
                                {QStringLiteral("Form4"), QStringLiteral("诗词常识"), 15090, 8910,
                                 QStringLiteral("Image2"), QStringLiteral("Shape2"), WindowShell::Park::TopOnly, 9800,
                                 1, true, false, QString(), QStringLiteral("Image8_6"), QPoint(13100, 7920)});
    });
    nav.setFactory(WindowId::Form5, [](Navigator& n) {
        return makeScrollWindow(n, WindowId::Form5,
                                {QStringLiteral("Form5"), QStringLiteral("诗词阅读"), 15120, 8895,
                                 QStringLiteral("Image7"), QStringLiteral("Shape3"), WindowShell::Park::TopOnly, 10000,
                                 1, true, true, QString(), QStringLiteral("Image1_7"), QPoint(13100, 7920)});
    });
    nav.setFactory(WindowId::Form6, [](Navigator& n) {
        return makeScrollWindow(n, WindowId::Form6,
                                {QStringLiteral("Form6"), QStringLiteral("格律管理"), 15135, 8910,
                                 QStringLiteral("Image16"), QStringLiteral("Shape3"), WindowShell::Park::LeftAndTop,
                                 -2000, 2, false, false, QString(), QStringLiteral("Image13"), QPoint(12060, 6680)});
    });
    nav.setFactory(WindowId::Form11, [](Navigator& n) {
        return makeScrollWindow(n, WindowId::Form11,
                                {QStringLiteral("Form11"), QStringLiteral("汉字管理"), 15015, 8880,
                                 QStringLiteral("Image1"), QString(), WindowShell::Park::TopOnly, 0, 1, true, true,
                                 QStringLiteral("Frame1"), QStringLiteral("Image2_9"), QPoint(13100, 7920)});
    });
}

}  // namespace quillora::testsupport
