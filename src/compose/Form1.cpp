#include "compose/Form1.h"

#include "compose/ComposeLogic.h"
#include "compose/MarkHighlighter.h"
#include "compose/RulesPanel.h"
#include "shell/Artwork.h"
#include "shell/Dialogs.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"
#include "store/DatabaseKey.h"
#include "text/PlainText.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace quillora::compose {

using shell::ArtPicture;
using shell::PictureButton;
using shell::px;
using shell::pxRect;
using shell::ShellLabel;

namespace {

// The boxes keep CR LF line breaks for everything that reads them; the
// editor itself works with LF.
using text::toLf;
QString boxText(const QPlainTextEdit* box)
{
    return text::toCrLf(toLf(box->toPlainText()));
}

// Writes a box only when its text changes, so the writer's undo history of an
// untouched box survives a judgement.
void setBoxText(QPlainTextEdit* box, const QString& text)
{
    const QString wanted = toLf(text);
    if (box->toPlainText() != wanted)
        box->setPlainText(wanted);
}

void setLineText(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

// A text column whose lines wrap after a given number of full-width
// characters, whatever its width: the room right of that is left empty.
class ColumnEdit : public QPlainTextEdit {
public:
    using Cells = std::function<int()>;
    explicit ColumnEdit(QWidget* parent) : QPlainTextEdit(parent) { }
    void setWrapCells(Cells cells)
    {
        cells_ = std::move(cells);
        fitWrap();
    }
    // Full-width characters a line holds at the column's own width.
    int cellsThatFit() const
    {
        const qreal cell = QFontMetricsF(font()).horizontalAdvance(QChar(0x4E00));
        const qreal room = viewport()->width() + viewportMargins().right() - 2 * document()->documentMargin() - 2;
        return std::max(1, static_cast<int>(std::floor(room / cell)));
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QPlainTextEdit::resizeEvent(e);
        fitWrap();
    }

private:
    void fitWrap()
    {
        if (!cells_)
            return;
        const qreal cell = QFontMetricsF(font()).horizontalAdvance(QChar(0x4E00));
        const int want = static_cast<int>(std::ceil(cells_() * cell + 2 * document()->documentMargin())) + 2;
        const int right = std::max(0, viewport()->width() + viewportMargins().right() - want);
        if (viewportMargins().right() != right)
            setViewportMargins(0, 0, right, 0);
    }
    Cells cells_;
};

// The legend under the columns: every mark the window can show.
const char* kLegend =
    "<span>声调：○平 ●仄 ※平仄两读 <span style=\"color:#5e3f86; font-weight:600\">空</span>：韵书未收此字"
    "&nbsp;&nbsp;&nbsp;&nbsp;格律：○平 ●仄 ⊙仄可平 ◎平可仄 △平韵 ▲仄韵"
    "&nbsp;&nbsp;&nbsp;&nbsp;判断：<span style=\"color:#2f6b4a\">★</span>正确 <span style=\"color:#b03022; "
    "font-weight:700\">¤</span>错误"
    " <span style=\"color:#b7791f\">※</span>两读自酌 <span style=\"color:#5a9a78\">☆</span>许可</span>";

// The summary's panel grows with its text up to this height, then scrolls.
constexpr int kSummaryMaxHeight = 5400;

const char* kColumnStyle =
    "QPlainTextEdit, QLineEdit { background: rgba(253, 250, 241, 235); color: #2b2118;"
    " border: 1px solid #cbb58a; border-radius: 2px; selection-background-color: #e8c9a0;"
    " selection-color: #2b2118; }"
    "QPlainTextEdit[readOnly=\"true\"] { background: rgba(246, 239, 222, 235); }"
    "QScrollBar:vertical { background: transparent; width: 9px; margin: 2px 1px 2px 0; }"
    "QScrollBar::handle:vertical { background: rgba(190, 160, 110, 110); border-radius: 3px; min-height: 24px; }"
    "QScrollBar::handle:vertical:hover { background: rgba(168, 135, 90, 200); }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }";

const QString kRhymeBookKey = QStringLiteral("compose/rhymeBook");

}  // namespace

Form1::Form1(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator& navigator, QSettings* settings,
             QWidget* parent)
    : WindowShell(QStringLiteral("Form1"), 15300, 8835, parent),
      store_(store),
      dialogs_(dialogs),
      navigator_(navigator),
      judge_(std::make_unique<analysis::Judge>(store)),
      marksByRules_(settings && settings->value(kRulesMarksKey, false).toBool()),
      settings_(settings)
{
    buildControls();
    // A remembered name that is no longer a book is forgotten.
    if (settings_) {
        const QString book = settings_->value(kRhymeBookKey).toString();
        if (analysis::rhymeBookFromName(book))
            showRhymeBook(book);
    }
    navigator_.setHome(this);
}

Form1::~Form1() = default;

QPlainTextEdit* Form1::column(const QString& name, int left, int width, bool readOnly)
{
    auto* box = new ColumnEdit(this);
    box->setObjectName(name);
    box->setGeometry(pxRect(left, 1320, width, 6255));
    box->setFont(shell::art::serif(12));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The result and pattern columns change only when the program writes them.
    box->setReadOnly(readOnly);
    if (readOnly) {
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setFocusPolicy(Qt::ClickFocus);  // Tab passes them by
    }
    return box;
}

int Form1::wrapCells() const
{
    int cells = 1000;
    for (QPlainTextEdit* box : {Text2_, Text5_, Text6_, Text8_})
        cells = std::min(cells, static_cast<ColumnEdit*>(box)->cellsThatFit());
    return cells;
}

void Form1::buildControls()
{
    using Look = PictureButton::Look;
    using Feedback = PictureButton::Feedback;

    // The scroll: paper between two rods; neither takes a press.
    auto* paper = new ArtPicture(QStringLiteral("Image4"), shell::art::paintScrollPaper, this);
    paper->setGeometry(pxRect(120, 240, 14895, 8355));
    auto* leftRod = new ArtPicture(QStringLiteral("Image1"), shell::art::paintRod, this);
    leftRod->setGeometry(pxRect(0, 0, 390, 8835));
    auto* rightRod = new ArtPicture(QStringLiteral("Image2"), shell::art::paintRod, this);
    rightRod->setGeometry(pxRect(14910, 0, 390, 8835));

    setStyleSheet(QString::fromLatin1(kColumnStyle));
    const QFont headerFont = shell::art::serif(10.5);

    Text3_ = column(QStringLiteral("Text3"), 480, 2775, true);
    Text2_ = column(QStringLiteral("Text2"), 3220, 2535, false);
    Text5_ = column(QStringLiteral("Text5"), 5760, 2535, true);
    Text6_ = column(QStringLiteral("Text6"), 8240, 2535, true);
    Text8_ = column(QStringLiteral("Text8"), 10720, 2415, true);
    Text12_ = column(QStringLiteral("Text12"), 13100, 1560, false);
    Text2_->setPlaceholderText(kBodyHint);
    Text2_->setTabChangesFocus(true);
    Text12_->setFocusPolicy(Qt::ClickFocus);
    // A rhyme foot and its group (△----第三部) on one line of the narrow column.
    Text12_->setFont(shell::art::serif(10.5));
    new MarkHighlighter(Text2_->document(), false);
    new MarkHighlighter(Text5_->document(), false);
    new MarkHighlighter(Text6_->document());
    new MarkHighlighter(Text8_->document());
    // The poem and the columns beside it break long lines at the same places.
    // (Anywhere: a mark such as ¤ offers no break of its own.)
    for (QPlainTextEdit* box : {Text2_, Text5_, Text6_, Text8_}) {
        box->setWordWrapMode(QTextOption::WrapAnywhere);
        static_cast<ColumnEdit*>(box)->setWrapCells([this] { return wrapCells(); });
    }

    auto header = [&](const QString& name, int left, int width) {
        auto* label = new ShellLabel(name, QString(), this);
        label->setGeometry(pxRect(left, 720, width, 570));
        label->setFont(headerFont);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, shell::art::kInk);
        label->setPalette(pal);
        return label;
    };
    Label11_ = header(QStringLiteral("Label11"), 480, 2505);
    Label1_1_ = header(QStringLiteral("Label1_1"), 5760, 2235);
    Label2_ = header(QStringLiteral("Label2"), 8280, 2235);
    Label3_ = header(QStringLiteral("Label3"), 10800, 2100);
    for (QLabel* name : {Label11_, Label1_1_}) {
        QPalette pal = name->palette();
        pal.setColor(QPalette::WindowText, shell::art::kCinnabar);
        name->setPalette(pal);
        name->setFont(shell::art::serif(10.5, QFont::DemiBold));
    }
    connect(static_cast<ShellLabel*>(Label1_1_), &ShellLabel::clicked, this, [this] { Label1_Click(1); });
    connect(static_cast<ShellLabel*>(Label1_1_), &ShellLabel::doubleClicked, this, &Form1::Label1_DblClick);

