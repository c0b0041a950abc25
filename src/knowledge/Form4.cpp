#include "knowledge/Form4.h"

#include "shell/Artwork.h"
#include "shell/Controls.h"
#include "shell/Dialogs.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"
#include "text/PlainText.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace quillora::knowledge {

using shell::PictureButton;
using shell::pxRect;
using shell::ShellLabel;

namespace {

const char* const kCaptions[] = {"在本页前插入页", "在本页后插入页", "删除", "保存", "上一页", "下一页", "返回"};

// The two insert captions are longer than a tablet holds on one line at the
// shell's type size; they are set on two lines instead of being clipped.
class FittedTablet : public PictureButton {
public:
    FittedTablet(const QString& name, const QString& caption, QWidget* parent)
        : PictureButton(name, caption, Look::Tablet, Feedback::PressAndHover, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        const QRectF room = QRectF(rect()).adjusted(12, 2, -12, -2);
        QFont f = shell::art::serif(11, QFont::DemiBold);
        if (QFontMetricsF(f).horizontalAdvance(caption()) <= room.width())
            return PictureButton::paintEvent(e);

        QPainter p(this);
        shell::art::paintTablet(p, QRectF(rect()), QString(), hasBorder());
        const qsizetype half = (caption().size() + 1) / 2;
        const QString lines[] = {caption().left(half), caption().mid(half)};
        int pixels = static_cast<int>(room.height() / 2);
        f.setPixelSize(pixels);
        while (pixels > 6 && QFontMetricsF(f).horizontalAdvance(lines[0]) > room.width())
            f.setPixelSize(--pixels);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(f);
        p.setPen(shell::art::kInk);
        const double lineHeight = room.height() / 2;
        for (int i = 0; i < 2; ++i)
            p.drawText(QRectF(room.left(), room.top() + i * lineHeight, room.width(), lineHeight), Qt::AlignCenter,
                       lines[i]);
    }
};

// Page texts keep CR LF line breaks, as the bundled pages have them; the
// text box itself works with LF.
using text::toCrLf;
using text::toLf;

}  // namespace

