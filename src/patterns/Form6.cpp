#include "patterns/Form6.h"

#include "shell/Artwork.h"
#include "shell/Controls.h"
#include "shell/Dialogs.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>

#include <cmath>

namespace quillora::patterns {

using shell::PictureButton;
using shell::px;
using shell::pxRect;
using shell::ShellLabel;

namespace {

const QColor kDarkRed(128, 0, 0);
const QColor kRowRed(192, 0, 0);

QColor buttonText()
{
    return QApplication::palette().color(QPalette::ButtonText);
}

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

void setFill(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Top of line box i: 19 rows from 1560 to 6750 twips.
int lineTop(int i)
{
    return 1560 + 5190 * i / 18;
}

struct PaletteEntry {
    const char* name;
    const char* caption;
    const char* symbol;
    int top;
};
const PaletteEntry kPalette[] = {
    {"Label11", "○ 平声", "○", 2400},   {"Label12", "● 仄声", "●", 2760}, {"Label14", "◎ 平可仄", "◎", 3120},
    {"Label13", "⊙ 仄可平", "⊙", 3480}, {"Label15", "△ 平韵", "△", 3840}, {"Label16", "▲ 仄韵", "▲", 4200},
};

}  // namespace

Form6::Form6(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator& navigator, QWidget* parent)
    : WindowShell(QStringLiteral("Form6"), 15135, 8910, parent),
      store_(store),
      dialogs_(dialogs),
      navigator_(navigator),
      editor_(store)
{
    setWindowTitle(titleFor(QStringLiteral("词谱管理")));
    buildControls();
    addKey(QKeySequence(Qt::Key_Escape), [this] { Image13_Click(); });
    // Form_Load: the book, read through the connection main handed in.
    if (!editor_.load())
        dialogs_.refused(this, shell::kLoadRefused, store_.lastError());
    showList();
    showForm();
}

void Form6::buildControls()
{
    auto* background = new shell::ArtPicture(QStringLiteral("Image16"), shell::art::paintScrollPaper, this);
    background->setGeometry(pxRect(0, 240, 14895, 8415));
    auto* title = new ShellLabel(QStringLiteral("Label9"), QStringLiteral("Quillora"), this);
    title->setFont(shell::art::serif(12, QFont::DemiBold));
    title->setGeometry(pxRect(600, 480, 3000, 400));

    const QFont listFont = shell::art::serif(10.5);
    for (int i = 0; i < PatternEditor::kRows; ++i) {
        auto* row = new ShellLabel(QStringLiteral("Label4_%1").arg(i), QString(), this);
        row->setGeometry(pxRect(1800, 1560 + 275 * i, 1815, 300));
        row->setFont(listFont);
        row->setMouseTracking(true);
        row->setCursor(Qt::PointingHandCursor);
        setTextColour(row, buttonText());
        connect(row, &ShellLabel::clicked, this, [this, i] { Label4_Click(i); });
        connect(row, &ShellLabel::hovered, this, [this, i] { Label4_MouseMove(i); });
        Label4_[i] = row;
    }
    const struct {
        int index;
        const char* caption;
        int left;
    } pages[] = {{0, "上一页", 1800}, {1, "下一页", 2760}};
    for (const auto& p : pages) {
        auto* button = new PictureButton(QStringLiteral("Image3_%1").arg(p.index), QString::fromUtf8(p.caption),
                                         PictureButton::Look::Tablet, PictureButton::Feedback::PressOnly, this);
        button->setGeometry(pxRect(p.left, 6870, 855, 255));
        connect(button, &PictureButton::clicked, this, [this, index = p.index] { Image3_Click(index); });
    }

    const QFont boxFont = shell::art::serif(11);
    const QString boxStyle =
        QStringLiteral("QLineEdit { background: rgba(253, 250, 241, 235); color: #2b2118; border: 1px solid #cbb58a; }"
                       "QLineEdit:disabled { background: rgba(240, 232, 214, 235); color: #6b5a44; }");
    auto lineBox = [&](const QString& name, const QRect& at) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setGeometry(at);
        box->setFont(boxFont);
        box->setStyleSheet(boxStyle);
        return box;
    };
    for (int i = 0; i < PatternEditor::kRows; ++i) {
        Text7_[i] = lineBox(QStringLiteral("Text7_%1").arg(i), pxRect(4080, lineTop(i), 3000, 285));
        Text8_[i] = lineBox(QStringLiteral("Text8_%1").arg(i), pxRect(7440, lineTop(i), 3000, 285));
        Text7_[i]->installEventFilter(this);
        connect(Text7_[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (!showing_)
                editor_.setPatternBox(i, text);
        });
        connect(Text8_[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (!showing_)
                editor_.setExampleBox(i, text);
        });
    }

