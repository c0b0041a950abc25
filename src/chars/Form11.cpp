#include "chars/Form11.h"

#include "shell/Artwork.h"
#include "shell/Controls.h"
#include "shell/Dialogs.h"
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quillora::chars {

using analysis::RhymeBook;
using shell::PictureButton;
using shell::pxRect;
using shell::ShellLabel;

namespace {

const char* const kCaptions[] = {"中华新韵", "平水韵", "查找汉字", "查找拼音", "修改",
                                 "加入",     "删除",   "上一页",   "下一页",   "返回"};
const QString kAskDelete = QStringLiteral("真的要删除该项数据吗？！");
const char* const kRecordCaptions[] = {"ID号", "汉字", "平仄", "拼音", "韵调"};
const char* const kNote = "(平仄：0表示平韵，1表示仄韵，2表示平仄两读。韵调指十九部韵，用1-19表示).";

// The grid and the button row, in twips.
constexpr int kGridLeft = 840, kGridTop = 1440, kCellPitchX = 480, kCellPitchY = 380;
constexpr int kCellWidth = 460, kCellHeight = 375;
constexpr int kRecordTop = 6930;
constexpr int kButtonTop = 7800, kButtonPitch = 1320, kButtonWidth = 1275, kButtonHeight = 435;
// The picture of the book not active waits below the window's lower edge.
constexpr int kParkedTop = 9480;

const QString kCellStyle =
    QStringLiteral("QLabel[gridCell=\"true\"] { background: rgba(255, 252, 243, 170); color: #2b2118;"
                   " border: 1px solid #cdb892; }");

}  // namespace

Form11::Form11(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator* navigator,
               shell::LibrarySearchModes* modes, QWidget* parent)
    : WindowShell(QStringLiteral("Form11"), 15015, 8880, parent),
      store_(store),
      dialogs_(dialogs),
      navigator_(navigator),
      tables_(store)
{
    setWindowTitle(titleFor(QStringLiteral("汉字管理")));
    setStyleSheet(kCellStyle);

    Image1 = new shell::ArtPicture(QStringLiteral("Image1"), shell::art::paintRodScroll, this);
    Image1->setGeometry(pxRect(0, 240, 14895, 8415));

    Label9 = addTitle(18, pxRect(5400, 600, 4200, 615));

    const QFont cellFont = shell::art::serif(13);
    for (int k = 0; k < kGridCells; ++k) {
        auto* cell = new ShellLabel(QStringLiteral("Label3_%1").arg(k), QString(), this);
        cell->setProperty("gridCell", true);
        cell->setFont(cellFont);
        cell->setAlignment(Qt::AlignCenter);
        const int row = k / kGridColumns, column = k % kGridColumns;
        cell->setGeometry(
            pxRect(kGridLeft + column * kCellPitchX, kGridTop + row * kCellPitchY, kCellWidth, kCellHeight));
        cell->setCursor(Qt::PointingHandCursor);
        connect(cell, &ShellLabel::clicked, this, [this, k] { Label3_Click(k); });
        Label3[k] = cell;
    }

    // The record row: a caption, then its box.
    const struct {
        int captionLeft, boxLeft, boxWidth;
    } record[] = {{840, 1440, 960}, {2520, 3120, 720}, {3960, 4560, 480}, {5160, 5760, 1680}, {7560, 8160, 600}};
    std::array<QLineEdit**, 5> boxes {&Text1, &Text2, &Text3, &Text4, &Text5};
    const QFont recordFont = shell::art::serif(11);
    for (int i = 0; i < 5; ++i) {
        Label2[i] = new ShellLabel(QStringLiteral("Label2_%1").arg(i), QString::fromUtf8(kRecordCaptions[i]), this);
        Label2[i]->setFont(recordFont);
        Label2[i]->setStyleSheet(QStringLiteral("color: #2b2118;"));
        Label2[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label2[i]->setGeometry(pxRect(record[i].captionLeft, kRecordTop, 540, 375));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        box->setFont(recordFont);
        box->setStyleSheet(shell::art::kBoxStyle);
        box->setGeometry(pxRect(record[i].boxLeft, kRecordTop, record[i].boxWidth, 375));
        *boxes[i] = box;
    }
    Text1->setEnabled(false);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(recordFont);
    Combo1->setMaxVisibleItems(18);
    Combo1->setGeometry(pxRect(8880, kRecordTop, 1440, 375));
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });

    Label1 = new ShellLabel(QStringLiteral("Label1"), QString(), this);
    Label1->setFont(recordFont);
    Label1->setStyleSheet(QStringLiteral("color: #b03022;"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(pxRect(10380, kRecordTop, 960, 375));

    Label4 = new ShellLabel(QStringLiteral("Label4"), QString::fromUtf8(kNote), this);
    Label4->setFont(shell::art::serif(9.5));
    Label4->setStyleSheet(QStringLiteral("color: #5a4a36;"));
    Label4->setGeometry(pxRect(840, 7395, 10000, 330));

    Text8 = new QPlainTextEdit(this);
    Text8->setObjectName(QStringLiteral("Text8"));
    Text8->setFont(shell::art::serif(11));
    Text8->setStyleSheet(shell::art::kBoxStyle);
    Text8->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text8->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text8->setGeometry(pxRect(11160, kGridTop, 3240, 5315));

    Text9 = new QLineEdit(this);
    Text9->setObjectName(QStringLiteral("Text9"));
    Text9->setGeometry(pxRect(11160, kRecordTop, 960, 375));
    Text9->hide();

    for (int i = 0; i < static_cast<int>(Image2.size()); ++i) {
        const bool bookPicture = i == NewRhymes || i == OtherRhymes;
        auto* button = new PictureButton(QStringLiteral("Image2_%1").arg(i), QString::fromUtf8(kCaptions[i]),
                                         bookPicture ? PictureButton::Look::Seal : PictureButton::Look::Tablet,
                                         PictureButton::Feedback::ClickOnly, this);
        const int left = bookPicture ? kGridLeft : kGridLeft + kButtonPitch * (i - 1);
        button->setGeometry(pxRect(left, i == OtherRhymes ? kParkedTop : kButtonTop, kButtonWidth, kButtonHeight));
        connect(button, &PictureButton::clicked, this, [this, i] { Image2_Click(i); });
        Image2[i] = button;
    }
    Shape2 = new shell::OutlineShape(QStringLiteral("Shape2"), shell::art::kCinnabar, 2, this);
    Shape2->setGeometry(pxRect(kGridLeft, kParkedTop, kButtonWidth, kButtonHeight));

    Command2 = new QPushButton(QStringLiteral("中华新韵"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(pxRect(840, 11040, 1275, 435));
    Command2->hide();

    // The character search: Text6 on its picture, with a close mark, above the
    // grid's top left corner, where it covers neither the grid nor the record row.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(pxRect(kGridLeft, 690, 3720, 690));
    Image10 = new PictureButton(QStringLiteral("Image10"), QString(), PictureButton::Look::Board,
                                PictureButton::Feedback::ClickOnly, Frame1);
    Image10->setGeometry(pxRect(0, 0, 3720, 690));
    Text6 = new QLineEdit(Frame1);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setFont(shell::art::serif(12));
    Text6->setStyleSheet(shell::art::kBoxStyle);
    Text6->setGeometry(pxRect(240, 150, 2880, 390));
    Image9 = new PictureButton(QStringLiteral("Image9"), QString(), PictureButton::Look::Close,
                               PictureButton::Feedback::ClickOnly, Frame1);
    Image9->setGeometry(pxRect(3300, 195, 300, 300));
    connect(Image9, &PictureButton::clicked, Frame1, &QWidget::hide);
    connect(Image10, &PictureButton::clicked, Frame1, &QWidget::hide);
    connect(Text6, &QLineEdit::textChanged, this, [this] { Text6_Change(); });
    Frame1->hide();

    // The pinyin search: Text7 in the keyboard's text strip.
    Frame3 = new shell::LetterKeyboard(QStringLiteral("Shape3"), modes, this);
    Frame3->move(shell::px(4560), shell::px(3960));
    Text7 = new QLineEdit(Frame3);
    Text7->setObjectName(QStringLiteral("Text7"));
    Text7->setFont(shell::art::serif(10));
    Text7->setGeometry(6, 5, Frame3->width() - 12, 24);
    Frame3->setTarget(Text7);
    connect(Text7, &QLineEdit::textChanged, this, [this] { Text7_Change(); });

    addGrowTimer(true, Frame1);
    // Esc closes the search panel that is open, else goes back as 返回 does.
    addKey(QKeySequence(Qt::Key_Escape), [this] {
        if (Frame3->isVisible())
            Frame3->clickKey(27);
        else if (Frame1->isVisible())
            Frame1->hide();
        else
            Image2_Click(Return);
    });

    Form_Load();
}

void Form11::Form_Load()
{
    if (!tables_.open())
        dialogs_.refused(this, shell::kLoadRefused, tables_.error());
    Command2->setText(tables_.bookName());
    fillGroupList();
    showPage();
}

void Form11::fillGroupList()
{
    Combo1->clear();
    Combo1->addItems(tables_.groupNames());
    // No group is chosen until the user picks one: the whole book is listed.
    Combo1->setCurrentIndex(-1);
}

void Form11::showPage()
{
    const RhymeRecordList& list = tables_.list();
    for (int k = 0; k < kGridCells; ++k)
        Label3[k]->setText(list.cell(k));
    Label1->setText(list.pageLabel());
}

void Form11::showDictionaryEntry(const std::optional<DictionaryEntry>& entry)
{
    // With no entry the box keeps what it shows.
    if (!entry)
        return;
    Text8->setPlainText(entry->text);
    Text9->setText(entry->id);
}

void Form11::clearRecordRow()
{
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5})
        box->clear();
}

RecordFields Form11::recordFields() const
{
    return {Text2->text(), Text3->text(), Text4->text(), Text5->text()};
}

void Form11::reportFailure(const QString& what)
{
    dialogs_.refused(this, what, tables_.error());
}

void Form11::switchBook(RhymeBook to)
{
    // 中华新韵 has a picture of its own; the other books share one, captioned
    // with the book's name.
    const bool other = to != RhymeBook::ZhonghuaXinyun;
    if (other)
        Image2[OtherRhymes]->setCaption(analysis::rhymeBookName(to));
    Image2[OtherRhymes]->move(Image2[OtherRhymes]->x(), shell::px(other ? kButtonTop : kParkedTop));
    Image2[NewRhymes]->move(Image2[NewRhymes]->x(), shell::px(other ? kParkedTop : kButtonTop));
    tables_.switchBook(to);
    Command2->setText(tables_.bookName());
    fillGroupList();
    showPage();
}

void Form11::Image2_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(Image2.size()))
        return;
    Shape2->setGeometry(Image2[index]->geometry());
    Shape2->raise();

    switch (index) {
    case NewRhymes:
    case OtherRhymes:
        switchBook(analysis::nextRhymeBook(tables_.book()));
        break;
    case FindCharacter:
        Frame1->show();
        Frame1->raise();
        Frame3->hide();
        clearRecordRow();
        // What is typed next goes into the search box.
        Text6->setFocus();
        break;
    case FindPinyin:
        Frame3->show();
        Frame3->raise();
        Frame1->hide();
        clearRecordRow();
        Text7->setFocus();
        break;
    case ChangeRecord: {
        const EditOutcome outcome = tables_.change(Text1->text(), recordFields(), Text9->text(), Text8->toPlainText());
        if (outcome == EditOutcome::NoRecord)
            break;
        showPage();
        if (outcome == EditOutcome::Failed)
            reportFailure(QStringLiteral("修改失败！"));
        else
            dialogs_.tell(this, QStringLiteral("OK"));
        break;
    }
    case AddRecord:
        // A record the store refused stays in the row, so nothing typed is lost.
        if (tables_.add(recordFields()) == EditOutcome::Failed)
            return reportFailure(QStringLiteral("加入失败！"));
        showPage();
        clearRecordRow();
        break;
    case DeleteRecord:
        deleteRecord();
        break;
    case PreviousPage:
        if (tables_.list().previousPage())
            showPage();
        Label1->setText(tables_.list().pageLabel());
        break;
    case NextPage:
        if (tables_.list().nextPage())
            showPage();
        Label1->setText(tables_.list().pageLabel());
        break;
    case Return:
        returnHome(navigator_, shell::WindowId::Form11);
        break;
    default:
        break;
    }
}

