#include "patterns/Form2.h"

#include "compose/Form1.h"
#include "shell/Artwork.h"
#include "shell/Controls.h"
#include "shell/Dialogs.h"
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"

#include <QLineEdit>

namespace quillora::patterns {

using shell::PictureButton;
using shell::pxRect;
using shell::ShellLabel;

Form2::Form2(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator& navigator, QWidget* parent)
    : WindowShell(QStringLiteral("Form2"), 14385, 7785, parent), store_(store), dialogs_(dialogs), navigator_(navigator)
{
    setWindowTitle(titleFor(QStringLiteral("词谱")));
    buildControls();
    // Esc closes the letter keyboard when it is open, else the window, as 退出 does.
    addKey(QKeySequence(Qt::Key_Escape), [this] {
        if (Frame3_->isVisible())
            Frame3_->hide();
        else
            Image1_Click(3);
    });
    // Form_Load: the title book; a failing statement leaves the list empty and says why.
    if (!browser_.load(store_))
        dialogs_.refused(this, shell::kLoadRefused, store_.lastError());
    store_.Close();
    showPage();
}

void Form2::buildControls()
{
    auto* panel = new shell::ArtPicture(QStringLiteral("Shape1"), shell::art::paintLightPanel, this);
    panel->setGeometry(pxRect(0, 0, 14370, 7770));

    QPalette ink;
    ink.setColor(QPalette::WindowText, shell::art::kInk);
    for (int i = 0; i < PatternBrowser::kCells; ++i) {
        const int column = i / PatternBrowser::kRowsPerColumn;
        const int row = i % PatternBrowser::kRowsPerColumn;
        auto* cell = new ShellLabel(QStringLiteral("Label5_%1").arg(i), QString(), this);
        cell->setGeometry(pxRect(480 + 1920 * column, 240 + 360 * row, 1905, 345));
        cell->setFont(shell::art::serif(10.5));
        cell->setPalette(ink);
        cell->setCursor(Qt::PointingHandCursor);
        connect(cell, &ShellLabel::clicked, this, [this, i] { Label5_Click(i); });
        Label5_[i] = cell;
    }

    addHoverFrame(QStringLiteral("Shape2"), Park::TopOnly, 15000);
    const struct {
        int index;
        const char* caption;
        int left;
    } buttons[] = {{4, "查找", 4800}, {1, "上一页", 11040}, {2, "下一页", 12015}, {3, "退出", 13005}};
    for (const auto& b : buttons) {
        auto* button = new PictureButton(QStringLiteral("Image1_%1").arg(b.index), QString::fromUtf8(b.caption),
                                         PictureButton::Look::Tablet, PictureButton::Feedback::PressAndHover, this);
        button->setGeometry(pxRect(b.left, 7200, 900, 435));
        attachButton(button);
        connect(button, &PictureButton::clicked, this, [this, index = b.index] { Image1_Click(index); });
    }

    // The book in use, on a seal like the composing window's rhyme book.
    Image2_ = new PictureButton(QStringLiteral("Image2"), browser_.book(), PictureButton::Look::Seal,
                                PictureButton::Feedback::PressAndHover, this);
    Image2_->setGeometry(pxRect(480, 7200, 1275, 435));
    attachButton(Image2_);
    connect(Image2_, &PictureButton::clicked, this, &Form2::Image2_Click);

    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setGeometry(pxRect(1920, 7215, 2760, 405));
    Text1_->setFont(shell::art::serif(10.5));
    connect(Text1_, &QLineEdit::textChanged, this, &Form2::Text1_Change);

    Label2_ = new ShellLabel(QStringLiteral("Label2"), QString(), this);
    Label2_->setGeometry(pxRect(7800, 7245, 3000, 345));
    Label2_->setFont(shell::art::serif(10.5));
    Label2_->setPalette(ink);
    Label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The library's letter keyboard, over the list above the search box.
    Frame3_ = new shell::LetterKeyboard(QStringLiteral("Shape3"), nullptr, this);
    Frame3_->move(pxRect(1920, 4500, 0, 0).topLeft());
    Frame3_->setTarget(Text1_);
    Text1_->setPlaceholderText(QStringLiteral("词牌名、别名或拼音首字母"));

    hoverFrame()->raise();
}

void Form2::showPage()
{
    // Long titles (五绝平起首句不入韵) are set smaller rather than run into the next column.
    const QFont regular = shell::art::serif(10.5);
    for (int i = 0; i < PatternBrowser::kCells; ++i) {
        const QString title = browser_.cell(i);
        Label5_[i]->setFont(shell::art::fittingFont(regular, title, Label5_[i]->width() - 12));
        Label5_[i]->setText(title);
    }
    Label2_->setText(QStringLiteral("第 %1 / %2 页  共 %3 条")
                         .arg(browser_.pageNumber())
                         .arg(browser_.pageCount())
                         .arg(browser_.count()));
}

void Form2::Image1_Click(int index)
{
    switch (index) {
    case 1:
        browser_.previousPage();
        showPage();
        break;
    case 2:
        browser_.nextPage();
        showPage();
        break;
    case 3:
        navigator_.closeWindow(shell::WindowId::Form2);
        break;
    case 4:
        Frame3_->setVisible(!Frame3_->isVisible());
        if (Frame3_->isVisible()) {
            Frame3_->raise();
            hoverFrame()->raise();
        }
        break;
    default:
        break;
    }
}

void Form2::Image2_Click()
{
    browser_.load(store_, PatternBrowser::nextBook(browser_.book()));
    store_.Close();
    Image2_->setCaption(browser_.book());
    showPage();
}

void Form2::Text1_Change()
{
    browser_.search(Text1_->text());
    showPage();
}

void Form2::Label5_Click(int index)
{
    auto* composer = qobject_cast<compose::Form1*>(navigator_.home());
    if (composer) {
        if (const auto chosen = browser_.pick(index))
            composer->showPick(*chosen);
        composer->clearSummary();
    }
    hide();
}

}  // namespace quillora::patterns
