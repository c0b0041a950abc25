#include "library/Form5.h"

#include "shell/Artwork.h"
#include "shell/Controls.h"
#include "shell/Dialogs.h"
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace quillora::library {

using shell::PictureButton;
using shell::pxRect;
using shell::ShellLabel;

namespace {

const char* const kButtonCaptions[] = {"重置拼音", "刷新",     "加入作品", "修改作品",
                                       "删除作品", "查找作品", "查找作者", "返回"};

// &H0000C0, the row under the pointer.
const QColor kHoverRed(192, 0, 0);

ShellLabel* caption(const QString& name, const QString& text, QWidget* parent, const QRect& at)
{
    auto* label = new ShellLabel(name, text, parent);
    label->setFont(shell::art::serif(12, QFont::DemiBold));
    label->setStyleSheet(QStringLiteral("color: #2b2118;"));
    label->setGeometry(at);
    return label;
}

}  // namespace

Form5::Form5(store::CharacterStore& store, shell::Dialogs& dialogs, shell::LibrarySearchModes& modes,
             shell::Navigator* navigator, QWidget* parent)
    : WindowShell(QStringLiteral("Form5"), 15120, 8895, parent),
      store_(store),
      dialogs_(dialogs),
      modes_(modes),
      navigator_(navigator),
      library_(store)
{
    setWindowTitle(titleFor(QStringLiteral("诗词阅读")));
    Image7 = new shell::ArtPicture(QStringLiteral("Image7"), shell::art::paintRodScroll, this);
    Image7->setGeometry(pxRect(0, 240, 14895, 8415));

    Label9 = addTitle(20, pxRect(5400, 600, 4095, 615));

    // The two lists: titles at the left edge, authors at the right.
    for (int i = 0; i < kPageSize; ++i) {
        auto* work = new ShellLabel(QStringLiteral("Label4_%1").arg(i), QString(), this);
        work->setGeometry(pxRect(720, 1440 + 300 * i, 3000, 300));
        connect(work, &ShellLabel::clicked, this, [this, i] { Label4_Click(i); });
        connect(work, &ShellLabel::hovered, this, [this, i] { Label4_MouseMove(i); });
        Label4[i] = work;

        auto* author = new ShellLabel(QStringLiteral("Label5_%1").arg(i), QString(), this);
        author->setGeometry(pxRect(12120, 1440 + 300 * i, 2145, 300));
        connect(author, &ShellLabel::clicked, this, [this, i] { Label5_Click(i); });
        connect(author, &ShellLabel::hovered, this, [this, i] { Label5_MouseMove(i); });
        Label5[i] = author;
    }
    for (auto* row : Label4)
        row->setFont(shell::art::serif(11));
    for (auto* row : Label5)
        row->setFont(shell::art::serif(11));
    for (auto* row : Label4)
        row->setMouseTracking(true);
    for (auto* row : Label5)
        row->setMouseTracking(true);

    const QString paging[] = {QStringLiteral("上一页"), QStringLiteral("下一页")};
    for (int i = 0; i < 2; ++i) {
        Image2[i] = new PictureButton(QStringLiteral("Image2_%1").arg(i), paging[i], PictureButton::Look::Tablet,
                                      PictureButton::Feedback::PressOnly, this);
        Image2[i]->setGeometry(pxRect(720 + 1725 * i, 7230, 1275, 435));
        connect(Image2[i], &PictureButton::clicked, this, [this, i] { Image2_Click(i); });

        Image3[i] = new PictureButton(QStringLiteral("Image3_%1").arg(i), paging[i], PictureButton::Look::Tablet,
                                      PictureButton::Feedback::PressOnly, this);
        Image3[i]->setGeometry(pxRect(12120 + 1110 * i, 7230, 1035, 435));
        connect(Image3[i], &PictureButton::clicked, this, [this, i] { Image3_Click(i); });
    }

    // Between the lists: title, author and the poem.
    Label6 = caption(QStringLiteral("Label6"), QStringLiteral("篇名"), this, pxRect(4200, 1440, 720, 435));
    Text6 = new QLineEdit(this);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setGeometry(pxRect(4980, 1440, 6720, 435));
    Label7 = caption(QStringLiteral("Label7"), QStringLiteral("作者"), this, pxRect(4200, 1995, 720, 435));
    Text7 = new QLineEdit(this);
    Text7->setObjectName(QStringLiteral("Text7"));
    Text7->setGeometry(pxRect(4980, 1995, 3000, 435));
    for (auto* box : {Text6, Text7}) {
        box->setFont(shell::art::serif(12, QFont::DemiBold));
        box->setStyleSheet(shell::art::kBoxStyle);
    }
    Text4 = new QPlainTextEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setFont(shell::art::serif(13));
    Text4->setStyleSheet(shell::art::kBoxStyle);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setGeometry(pxRect(4200, 2550, 7500, 4545));
    Text4->viewport()->installEventFilter(this);

    Option1 = new QRadioButton(QStringLiteral("编辑"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("阅览"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    for (auto [option, left] : {std::pair {Option1, 12120}, std::pair {Option2, 13200}}) {
        option->setFont(shell::art::serif(11));
        option->setStyleSheet(QStringLiteral("color: #2b2118;"));
        option->setGeometry(pxRect(left, 960, 1020, 375));
    }
    connect(Option1, &QRadioButton::clicked, this, &Form5::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form5::Option2_Click);

    for (int i = 0; i < static_cast<int>(Image1.size()); ++i) {
        Image1[i] = new PictureButton(QStringLiteral("Image1_%1").arg(i), QString::fromUtf8(kButtonCaptions[i]),
                                      PictureButton::Look::Tablet, PictureButton::Feedback::PressAndHover, this);
        Image1[i]->setGeometry(pxRect(1200 + 1620 * i, 7800, 1275, 435));
        attachButton(Image1[i]);
        connect(Image1[i], &PictureButton::clicked, this, [this, i] { Image1_Click(i); });
    }

    // The letter keyboard over the lower right of the poem box, its search box
    // on the keyboard's text strip.
    Frame3 = new shell::LetterKeyboard(QStringLiteral("Shape1"), &modes_, this);
    Frame3->move(pxRect(9150, 4455, 2550, 2640).topLeft());
    Text1 = new QLineEdit(Frame3);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(shell::art::serif(10, QFont::DemiBold));
    Text1->setGeometry(6, 6, Frame3->width() - 12, 24);
    Frame3->setTarget(Text1);
    connect(Text1, &QLineEdit::textChanged, this, &Form5::Text1_Change);

    addHoverFrame(QStringLiteral("Shape3"), Park::TopOnly, 10000);
    addGrowTimer(true);
    // Esc closes the letter keyboard as its 退出 key does, else goes back as 返回 does.
    addKey(QKeySequence(Qt::Key_Escape), [this] {
        if (Frame3->isVisible())
            Frame3->clickKey(27);
        else
            Image1_Click(Return);
    });

    Form_Load();
}

void Form5::Form_Load()
{
    Option2->setChecked(true);
    Option2_Click();
    if (!reloadLibrary())
        dialogs_.refused(this, shell::kLoadRefused, library_.error());
}

template <typename Action> void Form5::act(Action action)
{
    takeBoxes();
    action();
    showBoxes();
    showLists();
}

void Form5::takeBoxes()
{
    Boxes& b = library_.boxes();
    b.title = Text6->text();
    b.author = Text7->text();
    b.poem = Text4->toPlainText();
}

void Form5::showBoxes()
{
    const Boxes& b = library_.boxes();
    if (Text6->text() != b.title)
        Text6->setText(b.title);
    if (Text7->text() != b.author)
        Text7->setText(b.author);
    if (Text4->toPlainText() != b.poem)
        Text4->setPlainText(b.poem);
    Text4->setVisible(b.poemVisible);
}

void Form5::showLists()
{
    for (int i = 0; i < kPageSize; ++i) {
        Label4[i]->setText(library_.workCaption(i));
        Label5[i]->setText(library_.authorCaption(i));
    }
}

bool Form5::reloadLibrary()
{
    modes_.authorSearchMode = false;
    bool read = true;
    act([this, &read] { read = library_.reload(); });
    return read;
}

void Form5::Label5_Click(int k)
{
    act([this, k] { library_.selectAuthor(k); });
}

void Form5::Label4_Click(int k)
{
    act([this, k] { library_.selectWork(k); });
}

void Form5::Image2_Click(int index)
{
    act([this, index] { index == 0 ? library_.worksBack() : library_.worksForward(); });
}

void Form5::Image3_Click(int index)
{
    act([this, index] { index == 0 ? library_.authorsBack() : library_.authorsForward(); });
}

void Form5::Label4_MouseMove(int k)
{
    const QColor text = QApplication::palette().color(QPalette::ButtonText);
    for (int i = 0; i < kPageSize; ++i) {
        const bool lit = i == k && !Label4[i]->text().isEmpty();
        Label4[i]->setStyleSheet(QStringLiteral("color: %1;").arg((lit ? kHoverRed : text).name()));
    }
}

void Form5::leaveEvent(QEvent* e)
{
    // The pointer left the window: no row of either list stays lit.
    WindowShell::leaveEvent(e);
    Label4_MouseMove(-1);
    Label5_MouseMove(-1);
}

void Form5::Label5_MouseMove(int k)
{
    const QColor text = QApplication::palette().color(QPalette::ButtonText);
    for (int i = 0; i < kPageSize; ++i) {
        const bool lit = i == k && !Label5[i]->text().isEmpty();
        Label5[i]->setStyleSheet(QStringLiteral("color: %1;").arg((lit ? kHoverRed : text).name()));
    }
}

void Form5::Option1_Click()
{
    for (int i = ResetInitials; i <= DeleteWork; ++i)
        Image1[i]->show();
}

void Form5::Option2_Click()
{
    for (int i = ResetInitials; i <= DeleteWork; ++i)
        Image1[i]->hide();
}

void Form5::Text1_Change()
{
    act([this] { library_.search(Text1->text(), modes_.authorSearchMode, modes_.workSearchMode); });
}

void Form5::Text4_DblClick()
{
    Text6->setText(Text4->toPlainText());
}

bool Form5::eventFilter(QObject* watched, QEvent* e)
{
    if (Text4 && watched == Text4->viewport() && e->type() == QEvent::MouseButtonDblClick)
        Text4_DblClick();
    return WindowShell::eventFilter(watched, e);
}

void Form5::startSearch(bool& mode)
{
    Frame3->show();
    Frame3->raise();
    mode = true;
    Text1->clear();
    Text1->setFocus();
}

void Form5::Image1_Click(int index)
{
    switch (index) {
    case ResetInitials:
        resetInitials();
        break;
    case Refresh:
        reloadLibrary();
        break;
    case AddWork:
        addWork();
        break;
    case ChangeWork:
        changeWork();
        break;
    case DeleteWork:
        deleteWork();
        break;
    case FindWork:
        startSearch(modes_.workSearchMode);
        break;
    case FindAuthor:
        startSearch(modes_.authorSearchMode);
        break;
    case Return:
        returnHome(navigator_, shell::WindowId::Form5);
        break;
    default:
        break;
    }
}

void Form5::addWork()
{
    takeBoxes();
    const bool ready = library_.readyToAdd();
    showBoxes();
    if (ready && dialogs_.ask(this, QStringLiteral("真的要加入该项数据吗？！"))) {
        if (library_.addWork())
            dialogs_.tell(this, QStringLiteral("该作品已经加入诗词库，存储完毕!"));
        else
            dialogs_.refused(this, QStringLiteral("加入失败!"), library_.error());
    }
    // The lists are reloaded whether or not anything was added.
    reloadLibrary();
}

void Form5::changeWork()
{
    if (!library_.selectedWorkId() || !dialogs_.ask(this, QStringLiteral("真的要修改该作品数据吗？！")))
        return;
    bool ok = false;
    act([this, &ok] { ok = library_.changeWork(); });
    if (ok)
        dialogs_.tell(this, QStringLiteral("修改完毕!"));
    else
        dialogs_.refused(this, QStringLiteral("修改失败!"), library_.error());
}

void Form5::deleteWork()
{
    if (!library_.selectedWorkId() || !dialogs_.ask(this, QStringLiteral("真的要删除该项数据吗？！")))
        return;
    bool ok = false;
    act([this, &ok] { ok = library_.deleteWork(); });
    if (ok)
        dialogs_.tell(this, QStringLiteral("删除完毕!"));
    else
        dialogs_.refused(this, QStringLiteral("删除失败!"), library_.error());
}

void Form5::resetInitials()
{
    if (library_.resetInitials())
        dialogs_.tell(this, QStringLiteral("该作品已经加入诗词库，存储完毕!"));
    else
        dialogs_.refused(this, QStringLiteral("重置拼音失败!"), library_.error());
}

}  // namespace quillora::library
