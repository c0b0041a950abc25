#include "works/Form3.h"

#include "analysis/Metre.h"
#include "compose/Form1.h"
#include "shell/Artwork.h"
#include "shell/Controls.h"
#include "shell/Dialogs.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"
#include "text/PlainText.h"

#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>

namespace quillora::works {

using shell::PictureButton;
using shell::pxRect;
using shell::ShellLabel;

namespace {

constexpr int kColumnLefts[] = {960, 4080, 7200, 10320};
constexpr int kRowTops[] = {360,  690,  1035, 1365, 1695, 2025, 2370, 2700, 3030, 3360,
                            3705, 4035, 4365, 4695, 5040, 5370, 5700, 6045, 6375, 6720};
constexpr int kRows = 20;

const QString kAskDelete = QStringLiteral("真的要删除该项数据吗？！");
const QString kFileFilter = QStringLiteral("诗集文本 (*.sj)");

int cellLeft(int cell)
{
    return kColumnLefts[cell / kRows];
}
int cellTop(int cell)
{
    return kRowTops[cell % kRows];
}

}  // namespace

QString Form3::systemFilePicker(QWidget* parent, const FileRequest& request)
{
    // No overwrite question: the file named is the answer with ".sj" put back,
    // which need not be the file the dialog would ask about.
    return request.save ? QFileDialog::getSaveFileName(parent, request.title, request.startFolder, kFileFilter, nullptr,
                                                       QFileDialog::DontConfirmOverwrite)
                        : QFileDialog::getOpenFileName(parent, request.title, request.startFolder, kFileFilter);
}

Form3::Form3(store::CharacterStore& store, shell::Dialogs& dialogs, CollectionFolders& folders,
             shell::Navigator* navigator, FilePicker pickFile, QWidget* parent)
    : WindowShell(QStringLiteral("Form3"), 14370, 7755, parent),
      store_(store),
      dialogs_(dialogs),
      navigator_(navigator),
      list_(store),
      folders_(folders),
      filePicker_(pickFile ? std::move(pickFile) : FilePicker(systemFilePicker))
{
    setWindowTitle(titleFor(QStringLiteral("作品")));
    Shape1 = new shell::ArtPicture(QStringLiteral("Shape1"), shell::art::paintLightPanel, this);
    Shape1->setGeometry(rect());

    for (int cell = 0; cell < WorksList::kCells; ++cell) {
        auto* label = new ShellLabel(QStringLiteral("Label4_%1").arg(cell), QString(), this);
        label->setFont(shell::art::serif(11));
        label->setStyleSheet(QStringLiteral("color: #2b2118;"));
        label->setGeometry(pxRect(cellLeft(cell), cellTop(cell), 3000, 315));
        // A title too long for its cell ends in "…"; the status line shows it whole.
        label->setElideMode(Qt::ElideRight);
        label->installEventFilter(this);
        connect(label, &ShellLabel::clicked, this, [this, cell] { Label4_Click(cell); });
        connect(label, &ShellLabel::doubleClicked, this, [this, cell] { Label4_DblClick(cell); });
        Label4[cell] = label;
    }

    Shape3 = new shell::OutlineShape(QStringLiteral("Shape3"), shell::art::kCinnabar, 1, this);
    Shape3->setGeometry(pxRect(0, 0, 3015, 330));
    Shape3->hide();

    Label1 = new ShellLabel(QStringLiteral("Label1"), QString(), this);
    Label1->setFont(shell::art::serif(11));
    Label1->setStyleSheet(QStringLiteral("color: #808080;"));
    Label1->setGeometry(pxRect(960, 7200, 3135, 375));
    Label1->setElideMode(Qt::ElideRight);

    struct ButtonPlace {
        PictureButton** member;
        const char* name;
        const char* caption;
        int left;
        void (Form3::*click)();
    };
    const ButtonPlace plain[] = {
        {&Image6, "Image6", "编辑", 6600, &Form3::Image6_Click},
        {&Image5, "Image5", "还原", 7560, &Form3::Image5_Click},
        {&Image3, "Image3", "备份", 8520, &Form3::Image3_Click},
        {&Image2, "Image2", "删除", 9480, &Form3::Image2_Click},
    };
    for (const ButtonPlace& b : plain) {
        auto* button = new PictureButton(QString::fromUtf8(b.name), QString::fromUtf8(b.caption),
                                         PictureButton::Look::Tablet, PictureButton::Feedback::PressOnly, this);
        button->setGeometry(pxRect(b.left, 7200, 945, 390));
        connect(button, &PictureButton::clicked, this, b.click);
        *b.member = button;
    }
    addHoverFrame(QStringLiteral("Shape2"), Park::TopOnly, 9400);
    const char* const pageCaptions[] = {"上一页", "下一页", "退出"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new PictureButton(QStringLiteral("Image4_%1").arg(i), QString::fromUtf8(pageCaptions[i]),
                                         PictureButton::Look::Tablet, PictureButton::Feedback::PressAndHover, this);
        button->setGeometry(pxRect(10440 + 960 * i, 7200, 945, 390));
        attachButton(button);
        connect(button, &PictureButton::clicked, this, [this, i] { Image4_Click(i); });
        Image4[i] = button;
    }
    hoverFrame()->raise();

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->hide();

    // The list by keyboard: Delete deletes (after asking), Enter opens, Esc closes.
    addKey(QKeySequence(Qt::Key_Delete), [this] { Image2_Click(); });
    addKey(QKeySequence(Qt::Key_Return), [this] { Image6_Click(); });
    addKey(QKeySequence(Qt::Key_Enter), [this] { Image6_Click(); });
    addKey(QKeySequence(Qt::Key_Escape), [this] { Image4_Click(Exit); });
    // The arrows move the selection down a column and across the columns;
    // Page Up and Page Down turn the page.
    addKey(QKeySequence(Qt::Key_Down), [this] { stepSelection(1); });
    addKey(QKeySequence(Qt::Key_Up), [this] { stepSelection(-1); });
    addKey(QKeySequence(Qt::Key_Right), [this] { stepSelection(kRows); });
    addKey(QKeySequence(Qt::Key_Left), [this] { stepSelection(-kRows); });
    addKey(QKeySequence(Qt::Key_PageDown), [this] { Image4_Click(NextPage); });
    addKey(QKeySequence(Qt::Key_PageUp), [this] { Image4_Click(PreviousPage); });

    Form_Load();
}

void Form3::Form_Load()
{
    if (!list_.load())
        dialogs_.refused(this, shell::kLoadRefused, list_.lastError());
    showCells();
}

void Form3::showCells()
{
    for (int cell = 0; cell < WorksList::kCells; ++cell)
        Label4[cell]->setText(list_.cellTitle(cell));
}

bool Form3::eventFilter(QObject* watched, QEvent* e)
{
    // Label4_MouseDown: the press itself, before the label turns it into a click.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        for (int cell = 0; cell < WorksList::kCells; ++cell) {
            if (watched == Label4[cell]) {
                Label4_MouseDown(cell);
                break;
            }
        }
    }
    return WindowShell::eventFilter(watched, e);
}