    Text4_ = new QLineEdit(this);
    Text4_->setObjectName(QStringLiteral("Text4"));
    Text4_->setPlaceholderText(kTitleHint);
    Text4_->setGeometry(pxRect(3240, 720, 2265, 480));
    Text4_->setFont(headerFont);
    Text13_ = new QLineEdit(this);
    Text13_->setObjectName(QStringLiteral("Text13"));
    Text13_->setGeometry(pxRect(13100, 720, 1320, 495));
    Text13_->setFont(headerFont);
    Text13_->setFocusPolicy(Qt::ClickFocus);
    // Whatever the writer types after 清空 is kept: Ctrl+Z then undoes the typing.
    connect(Text2_, &QPlainTextEdit::textChanged, this, [this] {
        if (!writing_)
            cleared_.reset();
    });
    connect(Text4_, &QLineEdit::textChanged, this, [this] {
        if (!writing_)
            cleared_.reset();
    });
    Text2_->installEventFilter(this);
    Text4_->installEventFilter(this);

    Label12_ = new QLabel(QString::fromUtf8(kLegend), this);
    Label12_->setObjectName(QStringLiteral("Label12"));
    Label12_->setTextFormat(Qt::RichText);
    Label12_->setFont(shell::art::serif(9));
    Label12_->setGeometry(pxRect(480, 7575, 14040, 330));
    Label12_->setAlignment(Qt::AlignCenter);
    {
        QPalette pal = Label12_->palette();
        pal.setColor(QPalette::WindowText, shell::art::kInk);
        Label12_->setPalette(pal);
    }
    // The active rhyme book lives in the caption of a button nobody sees.
    Command2_ = new QPushButton(kNewRhymeBook, this);
    Command2_->setObjectName(QStringLiteral("Command2"));
    Command2_->hide();