    // The scroll bar between the two columns: its track, the two blocks and the thumb.
    auto* track = new QFrame(this);
    track->setObjectName(QStringLiteral("Line1"));
    track->setGeometry(px(7280), px(1560), 1, px(7080) - px(1560));
    setFill(track, shell::art::kInk);
    track->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label2_ = new ShellLabel(QStringLiteral("Label2"), QString(), this);
    Label2_->setGeometry(pxRect(7200, 1560, 180, 120));
    Label7_ = new ShellLabel(QStringLiteral("Label7"), QString(), this);
    Label7_->setGeometry(pxRect(7200, 7000, 180, 120));
    for (ShellLabel* block : {Label2_, Label7_}) {
        setFill(block, kDarkRed);
        setTextColour(block, Qt::white);
        block->setFont(shell::art::serif(6));
        block->setCursor(Qt::PointingHandCursor);
    }
    connect(Label2_, &ShellLabel::clicked, this, &Form6::Label2_Click);
    connect(Label7_, &ShellLabel::clicked, this, &Form6::Label7_Click);
    Label6_ = new QLabel(this);
    Label6_->setObjectName(QStringLiteral("Label6"));
    Label6_->setFrameShape(QFrame::Box);
    setFill(Label6_, Qt::white);
    Label6_->installEventFilter(this);

    Text5_ = lineBox(QStringLiteral("Text5"), pxRect(10680, 4680, 1215, 375));
    Text5_->setEnabled(false);
    Label1_ = new ShellLabel(QStringLiteral("Label1"), QString(), this);
    Label1_->setGeometry(pxRect(12000, 4680, 1335, 375));
    Label1_->setFont(listFont);
    Text4_ = lineBox(QStringLiteral("Text4"), pxRect(10680, 5160, 2655, 375));
    Text4_->installEventFilter(this);
    connect(Text4_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_)
            editor_.setTitle(text);
    });

    addHoverFrame(QStringLiteral("Shape3"), Park::LeftAndTop, -2000, 2);
    // The palette's hover frame takes its height from this fixed outline.
    Shape2_ = new shell::OutlineShape(QStringLiteral("Shape2"), shell::art::kCinnabar, 1, this);
    Shape2_->setGeometry(pxRect(10680, 2400, 2655, 375));
    Shape2_->hide();
    for (const PaletteEntry& entry : kPalette) {
        auto* label = new ShellLabel(QString::fromLatin1(entry.name), QString::fromUtf8(entry.caption), this);
        label->setGeometry(pxRect(10680, entry.top, 2655, 375));
        label->setFont(shell::art::serif(12));
        label->setMouseTracking(true);
        label->setCursor(Qt::PointingHandCursor);
        const QString symbol = QString::fromUtf8(entry.symbol);
        connect(label, &ShellLabel::clicked, this, [this, symbol] { PaletteClick(symbol); });
        connect(label, &ShellLabel::hovered, this, [this, label] {
            hoverFrame()->setGeometry(label->x(), label->y(), label->width(), Shape2_->height());
            hoverFrame()->raise();
        });
    }

    const struct {
        const char* name;
        const char* caption;
        int left, top;
        void (Form6::*click)();
    } buttons[] = {
        {"Image11", "加入", 10680, 5640, &Form6::Image11_Click},
        {"Image8", "刷新", 12060, 5640, &Form6::Image8_Click},
        {"Image9", "修改", 10680, 6160, &Form6::Image9_Click},
        {"Image10", "删除", 12060, 6160, &Form6::Image10_Click},
        {"Image12", "清空", 10680, 6680, &Form6::Image12_Click},
        {"Image13", "返回", 12060, 6680, &Form6::Image13_Click},
    };
    for (const auto& b : buttons) {
        auto* button = new PictureButton(QString::fromLatin1(b.name), QString::fromUtf8(b.caption),
                                         PictureButton::Look::Tablet, PictureButton::Feedback::PressAndHover, this);
        button->setGeometry(pxRect(b.left, b.top, 1275, 435));
        attachButton(button);
        connect(button, &PictureButton::clicked, this, b.click);
    }
    hoverFrame()->raise();
}

void Form6::showList()
{
    // Long titles are set smaller rather than cut off at the list's edge.
    const QFont regular = shell::art::serif(10.5);
    for (int i = 0; i < PatternEditor::kRows; ++i) {
        const QString row = editor_.listRow(i);
        Label4_[i]->setFont(shell::art::fittingFont(regular, row, Label4_[i]->width() - 4));
        Label4_[i]->setText(row);
    }
}

