// quillora-screens: shows the composing window on the current display, as the
// writer sees it empty and after judging a poem, and saves both as pictures.
// Run under a virtual display: xvfb-run -a -s "-screen 0 1200x720x24" quillora-screens DB OUT_DIR
#include "compose/Form1.h"
#include "shell/Navigator.h"
#include "shell/placeholders/Placeholder.h"
#include "store/CharacterStore.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A desk for the window to lie on, so the shaped outline shows.
class Desk : public QWidget {
public:
    Desk() : QWidget(nullptr, Qt::FramelessWindowHint) {}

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

bool save(const QRect& area, const QString& file)
{
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return shot.save(file);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillora-screens DATABASE OUT_DIR\n");
        return 2;
    }
    quillora::store::CharacterStore store(QString::fromLocal8Bit(argv[1]), quillora::store::databasePassword());
    if (!store.connect()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));

    Desk desk;
    desk.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desk.show();

    quillora::shell::Navigator navigator;
    quillora::shell::placeholders::registerPlaceholders(navigator);
    quillora::compose::Form1 form(store, navigator);
    form.move(40, 40);
    form.show();
    form.raise();
    settle(600);
    const QRect area = form.geometry().adjusted(-24, -24, 24, 24);
    if (!save(area, out.filePath(QStringLiteral("compose-empty.png"))))
        return 1;

    // What the pattern book would hand over for 浣溪沙, and a poem written to it.
    QString tune = QStringLiteral("浣溪沙");
    QString pattern, example;
    if (store.Open(QStringLiteral("select *from 常用词谱 where 篇名=?"), tune) && store.RecordCount() > 0) {
        pattern = store.text(QStringLiteral("格律"));
        example = store.text(QStringLiteral("正文"));
    }
    store.Close();
    auto lines = [](QString stored) {
        stored.replace(QStringLiteral("-"), QStringLiteral("\r\n"));
        return stored;
    };
    quillora::analysis::ComposeBoxes boxes = form.boxes();
    boxes.Label1_1 = tune;
    boxes.Text5 = lines(pattern) + QStringLiteral("\r\n");
    boxes.Text4 = QStringLiteral("浣溪沙.春日");
    boxes.Text2 = QStringLiteral(
        "一曲新词酒一杯，\r\n去年天气旧亭台，\r\n夕阳西下几时回？\r\n无可奈何花落去，\r\n似曾相识燕归来。\r\n小园香径独徘徊。\r\n");
    form.setBoxes(boxes);
    if (auto* header = form.findChild<QLabel*>(QStringLiteral("Label11")))
        header->setText(tune);
    if (auto* examples = form.findChild<QPlainTextEdit*>(QStringLiteral("Text3")))
        examples->setPlainText(lines(example).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    form.Image11_Click();
    settle(600);
    if (!save(area, out.filePath(QStringLiteral("compose-judged.png"))))
        return 1;

    // The menu open and the hover frame on a button, for a look at both.
    form.Image14_Click();
    if (auto* button = form.findChild<QWidget*>(QStringLiteral("Image12")))
        form.frameOver(button);
    settle(400);
    return save(area, out.filePath(QStringLiteral("compose-menu.png"))) ? 0 : 1;
}
