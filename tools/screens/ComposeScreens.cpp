// quillora-screens: shows every window on the current display as the writer
// sees it, over a copy of the given database, and saves each as a picture.
// Run under a virtual display:
//   xvfb-run -a -s "-screen 0 1280x800x24" quillora-screens DATABASE OUT_DIR
#include "Windows.h"

#include "chars/Form11.h"
#include "compose/ComposeLogic.h"
#include "compose/Form1.h"
#include "library/Form5.h"
#include "patterns/Form2.h"
#include "shell/Dialogs.h"
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "store/CharacterStore.h"
#include "works/Form3.h"
#include "works/WorksTransfer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using quillora::shell::WindowId;

namespace {

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A desk for the windows to lie on, so their shaped outlines show.
class Desk : public QWidget {
public:
    Desk() : QWidget(nullptr, Qt::FramelessWindowHint) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0x5d, 0x6b, 0x66));
        g.setColorAt(1, QColor(0x3c, 0x47, 0x45));
        p.fillRect(rect(), g);
    }
};

class Camera {
public:
    explicit Camera(QDir out) : out_(std::move(out)) { }

    void shoot(const QWidget* window, const QString& name)
    {
        settle(500);
        const QRect area = window->frameGeometry().adjusted(-24, -24, 24, 24);
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        if (!shot.save(out_.filePath(name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "cannot save %s\n", qPrintable(name));
            ok_ = false;
        }
    }
    bool ok() const { return ok_; }

private:
    QDir out_;
    bool ok_ = true;
};

// A few works, so that the works list has something to show.
void seedWorks(quillora::store::CharacterStore& store)
{
    const struct {
        const char* title;
        const char* body;
    } works[] = {
        {"春晓", "春眠不觉晓，\r\n处处闻啼鸟。\r\n夜来风雨声，\r\n花落知多少。"},
        {"静夜思", "床前明月光，\r\n疑是地上霜。\r\n举头望明月，\r\n低头思故乡。"},
        {"登鹳雀楼", "白日依山尽，\r\n黄河入海流。\r\n欲穷千里目，\r\n更上一层楼。"},
        {"水调歌头·丙辰中秋欢饮达旦大醉作此篇兼怀子由", "明月几时有？\r\n把酒问青天。"},
    };
    for (const auto& w : works) {
        quillora::compose::WorkToSave work {QString::fromUtf8(w.title), QString::fromUtf8(w.body), {}, {}};
        quillora::compose::saveWork(store, work, [](const QString&) { return true; });
    }
}

template <typename Form> bool clickCellTitled(Form* form, const QString& prefix, const QString& text)
{
    for (int k = 0; k < 200; ++k) {
        auto* cell = form->template findChild<QLabel*>(prefix + QString::number(k));
        if (cell && cell->text() == text) {
            form->Label5_Click(k);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillora-screens DATABASE OUT_DIR\n");
        return 2;
    }
    // Works are saved for the pictures: never into the writer's own database.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("lyrkabm.dll"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), copy)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    quillora::store::CharacterStore store(copy, quillora::store::databasePassword());
    if (!store.connect()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
        return 1;
    }
    seedWorks(store);
    Camera camera {QDir(QString::fromLocal8Bit(argv[2]))};

    Desk desk;
    desk.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desk.show();

    quillora::shell::LibrarySearchModes searchModes;
    quillora::works::CollectionFolders folders;
    quillora::shell::Dialogs dialogs;
    quillora::shell::Navigator navigator;
    quillora::app::registerWindows(navigator, store, dialogs, searchModes, folders);
    quillora::compose::Form1 form(store, dialogs, navigator);
    form.move(40, 40);
    form.show();
    form.raise();
    camera.shoot(&form, QStringLiteral("compose-empty"));

    // 词谱: the pattern browser beside the composing window, then a pick of 浣溪沙.
    form.Image9_Click();
    auto* browser = static_cast<quillora::patterns::Form2*>(navigator.window(WindowId::Form2));
    camera.shoot(browser, QStringLiteral("Form2"));
    if (!clickCellTitled(browser, QStringLiteral("Label5_"), QStringLiteral("浣溪沙")))
        std::fprintf(stderr, "浣溪沙 is not on the first page of the pattern book\n");

    quillora::analysis::ComposeBoxes boxes = form.boxes();
    boxes.Text4 = QStringLiteral("浣溪沙.春日");
    boxes.Text2 = QStringLiteral("一曲新词酒一杯，\r\n去年天气旧亭台。\r\n夕阳西下几时回？\r\n无可奈何花落去，\r\n似曾"
                                 "相识燕归来。\r\n小园香径独徘徊。");
    form.setBoxes(boxes);
    // Judged with 词林正韵, the book a ci rhymes by: 中华新韵 → 平水韵 → 词林正韵.
    form.Image15_Click();
    form.Image20_Click();
    form.Image11_Click();
    camera.shoot(&form, QStringLiteral("compose-judged"));

    // 作品: the works list beside it.
    form.Image10_Click();
    if (auto* works = static_cast<quillora::works::Form3*>(navigator.window(WindowId::Form3))) {
        works->Label4_MouseDown(3);
        works->Label4_Click(3);
    }
    camera.shoot(navigator.window(WindowId::Form3), QStringLiteral("Form3"));
    navigator.closeWindow(WindowId::Form3);

    // 菜单, with the hover frame on a button; then each management window.
    form.Image14_Click();
    if (auto* button = form.findChild<QWidget*>(QStringLiteral("Image12")))
        form.frameOver(button);
    camera.shoot(&form, QStringLiteral("compose-menu"));
    for (const auto& [id, name] : {std::pair {WindowId::Form4, "Form4"}, std::pair {WindowId::Form6, "Form6"},
                                   std::pair {WindowId::Form5, "Form5"}, std::pair {WindowId::Form11, "Form11"}}) {
        auto* window = navigator.openFromMenu(id);
        window->move(40, 40);
        if (id == WindowId::Form5)
            static_cast<quillora::library::Form5*>(window)->Label4_Click(2);
        if (id == WindowId::Form11) {
            // The character search open, a character found and its record shown.
            auto* tables = static_cast<quillora::chars::Form11*>(window);
            tables->Image2_Click(quillora::chars::Form11::FindCharacter);
            if (auto* box = tables->findChild<QLineEdit*>(QStringLiteral("Text6")))
                box->setText(QStringLiteral("花"));
            tables->Label3_Click(0);
        }
        camera.shoot(window, QString::fromLatin1(name));
        navigator.returnHome(id);
    }
    return camera.ok() ? 0 : 1;
}