void Form6::showLines()
{
    showing_ = true;
    for (int i = 0; i < PatternEditor::kRows; ++i) {
        Text7_[i]->setText(editor_.patternBox(i));
        Text8_[i]->setText(editor_.exampleBox(i));
    }
    showing_ = false;
}

void Form6::showThumb()
{
    Label6_->setGeometry(pxRect(7200, static_cast<int>(std::lround(editor_.thumbTop())), 180, 180));
}

void Form6::showForm()
{
    showLines();
    showing_ = true;
    Text4_->setText(editor_.title());
    showing_ = false;
    Text5_->setText(editor_.id());
    Label1_->setText(editor_.bookName());
    Label2_->setText(editor_.label2Caption());
    Label2_->setVisible(editor_.label2Visible());
    showThumb();
}

void Form6::resetListColours()
{
    for (ShellLabel* row : Label4_)
        setTextColour(row, buttonText());
}

void Form6::mouseMoveEvent(QMouseEvent* e)
{
    WindowShell::mouseMoveEvent(e);
    resetListColours();
}

void Form6::leaveEvent(QEvent* e)
{
    // The pointer left the window: no row stays lit, as no hover frame stays.
    WindowShell::leaveEvent(e);
    resetListColours();
}

bool Form6::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Label6_) {
        const auto yTwips = [e] { return shell::twips(1) * static_cast<QMouseEvent*>(e)->position().y(); };
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            Label6_MouseDown(yTwips());
            return true;
        case QEvent::MouseMove:
            Label6_MouseMove(yTwips());
            return true;
        case QEvent::MouseButtonRelease:
            Label6_MouseUp();
            return true;
        default:
            break;
        }
    } else if (watched == Text4_ && e->type() == QEvent::MouseButtonDblClick) {
        Text4_DblClick();
    } else if (e->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < PatternEditor::kRows; ++i) {
            if (watched == Text7_[i])
                Text7_Click(i);
        }
    }
    return WindowShell::eventFilter(watched, e);
}

void Form6::Image3_Click(int index)
{
    if (index == 0)
        editor_.previousPage();
    else
        editor_.nextPage();
    showList();
}

void Form6::Label4_Click(int index)
{
    editor_.choose(index);
    showList();
    showForm();
}

void Form6::Label4_MouseMove(int index)
{
    for (int i = 0; i < PatternEditor::kRows; ++i) {
        if (i != index)
            setTextColour(Label4_[i], buttonText());
    }
    if (!Label4_[index]->text().isEmpty())
        setTextColour(Label4_[index], kRowRed);
}

void Form6::Text7_Click(int index)
{
    editor_.setCurrentRow(index);
}

void Form6::PaletteClick(const QString& symbol)
{
    editor_.appendSymbol(symbol);
    showLines();
}

void Form6::Label2_Click()
{
    editor_.scrollUp();
    showLines();
    showThumb();
}

void Form6::Label7_Click()
{
    editor_.scrollDown();
    showLines();
    showThumb();
}

void Form6::Label6_MouseDown(double yTwips)
{
    editor_.pressThumb(yTwips);
}

void Form6::Label6_MouseMove(double yTwips)
{
    if (!editor_.draggingThumb())
        return;
    editor_.moveThumb(yTwips);
    showLines();
    showThumb();
}

void Form6::Label6_MouseUp()
{
    editor_.releaseThumb();
}

void Form6::Text4_DblClick()
{
    editor_.showTitleInLabel2();
    Label2_->setText(editor_.label2Caption());
    Label2_->setVisible(editor_.label2Visible());
}

void Form6::Image8_Click()
{
    editor_.refresh();
    showList();
    showForm();
}

void Form6::Image9_Click()
{
    const SaveOutcome outcome = editor_.modify();
    showList();
    showForm();
    dialogs_.tell(this, outcome.message);
}

void Form6::Image10_Click()
{
    if (!editor_.canRemove())
        return;
    editor_.remove(dialogs_.ask(this, QStringLiteral("真要删除当前数据吗？")));
    showList();
    showForm();
}

void Form6::Image11_Click()
{
    const SaveOutcome outcome = editor_.add();
    showList();
    showForm();
    dialogs_.tell(this, outcome.message);
}

void Form6::Image12_Click()
{
    editor_.clear();
    showForm();
}

void Form6::Image13_Click()
{
    navigator_.returnHome(shell::WindowId::Form6);
}

}  // namespace quillora::patterns