Form4::Form4(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator* navigator, QWidget* parent)
    : WindowShell(QStringLiteral("Form4"), 15090, 8910, parent),
      store_(store),
      dialogs_(dialogs),
      navigator_(navigator),
      book_(store)
{
    setWindowTitle(titleFor(QStringLiteral("诗词常识")));
    Image2 = new shell::ArtPicture(QStringLiteral("Image2"), shell::art::paintRodScroll, this);
    Image2->setGeometry(pxRect(0, 240, 14895, 8415));

    Label9 = addTitle(20, pxRect(5400, 600, 4095, 615));

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(shell::art::serif(13, QFont::DemiBold));
    Text2->setStyleSheet(shell::art::kBoxStyle);
    Text2->setGeometry(pxRect(1200, 1560, 10695, 435));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(shell::art::serif(12));
    Text1->setStyleSheet(shell::art::kBoxStyle);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setGeometry(pxRect(1200, 2160, 12615, 5175));

    // Holds the id of the page shown; the edit actions read it from here.
    Label2 = new ShellLabel(QStringLiteral("Label2"), QString(), this);
    Label2->setGeometry(pxRect(12120, 1560, 1215, 435));
    Label2->hide();

    Label5 = new ShellLabel(QStringLiteral("Label5"), QString(), this);
    Label5->setFont(shell::art::serif(12));
    Label5->setStyleSheet(QStringLiteral("color: #2b2118;"));
    Label5->setGeometry(pxRect(960, 7800, 1335, 435));

    Option1 = new QRadioButton(QStringLiteral("编辑"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("阅览"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    for (auto [option, left] : {std::pair {Option1, 2400}, std::pair {Option2, 3600}}) {
        option->setFont(shell::art::serif(11));
        option->setStyleSheet(QStringLiteral("color: #2b2118;"));
        option->setGeometry(pxRect(left, 7800, 1095, 435));
    }
    connect(Option1, &QRadioButton::clicked, this, &Form4::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form4::Option2_Click);

    for (int i = 0; i < static_cast<int>(Image8.size()); ++i) {
        auto* button = new FittedTablet(QStringLiteral("Image8_%1").arg(i), QString::fromUtf8(kCaptions[i]), this);
        button->setGeometry(pxRect(4920 + 1320 * i, 7800, 1275, 435));
        attachButton(button);
        connect(button, &PictureButton::clicked, this, [this, i] { Image8_Click(i); });
        Image8[i] = button;
    }

    addHoverFrame(QStringLiteral("Shape2"), Park::TopOnly, 9800);
    addGrowTimer(false);
    addKey(QKeySequence(Qt::Key_Escape), [this] { Image8_Click(Return); });

    Form_Load();
}

void Form4::Form_Load()
{
    Option2->setChecked(true);
    Option2_Click();
    if (!book_.load())
        dialogs_.refused(this, shell::kLoadRefused, book_.error());
    book_.setCurrentPage(1);
    showPage(1);
}

void Form4::showPage(int page)
{
    Text1->setPlainText(toLf(book_.text(page)));
    Text2->setText(book_.title(page));
    Label2->setText(book_.id(page));
    Label5->setText(QStringLiteral("第 %1 页").arg(page));
}

bool Form4::showPageTitled(const QString& prefix)
{
    for (int page = 1; page <= book_.pageCount(); ++page) {
        if (book_.title(page).startsWith(prefix)) {
            book_.setCurrentPage(page);
            showPage(page);
            return true;
        }
    }
    return false;
}

void Form4::Option1_Click()
{
    for (int i = InsertBefore; i <= SavePage; ++i)
        Image8[i]->show();
    Text2->setReadOnly(false);
    Text1->setReadOnly(false);
}

void Form4::Option2_Click()
{
    for (int i = InsertBefore; i <= SavePage; ++i)
        Image8[i]->hide();
    // Reading only: with no 保存 on show, nothing typed could be kept.
    Text2->setReadOnly(true);
    Text1->setReadOnly(true);
}

void Form4::Image8_Click(int index)
{
    switch (index) {
    case InsertBefore:
        insertPage(PageBook::Where::Before);
        break;
    case InsertAfter:
        insertPage(PageBook::Where::After);
        break;
    case DeletePage:
        deletePage();
        break;
    case SavePage:
        savePage();
        break;
    case PreviousPage:
        // Whatever was typed and not saved is dropped with the page.
        book_.previous();
        showPage(book_.currentPage());
        break;
    case NextPage:
        book_.next();
        showPage(book_.currentPage());
        break;
    case Return:
        returnHome(navigator_, shell::WindowId::Form4);
        break;
    default:
        break;
    }
}

void Form4::insertPage(PageBook::Where where)
{
    if (!dialogs_.ask(this, QStringLiteral("真的要插入一个空白页吗？！")))
        return;
    const bool inserted = book_.insertBlank(where);
    showPage(book_.currentPage());
    if (!inserted)
        return reportFailure(QStringLiteral("插入失败！"));
    dialogs_.tell(this, QStringLiteral("ok!插入成功！"));
}

void Form4::deletePage()
{
    const QString id = Label2->text();
    if (id.isEmpty())
        return;
    if (!dialogs_.ask(this, QStringLiteral("真的要删除该项数据吗？！")))
        return;
    const bool deleted = book_.remove(id);
    showPage(book_.currentPage());
    if (!deleted)
        return reportFailure(QStringLiteral("删除失败！"));
    dialogs_.tell(this, QStringLiteral("ok!删除成功！"));
}

void Form4::savePage()
{
    if (!dialogs_.ask(this, QStringLiteral("真的要修改该项数据吗？！")))
        return;
    const QString id = Label2->text();
    if (id.isEmpty())
        return;
    if (!book_.save(id, Text2->text(), toCrLf(Text1->toPlainText())))
        return reportFailure(QStringLiteral("修改失败！"));
    showPage(book_.currentPage());
    dialogs_.tell(this, QStringLiteral("ok!修改成功！"));
}

void Form4::reportFailure(const QString& what)
{
    dialogs_.refused(this, what, book_.error());
}

}  // namespace quillora::knowledge