    addHoverFrame(QStringLiteral("Shape3"), Park::LeftAndTop, -2000);
    struct ButtonSpec {
        const char* name;
        const char* caption;
        int left;
        void (Form1::*click)();
    };
    static const ButtonSpec buttons[] = {
        {"Image9", "词谱", 360, &Form1::Image9_Click},     {"Image10", "作品", 1980, &Form1::Image10_Click},
        {"Image11", "判断", 3585, &Form1::Image11_Click},  {"Image16", "打印", 5205, &Form1::Image16_Click},
        {"Image12", "保存", 6825, &Form1::Image12_Click},  {"Image13", "清空", 8400, &Form1::Image13_Click},
        {"Image14", "菜单", 11670, &Form1::Image14_Click}, {"Image17", "退出", 13275, &Form1::Image17_Click},
    };
    for (const ButtonSpec& b : buttons) {
        auto* button = new PictureButton(QString::fromLatin1(b.name), QString::fromUtf8(b.caption), Look::Tablet,
                                         Feedback::PressAndHover, this);
        button->setGeometry(pxRect(b.left, 7920, 1275, 435));
        attachButton(button);
        connect(button, &PictureButton::clicked, this, b.click);
        buttons_ << button;
    }
    // The rhyme-book pictures share one place; the one seen names the active
    // book. Image20 stands for 平水韵, 词林正韵 and 中华通韵 in turn.
    auto* pingshui =
        new PictureButton(QStringLiteral("Image20"), kPingshuiRhymeBook, Look::Seal, Feedback::ClickOnly, this);
    pingshui->setGeometry(pxRect(10050, 7920, 1275, 435));
    pingshui->hide();
    connect(pingshui, &PictureButton::clicked, this, &Form1::Image20_Click);
    auto* xinyun =
        new PictureButton(QStringLiteral("Image15"), kNewRhymeBook, Look::Seal, Feedback::PressAndHover, this);
    xinyun->setGeometry(pxRect(10080, 7920, 1275, 435));
    attachButton(xinyun);
    connect(xinyun, &PictureButton::clicked, this, &Form1::Image15_Click);
    Image15_ = xinyun;
    Image20_ = pingshui;
    // The seals take their turn after 清空; Tab reaches whichever is shown.
    buttons_.insert(6, xinyun);
    buttons_.insert(7, pingshui);
    QWidget* previous = Text2_;
    setTabOrder(Text4_, Text2_);
    for (QWidget* button : std::as_const(buttons_)) {
        button->setFocusPolicy(Qt::TabFocus);
        button->installEventFilter(this);
        setTabOrder(previous, button);
        previous = button;
    }
    // A small tablet over the marks column: it says which marks the column shows.
    auto* marks = new PictureButton(QStringLiteral("Image21"), marksByRules_ ? kMarksByRules : kMarksByPattern,
                                    Look::Tablet, Feedback::PressOnly, this);
    marks->setGeometry(pxRect(12090, 375, 1035, 330));
    connect(marks, &PictureButton::clicked, this, &Form1::Image21_Click);
    Image21_ = marks;

