#include "compose/Form1.h"

#include "compose/ComposeLogic.h"
#include "compose/MarkHighlighter.h"
#include "compose/RulesPanel.h"
#include "shell/Artwork.h"
#include "shell/Dialogs.h"
#include "store/DatabaseKey.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"
#include "text/PlainText.h"

#include <QDate>
#include <QFontMetrics>
#include <QFrame>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSettings>
#include <QTextCursor>

namespace quillora::compose {

using shell::ArtPicture;
using shell::PictureButton;
using shell::ShellLabel;
using shell::px;
using shell::pxRect;

namespace {

// The boxes keep CR LF line breaks for everything that reads them; the
// editor itself works with LF.
using text::toLf;
QString boxText(const QPlainTextEdit* box) { return text::toCrLf(toLf(box->toPlainText())); }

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

// The summary shrinks until it fits its panel (not below 7 points): a verdict
// can run to many lines. The whole text stays in the tooltip.
void fitMessage(QLabel* label)
{
    QFont font = shell::art::serif(10.5);
    for (qreal size = 10.5; size >= 7; size -= 0.5) {
        font.setPointSizeF(size);
        const QRect need = QFontMetrics(font).boundingRect(QRect(0, 0, label->width(), 100000),
                                                           Qt::TextWordWrap | Qt::AlignLeft, label->text());
        if (need.height() <= label->height())
            break;
    }
    label->setFont(font);
    label->setToolTip(label->text());
}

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

Form1::Form1(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator& navigator, QSettings* settings, QWidget* parent)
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
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setGeometry(pxRect(left, 1320, width, 6255));
    box->setFont(shell::art::serif(12));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The result and pattern columns change only when the program writes them.
    box->setReadOnly(readOnly);
    if (readOnly)
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box;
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
    Text2_->setPlainText(toLf(kInitialBody));
    new MarkHighlighter(Text6_->document());
    new MarkHighlighter(Text8_->document());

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

    Text4_ = new QLineEdit(kInitialTitle, this);
    Text4_->setObjectName(QStringLiteral("Text4"));
    Text4_->setGeometry(pxRect(3240, 720, 2265, 480));
    Text4_->setFont(headerFont);
    Text13_ = new QLineEdit(this);
    Text13_->setObjectName(QStringLiteral("Text13"));
    Text13_->setGeometry(pxRect(13100, 720, 1320, 495));
    Text13_->setFont(headerFont);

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
    }
    // The rhyme-book pictures share one place; the one seen names the active
    // book. Image20 stands for 平水韵, 词林正韵 and 中华通韵 in turn.
    auto* pingshui = new PictureButton(QStringLiteral("Image20"), kPingshuiRhymeBook, Look::Seal, Feedback::ClickOnly, this);
    pingshui->setGeometry(pxRect(10050, 7920, 1275, 435));
    pingshui->hide();
    connect(pingshui, &PictureButton::clicked, this, &Form1::Image20_Click);
    auto* xinyun = new PictureButton(QStringLiteral("Image15"), kNewRhymeBook, Look::Seal, Feedback::PressAndHover, this);
    xinyun->setGeometry(pxRect(10080, 7920, 1275, 435));
    attachButton(xinyun);
    connect(xinyun, &PictureButton::clicked, this, &Form1::Image15_Click);
    Image15_ = xinyun;
    Image20_ = pingshui;
    // A small tablet over the marks column: it says which marks the column shows.
    auto* marks = new PictureButton(QStringLiteral("Image21"), marksByRules_ ? kMarksByRules : kMarksByPattern,
                                    Look::Tablet, Feedback::PressOnly, this);
    marks->setGeometry(pxRect(12090, 375, 1035, 330));
    connect(marks, &PictureButton::clicked, this, &Form1::Image21_Click);
    Image21_ = marks;

    // Menu panel: five entries written downwards on a small scroll.
    Frame3_ = new shell::ShellPanel(QStringLiteral("Frame3"), this);
    Frame3_->setProperty(shell::kShapedPanel, true);
    Frame3_->setGeometry(pxRect(11520, 5160, 2960, 1695));
    auto* menuArt = new ArtPicture(
        QStringLiteral("Picture3"),
        [](QPainter& p, const QRectF& r) { shell::art::paintPanelScroll(p, r, shell::art::kPaper); }, Frame3_);
    menuArt->setGeometry(Frame3_->rect());
    struct Entry {
        int index;
        const char* caption;
        int left;
    };
    static const Entry entries[] = {{6, "汉字管理", 640}, {4, "诗词阅读", 1120}, {3, "格律管理", 1600}, {2, "诗词常识", 2100},
                                    {7, "设置密码", 2560}};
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
    auto* closeMenu = new PictureButton(QStringLiteral("Image19"), QString(), Look::Close, Feedback::ClickOnly, Frame3_);
    closeMenu->setGeometry(pxRect(2960 - 495, 90, 240, 240));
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
    auto* message = new ShellLabel(QStringLiteral("Label4"), QString(), Frame4_);
    message->setGeometry(pxRect(1080, 360, 4665, 1575));
    message->setFont(headerFont);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette messagePal = message->palette();
    messagePal.setColor(QPalette::WindowText, shell::art::kCinnabar.darker(120));
    message->setPalette(messagePal);
    connect(message, &ShellLabel::clicked, this, &Form1::Label4_Click);
    Label4_ = message;
    auto* closeMessage =
        new PictureButton(QStringLiteral("Image18"), QString(), Look::Close, Feedback::ClickOnly, Frame4_);
    closeMessage->setGeometry(pxRect(6900 - 525, 105, 270, 270));
    connect(closeMessage, &PictureButton::clicked, this, &Form1::Image18_Click);
    new shell::PanelDrag(Frame4_);
    Frame4_->setCursor(Qt::SizeAllCursor);
    Frame4_->hide();