void Form11::deleteRecord()
{
    // A record is gone for good once deleted: ask first, as every window does.
    if (Text1->text().trimmed().isEmpty())
        return;
    if (!dialogs_.ask(this, kAskDelete))
        return;
    const EditOutcome outcome = tables_.remove(Text1->text());
    if (outcome == EditOutcome::Failed)
        return reportFailure(QStringLiteral("删除失败！"));
    if (outcome == EditOutcome::Done) {
        showPage();
        // Nothing of the deleted record stays on show.
        clearRecordRow();
        Text8->clear();
        Text9->clear();
    }
}

void Form11::Label3_Click(int cell)
{
    if (cell < 0 || cell >= kGridCells)
        return;
    showDictionaryEntry(tables_.dictionaryEntryContaining(Label3[cell]->text()));
    Frame3->hide();
    const RhymeRecord& record = tables_.list().recordAt(cell);
    Text1->setText(record.id);
    Text2->setText(record.character);
    Text3->setText(record.tone);
    Text4->setText(record.pinyin);
    Text5->setText(record.group);
}

void Form11::Combo1_Click()
{
    tables_.selectGroup(Combo1->currentText());
    showPage();
}

void Form11::Text6_Change()
{
    const QString typed = Text6->text();
    tables_.searchCharacter(typed);
    showPage();
    showDictionaryEntry(tables_.dictionaryEntryContaining(typed));
}

void Form11::Text7_Change()
{
    tables_.searchPinyin(Text7->text());
    showPage();
}

}  // namespace quillora::chars