    // Menu panel: five entries written downwards on a small scroll.
    Frame3_ = new shell::ShellPanel(QStringLiteral("Frame3"), this);
    Frame3_->setProperty(shell::kShapedPanel, true);
    Frame3_->setGeometry(pxRect(10040, 5160, 4440, 1695));
    auto* menuArt = new ArtPicture(
        QStringLiteral("Picture3"),
        [](QPainter& p, const QRectF& r) { shell::art::paintPanelScroll(p, r, shell::art::kPaper); }, Frame3_);
    menuArt->setGeometry(Frame3_->rect());
    struct Entry {
        int index;
        const char* caption;
        int left;
    };
    static const Entry entries[] = {{6, "汉字管理", 640},  {4, "诗词阅读", 1120}, {3, "格律管理", 1600},
                                    {2, "诗词常识", 2100}, {7, "设置密码", 2560}, {8, "复制结果", 3040},
                                    {9, "存为图片", 3520}};
    for (const Entry& e : entries) {
        auto* entry = new ShellLabel(QStringLiteral("Label1_%1").arg(e.index), QString::fromUtf8(e.caption), Frame3_);
        entry->setVertical(true);
        entry->setFont(shell::art::serif(10.5, QFont::DemiBold));
        entry->setGeometry(pxRect(e.left, 345, 300, 1005));
        entry->setCursor(Qt::PointingHandCursor);
        QPalette pal = entry->palette();
        pal.setColor(QPalette::WindowText, shell::art::kInk);
        entry->setPalette(pal);
        const int index = e.index;
        connect(entry, &ShellLabel::clicked, this, [this, index] { Label1_Click(index); });
        connect(entry, &ShellLabel::doubleClicked, this, &Form1::Label1_DblClick);
    }
    auto* closeMenu =
        new PictureButton(QStringLiteral("Image19"), QString(), Look::Close, Feedback::ClickOnly, Frame3_);
    closeMenu->setGeometry(pxRect(4440 - 495, 90, 240, 240));
    connect(closeMenu, &PictureButton::clicked, this, &Form1::Image19_Click);
    Frame3_->hide();