void Form3::Label4_MouseDown(int cell)
{
    Shape3->move(Label4[cell]->pos());
    Shape3->show();
    Shape3->raise();
    Label1->setText(Label4[cell]->text());
}

void Form3::stepSelection(int step)
{
    // From the work selected on this page, else from before the first cell.
    const int selected = list_.selectedId().isEmpty() ? -1 : list_.selectedIndex() - list_.pageOffset();
    int cell = selected >= 0 && selected < WorksList::kCells ? selected + step : (step > 0 ? 0 : -1);
    if (cell < 0 || cell >= WorksList::kCells || list_.cellTitle(cell).isEmpty())
        return;
    Label4_MouseDown(cell);
    Label4_Click(cell);
}

void Form3::Label4_Click(int cell)
{
    list_.click(cell);
    Text1->setText(list_.selectedId());
}

void Form3::Label4_DblClick(int cell)
{
    openForEditing(list_.pageOffset() + cell);
}

void Form3::Image6_Click()
{
    if (list_.selectedId().isEmpty())
        return;
    openForEditing(list_.selectedIndex());
}

void Form3::openForEditing(int index)
{
    const ReopenedWork work = list_.reopen(index);
    if (auto* composer = navigator_ ? qobject_cast<compose::Form1*>(navigator_->home()) : nullptr) {
        if (work.hasTitle)
            composer->showWork(work.Text4, work.Text2, {work.Label1_1, work.Text5, work.Text3, work.book});
        else
            composer->clearColumns();
    }
    closeWindow();
}

void Form3::Image2_Click()
{
    if (list_.selectedId().isEmpty())
        return;
    if (!dialogs_.ask(this, kAskDelete))
        return;
    if (list_.deleteSelected() == WorksList::DeleteOutcome::Failed) {
        dialogs_.refused(this, QStringLiteral("删除失败："), list_.lastError());
    } else {
        // The deleted work is no longer named or framed anywhere.
        Text1->clear();
        Label1->clear();
        Shape3->hide();
    }
    showCells();
}

void Form3::Image4_Click(int index)
{
    switch (index) {
    case PreviousPage:
        if (list_.previousPage())
            showCells();
        break;
    case NextPage:
        if (list_.nextPage())
            showCells();
        break;
    case Exit:
        closeWindow();
        break;
    }
}

void Form3::closeWindow()
{
    if (navigator_ && navigator_->window(shell::WindowId::Form3) == this)
        navigator_->closeWindow(shell::WindowId::Form3);
    else
        close();
}

QString Form3::pickFile(bool save)
{
    const FileRequest request {save, save ? folders_.saveStart() : folders_.openStart(),
                               save ? QStringLiteral("保存文件") : QStringLiteral("打开文件")};
    const QString chosen = text::trimBlanks(filePicker_(this, request).remove(QChar(u'\0')));
    if (save)
        folders_.rememberSave(chosen);
    else
        folders_.rememberOpen(chosen);
    Text3->setText(chosen);
    return chosen;
}

void Form3::Image3_Click()
{
    const QString path = sjPath(pickFile(true));
    if (path.isEmpty())
        return;
    dialogs_.tell(this, exportMessage(exportWorks(store_, path)));
}

void Form3::Image5_Click()
{
    const QString path = sjPath(pickFile(false));
    QString message = QString::fromUtf16(kImportDone);
    if (!path.isEmpty()) {
        QProgressDialog progress(QStringLiteral("正在导入作品……"), QStringLiteral("取消"), 0, 0, this);
        progress.setWindowTitle(QStringLiteral("Quillora"));
        // Application-modal: nothing else may write to the store while the import's transaction is open.
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(500);
        const ImportResult result = importWorks(store_, path, [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            return !progress.wasCanceled();
        });
        message = importMessage(result);
    }
    dialogs_.tell(this, message);
    list_.load();
    showCells();
}

}  // namespace quillora::works