    hoverFrame()->raise();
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

QString Form1::rhymeBook() const { return Command2_->text(); }

void Form1::clearColumns()
{
    for (QPlainTextEdit* box : {Text3_, Text5_, Text6_, Text8_, Text12_})
        box->setPlainText(QString());
    Text13_->clear();
    for (QLabel* label : {Label2_, Label3_, Label4_})
        label->clear();
}

void Form1::clearSummary() { Label4_->clear(); }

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
    Text4_->setText(title);
    Text2_->setPlainText(toLf(body));
    showPick(pick);
}

void Form1::Image9_Click() { navigator_.openBeside(shell::WindowId::Form2); }

void Form1::Image10_Click() { navigator_.openBeside(shell::WindowId::Form3); }

void Form1::Image11_Click()
{
    const RulesJudgement ruled = judgeWithRules(*judge_, store_, boxes(), autoTune_, marksByRules_, tuneForms_, patternBook_);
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
    fitMessage(Label4_);
    if (result.showFrame4) {
        Frame4_->show();
        Frame4_->raise();
        hoverFrame()->raise();
    }
}

void Form1::Image12_Click()
{
    const WorkToSave work{Text4_->text(), boxText(Text2_), boxText(Text5_), Label1_1_->text(), patternBook_};
    const SaveResult result =
        saveWork(store_, work, [this](const QString& question) { return dialogs_.ask(this, question); });
    // A new work gains a line break at the end of the body; append it so the
    // writer's undo history stays whole.
    const QString body = toLf(result.body);
    if (body != Text2_->toPlainText()) {
        if (body.startsWith(Text2_->toPlainText())) {
            QTextCursor cursor(Text2_->document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(body.mid(Text2_->toPlainText().size()));
        } else {
            Text2_->setPlainText(body);
        }
    }
    // A poem that did not reach the store must never pass in silence.
    if (result.outcome == SaveOutcome::Failed)
        dialogs_.warn(this, kNotSaved + result.error);
}

void Form1::Image13_Click()
{
    for (QPlainTextEdit* box : {Text2_, Text3_, Text12_, Text5_, Text6_, Text8_})
        box->setPlainText(QString());
    Text13_->clear();
    Text4_->clear();
    for (QLabel* label : {Label1_1_, Label2_, Label3_, Label11_})
        label->clear();
    patternBook_ = analysis::kCommonPatternBook;
}

void Form1::Image14_Click()
{
    Frame3_->show();
    Frame3_->raise();
    hoverFrame()->raise();
}

void Form1::Image15_Click()
{
    const QString book = switchedRhymeBook(Command2_->text());
    showRhymeBook(book);
    if (settings_)
        settings_->setValue(kRhymeBookKey, book);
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

void Form1::Image20_Click() { Image15_Click(); }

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
    if (!printer)
        return;
    printer->setPageMargins(QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter);

    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QVector<PrintLine> lines = printedLines(Text4_->text(), boxText(Text2_), date);
    QPainter painter;
    if (!painter.begin(printer.get()))
        return;
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRectF area(0, 0, page.width(), page.height());
    double y = 0;
    for (const PrintLine& line : lines) {
        painter.setFont(shell::art::serif(line.pointSize > 0 ? line.pointSize : 12));
        const double height = painter.fontMetrics().lineSpacing();
        if (y + height > area.height() && y > 0) {
            printer->newPage();
            y = 0;
        }
        painter.drawText(QRectF(area.left(), y, area.width(), height), Qt::AlignLeft | Qt::AlignVCenter,
                         line.text);
        y += height;
    }
    painter.end();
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

void Form1::Image17_Click() { navigator_.quit(); }

void Form1::Image18_Click() { Frame4_->hide(); }

void Form1::Image19_Click() { Frame3_->hide(); }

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
    default:
        break;  // the pattern-name header has no click of its own
    }
}

void Form1::Label1_DblClick() { Text4_->setText(titleFromPattern(Label1_1_->text())); }

void Form1::Label4_Click() { Frame4_->hide(); }

}  // namespace quillora::compose