    // Message panel: the judgement's summary, dragged by its picture.
    Frame4_ = new QFrame(this);
    Frame4_->setObjectName(QStringLiteral("Frame4"));
    Frame4_->setProperty(shell::kShapedPanel, true);
    Frame4_->setGeometry(pxRect(2040, 3840, 6900, 2295));
    auto* messageArt = new ArtPicture(
        QStringLiteral("Picture4"),
        [](QPainter& p, const QRectF& r) { shell::art::paintPanelScroll(p, r, QColor(0xe4, 0xe1, 0xd8)); }, Frame4_);
    messageArt->setGeometry(Frame4_->rect());
    // The summary: selectable and copyable, never closed by a click; a long
    // one grows the panel and then scrolls.
    Scroll4_ = new QScrollArea(Frame4_);
    Scroll4_->setObjectName(QStringLiteral("Scroll4"));
    Scroll4_->setGeometry(pxRect(1080, 360, 4665 + 180, 1575));
    Scroll4_->setFrameShape(QFrame::NoFrame);
    Scroll4_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Scroll4_->setWidgetResizable(true);
    Scroll4_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    Scroll4_->viewport()->setAutoFillBackground(false);
    auto* message = new QLabel(Scroll4_);
    message->setObjectName(QStringLiteral("Label4"));
    message->setFont(headerFont);
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    message->setCursor(Qt::IBeamCursor);
    message->setAutoFillBackground(false);
    QPalette messagePal = message->palette();
    messagePal.setColor(QPalette::WindowText, shell::art::kCinnabar.darker(120));
    message->setPalette(messagePal);
    Scroll4_->setWidget(message);
    Label4_ = message;
    auto* closeMessage =
        new PictureButton(QStringLiteral("Image18"), QString(), Look::Close, Feedback::ClickOnly, Frame4_);
    closeMessage->setGeometry(pxRect(6900 - 525, 105, 270, 270));
    connect(closeMessage, &PictureButton::clicked, this, &Form1::Image18_Click);
    // Dragged by its face, the paper round the text; a press on the text selects it.
    new shell::PanelDrag(Frame4_);
    Frame4_->setCursor(Qt::SizeAllCursor);
    Frame4_->hide();

    hoverFrame()->raise();
    buildShortcuts();
}

void Form1::buildShortcuts()
{
    auto key = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Image12_Click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { Image11_Click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Enter), [this] { Image11_Click(); });
    key(QKeySequence(Qt::Key_F5), [this] { Image11_Click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Image16_Click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Image10_Click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { Image13_Click(); });
    key(QKeySequence::Undo, [this] { undoClear(); });
    key(QKeySequence(Qt::Key_Escape), [this] { closePanel(); });
    key(QKeySequence(Qt::Key_F1), [this] { showMarksHelp(); });
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Z in the title or the poem right after 清空 brings everything back.
        if ((watched == Text2_ || watched == Text4_) && key->matches(QKeySequence::Undo) && cleared_)
            return undoClear();
        // A button with the keyboard focus is pressed by Space or Enter.
        if (auto* button = qobject_cast<PictureButton*>(watched);
            button && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            emit button->clicked();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // The hover frame shows which button the keyboard is on.
        if (auto* button = qobject_cast<PictureButton*>(watched))
            frameOver(button);
    }
    return WindowShell::eventFilter(watched, event);
}

void Form1::closePanel()
{
    if (Frame3_->isVisible())
        Frame3_->hide();
    else if (Frame4_->isVisible())
        Frame4_->hide();
}

analysis::ComposeBoxes Form1::boxes() const
{
    analysis::ComposeBoxes b;
    b.Command2 = Command2_->text();
    b.Text2 = boxText(Text2_);
    b.Text4 = Text4_->text();
    b.Text5 = boxText(Text5_);
    b.Label1_1 = Label1_1_->text();
    b.Text6 = boxText(Text6_);
    b.Text8 = boxText(Text8_);
    b.Text12 = boxText(Text12_);
    b.Text13 = Text13_->text();
    b.Label2 = Label2_->text();
    b.Label3 = Label3_->text();
    b.Label4 = Label4_->text();
    return b;
}

void Form1::setBoxes(const analysis::ComposeBoxes& b)
{
    Command2_->setText(b.Command2);
    setBoxText(Text2_, b.Text2);
    setLineText(Text4_, b.Text4);
    setBoxText(Text5_, b.Text5);
    Label1_1_->setText(b.Label1_1);
    setBoxText(Text6_, b.Text6);
    setBoxText(Text8_, b.Text8);
    setBoxText(Text12_, b.Text12);
    setLineText(Text13_, b.Text13);
    Label2_->setText(b.Label2);
    Label3_->setText(b.Label3);
    Label4_->setText(b.Label4);
}

