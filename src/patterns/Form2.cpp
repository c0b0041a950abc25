#include "patterns/Form2.h"

#include "shell/Artwork.h"
#include "shell/Controls.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace quillora::patterns {

using shell::PictureButton;
using shell::ShellLabel;
using shell::pxRect;

namespace {

// The composing window's controls are written by name, as one window writes
// another's boxes; its text columns keep LF where the stored texts have CR LF.
void setControlText(QWidget* window, const char* name, const QString& text)
{
    if (!window)
        return;
    QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
        QString lf = text;
        lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box->setPlainText(lf);
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    }
}

}  // namespace

Form2::Form2(store::CharacterStore& store, shell::Navigator& navigator, QWidget* parent)
    : WindowShell(QStringLiteral("Form2"), 14385, 7785, parent), store_(store), navigator_(navigator)
{
    buildControls();
    // Form_Load: a fresh connection, then the title book; a failing statement leaves the list empty.
    store_.connect();
    browser_.load(store_);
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
    } buttons[] = {{1, "上一页", 11040}, {2, "下一页", 12015}, {3, "退出", 13005}};
    for (const auto& b : buttons) {
        auto* button = new PictureButton(QStringLiteral("Image1_%1").arg(b.index), QString::fromUtf8(b.caption),
                                         PictureButton::Look::Tablet, PictureButton::Feedback::PressAndHover, this);
        button->setGeometry(pxRect(b.left, 7200, 900, 435));
        attachButton(button);
        connect(button, &PictureButton::clicked, this, [this, index = b.index] { Image1_Click(index); });
    }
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
    default:
        break;
    }
}

void Form2::Label5_Click(int index)
{
    QWidget* compose = navigator_.home();
    if (const auto chosen = browser_.pick(index)) {
        for (const char* name : {"Text3", "Text5", "Text6", "Text8", "Text13", "Text12", "Label2", "Label3"})
            setControlText(compose, name, QString());
        setControlText(compose, "Label1_1", chosen->Label1_1);
        setControlText(compose, "Label11", chosen->Label1_1);
        setControlText(compose, "Text5", chosen->Text5);
        setControlText(compose, "Text3", chosen->Text3);
    }
    setControlText(compose, "Label4", QString());
    hide();
}

}  // namespace quillora::patterns