QString Form1::rhymeBook() const
{
    return Command2_->text();
}

void Form1::clearColumns()
{
    for (QPlainTextEdit* box : {Text3_, Text5_, Text6_, Text8_, Text12_})
        box->setPlainText(QString());
    Text13_->clear();
    for (QLabel* label : {Label2_, Label3_, Label4_})
        label->clear();
}

void Form1::clearSummary()
{
    Label4_->clear();
}

void Form1::showPick(const analysis::PatternPick& pick)
{
    clearColumns();
    Label1_1_->setText(pick.Label1_1);
    Label11_->setText(pick.Label1_1);
    Text5_->setPlainText(toLf(pick.Text5));
    Text3_->setPlainText(toLf(pick.Text3));
    patternBook_ = pick.book;
}

void Form1::showWork(const QString& title, const QString& body, const analysis::PatternPick& pick)
{
    const QString tidy = tidyBody(body);
    Text4_->setText(title);
    Text2_->setPlainText(toLf(tidy));
    showPick(pick);
    saved_ = {title, tidy};
}

void Form1::Image9_Click()
{
    navigator_.openBeside(shell::WindowId::Form2);
}

void Form1::Image10_Click()
{
    navigator_.openBeside(shell::WindowId::Form3);
}

void Form1::Image11_Click()
{
    const RulesJudgement ruled =
        judgeWithRules(*judge_, store_, boxes(), autoTune_, marksByRules_, tuneForms_, patternBook_);
    // With no tune picked the form found is filled in as a pick would fill it.
    if (ruled.found) {
        autoTune_ = ruled.found->Label1_1;
        Label11_->setText(ruled.found->Label1_1);
        setBoxText(Text3_, ruled.found->Text3);
    } else if (ruled.foundCleared) {
        autoTune_.clear();
        Label11_->clear();
        Text3_->clear();
    }
    const analysis::Judgement& result = ruled.judgement;
    setBoxes(result.boxes);
    if (result.showFrame4)
        showSummary();
}

void Form1::showSummary()
{
    // The panel grows to show the whole summary, up to a height; beyond, it scrolls.
    const int textWidth = Scroll4_->width() - Scroll4_->verticalScrollBar()->sizeHint().width();
    const int need = Label4_->heightForWidth(textWidth) + 4;
    const int extra = std::clamp(need - px(1575), 0, px(kSummaryMaxHeight - 1575));
    const int height = px(2295) + extra;
    Frame4_->resize(Frame4_->width(), height);
    Scroll4_->resize(Scroll4_->width(), px(1575) + extra);
    for (QObject* child : Frame4_->children()) {
        if (auto* art = qobject_cast<ArtPicture*>(child))
            art->setGeometry(Frame4_->rect());
    }
    // A grown panel stays inside the window.
    if (Frame4_->geometry().bottom() > px(7575))
        Frame4_->move(Frame4_->x(), std::max(px(240), px(7575) - height));
    Frame4_->show();
    Frame4_->raise();
    hoverFrame()->raise();
}

void Form1::Image12_Click()
{
    const WorkToSave work {Text4_->text(), boxText(Text2_), boxText(Text5_), Label1_1_->text(), patternBook_};
    const SaveResult result =
        saveWork(store_, work, [this](const QString& question) { return dialogs_.ask(this, question); });
    if (result.outcome == SaveOutcome::NoTitle)
        Text4_->setFocus();  // the title is what is missing
    if (result.outcome == SaveOutcome::Added || result.outcome == SaveOutcome::Overwritten)
        saved_ = {work.title, tidyBody(work.body)};
    // A poem that did not reach the store must never pass in silence.
    if (result.outcome == SaveOutcome::Failed)
        dialogs_.warn(this, kNotSaved + result.error);
}

void Form1::Image13_Click()
{
    cleared_ = Cleared {boxes(), boxText(Text3_), Label11_->text(), patternBook_, autoTune_};
    writing_ = true;
    for (QPlainTextEdit* box : {Text2_, Text3_, Text12_, Text5_, Text6_, Text8_})
        box->setPlainText(QString());
    Text13_->clear();
    Text4_->clear();
    for (QLabel* label : {Label1_1_, Label2_, Label3_, Label11_})
        label->clear();
    patternBook_ = analysis::kCommonPatternBook;
    writing_ = false;
}

bool Form1::undoClear()
{
    if (!cleared_)
        return false;
    const Cleared was = *cleared_;
    writing_ = true;
    setBoxes(was.boxes);
    setBoxText(Text3_, was.Text3);
    Label11_->setText(was.Label11);
    patternBook_ = was.patternBook;
    autoTune_ = was.autoTune;
    writing_ = false;
    cleared_.reset();
    return true;
}

void Form1::Image14_Click()
{
    Frame3_->show();
    Frame3_->raise();
    hoverFrame()->raise();
}

void Form1::Image15_Click()
{
    const bool judged = judgementOnShow(boxes());
    const QString book = switchedRhymeBook(Command2_->text());
    showRhymeBook(book);
    if (settings_)
        settings_->setValue(kRhymeBookKey, book);
    // No result may stand under another book's name: judge again, leaving
    // the summary panel as the writer left it.
    if (judged) {
        const bool summaryShown = Frame4_->isVisible();
        Image11_Click();
        if (!summaryShown)
            Frame4_->hide();
    }
}

void Form1::showRhymeBook(const QString& book)
{
    Command2_->setText(book);
    const bool other = book != kNewRhymeBook;
    if (other)
        Image20_->setCaption(book);
    Image20_->setVisible(other);
    Image15_->setVisible(!other);
}

void Form1::Image20_Click()
{
    Image15_Click();
}

void Form1::Image21_Click()
{
    marksByRules_ = !marksByRules_;
    if (settings_)
        settings_->setValue(kRulesMarksKey, marksByRules_);
    Image21_->setCaption(marksByRules_ ? kMarksByRules : kMarksByPattern);
}

void Form1::Image16_Click()
{
    std::unique_ptr<QPrinter> printer;
    if (printerSource_) {
        printer = printerSource_();
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull())
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    if (printer) {
        if (!printPage(*printer))
            dialogs_.warn(this, kPrintFailed);
        return;
    }
    switch (dialogs_.choose(this, kNoPrinter, {kPrintPreview, kSaveAsPdf})) {
    case 0:
        previewPage();
        break;
    case 1:
        savePdf();
        break;
    default:
        break;
    }
}

bool Form1::printPage(QPrinter& printer)
{
    printer.setPageMargins(QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter);
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QVector<PrintLine> lines = printedLines(Text4_->text(), boxText(Text2_), date);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF area(0, 0, page.width(), page.height());
    double y = 0;
    for (const PrintLine& line : lines) {
        painter.setFont(shell::art::serif(line.pointSize > 0 ? line.pointSize : 12));
        const double height = painter.fontMetrics().lineSpacing();
        if (y + height > area.height() && y > 0) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(QRectF(area.left(), y, area.width(), height), Qt::AlignLeft | Qt::AlignVCenter, line.text);
        y += height;
    }
    return painter.end();
}

void Form1::previewPage()
{
    // The preview keeps its printer for as long as it is open, and does not
    // hold up the composing window.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    auto* preview = new QPrintPreviewDialog(printer.get(), this);
    preview->setObjectName(QStringLiteral("PrintPreview"));
    preview->setWindowTitle(kPrintPreview);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { printPage(*p); });
    connect(preview, &QObject::destroyed, this, [printer] {});
    preview->open();
}

QString Form1::askSaveFile(const QString& filter, const QString& suffix)
{
    QString file = dialogs_.saveFileName(this, filter);
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += suffix;
    return file;
}

void Form1::savePdf()
{
    const QString file = askSaveFile(QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral(".pdf"));
    if (file.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    if (!printPage(printer))
        dialogs_.warn(this, kPdfNotSaved + file);
}

void Form1::copyJudgement()
{
    QGuiApplication::clipboard()->setText(judgementText(boxes()));
}

QImage Form1::judgementImage() const
{
    const QStringList lines = judgementText(boxes()).split(u'\n');
    const QFont font = shell::art::serif(14);
    const QFontMetricsF metrics(font);
    const qreal margin = metrics.height() * 1.5;
    qreal width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const QSizeF size(std::max(width, metrics.horizontalAdvance(QChar(0x4E00)) * 12) + 2 * margin,
                      lines.size() * metrics.lineSpacing() + 2 * margin);
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(shell::art::kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    qreal y = margin + metrics.ascent();
    for (const QString& line : lines) {
        qreal x = margin;
        for (const QChar c : line) {
            const QColor colour = markColour(c);
            p.setPen(colour.isValid() ? colour : shell::art::kInk);
            p.drawText(QPointF(x, y), QString(c));
            x += metrics.horizontalAdvance(c);
        }
        y += metrics.lineSpacing();
    }
    return image;
}

void Form1::saveJudgementImage()
{
    const QString file = askSaveFile(QStringLiteral("PNG 图片 (*.png)"), QStringLiteral(".png"));
    if (file.isEmpty())
        return;
    if (!judgementImage().save(file, "PNG"))
        dialogs_.warn(this, kImageNotSaved + file);
}

void Form1::showMarksHelp()
{
    // The knowledge window opens on the page about the marks, when it has one.
    QWidget* knowledge = navigator_.openFromMenu(shell::WindowId::Form4);
    if (knowledge && knowledge->metaObject()->indexOfMethod("showPageTitled(QString)") >= 0)
        QMetaObject::invokeMethod(knowledge, "showPageTitled", Q_ARG(QString, kMarksPage));
}

void Form1::setKeyStore(store::KeyStore* keys, store::KeySource source, KeyPrompt prompt)
{
    keys_ = keys;
    keySource_ = source;
    keyPrompt_ = prompt ? std::move(prompt) : [](QWidget* parent, const QString& label) -> std::optional<QString> {
        bool ok = false;
        const QString key =
            QInputDialog::getText(parent, QStringLiteral("设置密码"), label, QLineEdit::Password, QString(), &ok);
        return ok ? std::optional<QString>(key) : std::nullopt;
    };
}

void Form1::setPassword()
{
    if (!keys_)
        return;
    const std::optional<QString> key = keyPrompt_(this, QStringLiteral("数据库的新密码："));
    if (!key)
        return;
    const std::optional<QString> again = keyPrompt_(this, QStringLiteral("再输入一次新密码："));
    if (!again)
        return;
    if (*again != *key) {
        dialogs_.warn(this, QStringLiteral("两次输入的密码不同，密码未更改。"));
        return;
    }
    const store::KeyChange change = store::changeDatabaseKey(store_, *keys_, keySource_, *key);
    if (change.changed && change.kept)
        dialogs_.tell(this, QStringLiteral("数据库的密码已更改，并已存入系统钥匙串。"));
    else
        dialogs_.warn(this, change.error);
}

void Form1::Image17_Click()
{
    if (hasUnsavedChanges(saved_, Text4_->text(), boxText(Text2_)) && !dialogs_.ask(this, kAskQuit))
        return;
    navigator_.quit();
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous() && hasUnsavedChanges(saved_, Text4_->text(), boxText(Text2_)) &&
        !dialogs_.ask(this, kAskQuit)) {
        event->ignore();
        return;
    }
    WindowShell::closeEvent(event);
}

void Form1::Image18_Click()
{
    Frame4_->hide();
}

void Form1::Image19_Click()
{
    Frame3_->hide();
}

void Form1::Label1_Click(int index)
{
    switch (index) {
    case 2:
        navigator_.openFromMenu(shell::WindowId::Form4);
        break;
    case 3:
        navigator_.openFromMenu(shell::WindowId::Form6);
        break;
    case 4:
        navigator_.openFromMenu(shell::WindowId::Form5);
        break;
    case 6:
        navigator_.openFromMenu(shell::WindowId::Form11);
        break;
    case 7:
        setPassword();
        break;
    case 8:
        copyJudgement();
        break;
    case 9:
        saveJudgementImage();
        break;
    default:
        break;  // the pattern-name header has no click of its own
    }
}

void Form1::Label1_DblClick()
{
    Text4_->setText(titleFromPattern(Label1_1_->text()));
}

}  // namespace quillora::compose
