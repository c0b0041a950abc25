#include "NumberedLines.h"
#include "WindowFixture.h"

#include "patterns/Form6.h"
#include "shell/Twips.h"

using quillora::patterns::Form6;
using quillora::shell::px;
using quillora::shell::WindowId;

namespace {

// Types text into a box key by key, as the writer would.
void type(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

}  // namespace

class Form6Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensFromTheMenuAndReturns();
    void choosingShowsThePatternAndMarksItsTitle();
    void paletteAppendsToTheClickedRow();
    void scrollBlocksAndThumb();
    void addThenFindItInTheList();
    void modifyKeepsALongPatternWhole();
    void modifyWithoutAChoiceSaysSo();
    void deleteAsksFirst();
    void refreshShowsWhatTheStoreHolds();
    void titleDoubleClickAndClear();
    void screenshot();

private:
    Form6* open();
    QString row(int i) const { return w->findChild<QLabel*>(QStringLiteral("Label4_%1").arg(i))->text(); }
    QLineEdit* edit(const QString& name) const { return w->findChild<QLineEdit*>(name); }
    QString text(const QString& name) const { return edit(name)->text(); }
    QWidget* control(const QString& name) const { return w->findChild<QWidget*>(name); }
    void click(const QString& name) { clickControl(w, name); }
    QString stored(const QString& title, const QString& column);
    int rows();

    std::unique_ptr<ComposeFixture> f;
    Form6* w = nullptr;
};

void Form6Test::init()
{
    f = std::make_unique<ComposeFixture>();
    f->navigator->setFactory(WindowId::Form6,
                             [this](quillora::shell::Navigator& nav) { return new Form6(*f->store, f->dialogs, nav); });
}

void Form6Test::cleanup()
{
    QCOMPARE(f->dialogs.pendingAnswers(), 0);
    QCOMPARE(f->dialogs.unanswered(), 0);
    w = nullptr;
    f.reset();
}

Form6* Form6Test::open()
{
    f->form1->Label1_Click(3);  // 格律管理
    w = qobject_cast<Form6*>(f->navigator->window(WindowId::Form6));
    if (w)
        (void)QTest::qWaitForWindowExposed(w);
    return w;
}

QString Form6Test::stored(const QString& title, const QString& column)
{
    if (!f->store->Open(QStringLiteral("select *from 常用词谱 where 篇名 =?"), title))
        return QStringLiteral("<failed>");
    const QString value = f->store->RecordCount() ? f->store->text(column) : QStringLiteral("<none>");
    f->store->Close();
    return value;
}

int Form6Test::rows()
{
    f->store->Open(QStringLiteral("select *from 常用词谱"));
    const int n = f->store->RecordCount();
    f->store->Close();
    return n;
}

void Form6Test::opensFromTheMenuAndReturns()
{
    f->addPattern(QStringLiteral("忆江南"));
    QVERIFY(open());
    QVERIFY(!f->form1->isVisible());
    QCOMPARE(row(0), QStringLiteral("忆江南"));
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("常用词谱"));
    QVERIFY(!edit(QStringLiteral("Text5"))->isEnabled());

    click(QStringLiteral("Label4_0"));
    click(QStringLiteral("Image13"));  // 返回
    QVERIFY(!w->isVisible());
    QVERIFY(f->form1->isVisible());
    QCOMPARE(open(), w);  // hidden, not closed: the choice is still there
    QCOMPARE(row(0), QStringLiteral("●忆江南"));

    // Esc is 返回, also from a line box.
    QCOMPARE(w->windowTitle(), QStringLiteral("词谱管理 — Quillora"));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    edit(QStringLiteral("Text7_0"))->setFocus();
    QTest::keyClick(edit(QStringLiteral("Text7_0")), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(f->form1->isVisible());
}

void Form6Test::choosingShowsThePatternAndMarksItsTitle()
{
    f->addPattern(QStringLiteral("忆江南"), QStringLiteral("●○○-⊙●●○△-"), QStringLiteral("江南好，-风景旧曾谙。-"));
    f->addPattern(QStringLiteral("如梦令"), QStringLiteral("⊙●⊙○○●"));
    open();
    click(QStringLiteral("Label4_0"));
    QCOMPARE(row(0), QStringLiteral("●忆江南"));
    QCOMPARE(text(QStringLiteral("Text4")), QStringLiteral("忆江南"));
    QVERIFY(!text(QStringLiteral("Text5")).isEmpty());
    QCOMPARE(text(QStringLiteral("Text7_0")), QStringLiteral("●○○"));
    QCOMPARE(text(QStringLiteral("Text7_1")), QStringLiteral("⊙●●○△"));
    QCOMPARE(text(QStringLiteral("Text7_2")), QString());
    QCOMPARE(text(QStringLiteral("Text8_1")), QStringLiteral("风景旧曾谙。"));
    QCOMPARE(w->editor().lineCount(), 2);

    click(QStringLiteral("Label4_1"));
    QCOMPARE(row(0), QStringLiteral("忆江南"));
    QCOMPARE(row(1), QStringLiteral("●如梦令"));
    QCOMPARE(text(QStringLiteral("Text7_0")), QStringLiteral("⊙●⊙○○●"));
    QCOMPARE(text(QStringLiteral("Text7_1")), QString());
    QCOMPARE(w->editor().lineCount(), 0);

    // Hovering a row colours it red; the background gives the list its plain colour back.
    QTest::mouseMove(control(QStringLiteral("Label4_1")));
    QTRY_COMPARE(control(QStringLiteral("Label4_1"))->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    // Leaving the window gives it back too.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
    QVERIFY(control(QStringLiteral("Label4_1"))->palette().color(QPalette::WindowText) != QColor(192, 0, 0));
}

void Form6Test::paletteAppendsToTheClickedRow()
{
    open();
    click(QStringLiteral("Label11"));  // row 0 before any row was clicked
    click(QStringLiteral("Label16"));
    QCOMPARE(text(QStringLiteral("Text7_0")), QStringLiteral("○▲"));

    QLineEdit* third = edit(QStringLiteral("Text7_2"));
    type(third, QStringLiteral("ab"));
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(2, 2));  // caret at the start
    click(QStringLiteral("Label13"));
    click(QStringLiteral("Label14"));
    QCOMPARE(third->text(), QStringLiteral("ab⊙◎"));
    QCOMPARE(w->editor().patternLine(2), QStringLiteral("ab⊙◎"));
    const struct {
        const char* label;
        const char* symbol;
    } palette[] = {{"Label11", "○"}, {"Label12", "●"}, {"Label13", "⊙"},
                   {"Label14", "◎"}, {"Label15", "△"}, {"Label16", "▲"}};
    QString expected = third->text();
    for (const auto& p : palette) {
        click(QString::fromLatin1(p.label));
        expected += QString::fromUtf8(p.symbol);
    }
    QCOMPARE(third->text(), expected);
}

void Form6Test::scrollBlocksAndThumb()
{
    f->addPattern(QStringLiteral("十行"), numberedLines(QStringLiteral("句"), 10));
    f->addPattern(QStringLiteral("三十八行"), numberedLines(QStringLiteral("句"), 38));
    open();
    QWidget* thumb = control(QStringLiteral("Label6"));
    QCOMPARE(thumb->y(), px(1680));

    click(QStringLiteral("Label4_0"));
    click(QStringLiteral("Label7"));  // down: 8520 / 10
    QCOMPARE(thumb->y(), px(2532));
    QCOMPARE(text(QStringLiteral("Text7_0")), QStringLiteral("句1"));
    QCOMPARE(text(QStringLiteral("Text7_9")), QString());
    for (int i = 0; i < 7; ++i)
        click(QStringLiteral("Label7"));
    QCOMPARE(thumb->y(), px(6820));
    QCOMPARE(w->editor().scrollTop(), 6);
    click(QStringLiteral("Label2"));  // up: 5000 / 10
    QCOMPARE(thumb->y(), px(6320));
    QCOMPARE(text(QStringLiteral("Text7_0")), QStringLiteral("句5"));

    // Dragging the thumb of a 38-line pattern: two lines per 221 twips.
    click(QStringLiteral("Label4_1"));
    QCOMPARE(thumb->y(), px(1680));
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5 + 30), thumb->mapToGlobal(QPointF(5, 35)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(thumb, &move);  // 30 pixels: 450 twips
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(5, 35));
    QCOMPARE(thumb->y(), px(1680 + 450));
    QCOMPARE(w->editor().scrollTop(), 4);  // Int(450 × 2 / 221)
    QCOMPARE(text(QStringLiteral("Text7_0")), QStringLiteral("句4"));
    QVERIFY(w->isVisible());
}

void Form6Test::addThenFindItInTheList()
{
    f->addPattern(QStringLiteral("忆江南"), QStringLiteral("●○○-"));
    open();
    type(edit(QStringLiteral("Text4")), QStringLiteral("望江南"));
    click(QStringLiteral("Label11"));
    type(edit(QStringLiteral("Text8_0")), QStringLiteral("梳洗罢"));
    f->dialogs.setNextAnswer(QMessageBox::Ok);
    click(QStringLiteral("Image11"));  // 加入
    QCOMPARE(f->dialogs.record(), QStringList {QStringLiteral("存储完毕!")});
    QCOMPARE(row(1), QStringLiteral("望江南"));
    QCOMPARE(text(QStringLiteral("Text4")), QString());
    QCOMPARE(text(QStringLiteral("Text7_0")), QString());
    QCOMPARE(stored(QStringLiteral("望江南"), QStringLiteral("格律")), QStringLiteral("○") + QString(19, u'-'));
    QCOMPARE(stored(QStringLiteral("望江南"), QStringLiteral("正文")), QStringLiteral("梳洗罢") + QString(19, u'-'));

    // Without a title nothing is stored, and the writer is told so.
    click(QStringLiteral("Label11"));
    f->dialogs.clearRecord();
    f->dialogs.setNextAnswer(QMessageBox::Ok);
    click(QStringLiteral("Image11"));
    QCOMPARE(f->dialogs.record().size(), 1);
    QVERIFY(f->dialogs.record().first() != QStringLiteral("存储完毕!"));
    QCOMPARE(rows(), 2);
    QCOMPARE(text(QStringLiteral("Text7_0")), QStringLiteral("○"));
}

void Form6Test::modifyKeepsALongPatternWhole()
{
    f->addPattern(QStringLiteral("长调"), numberedLines(QStringLiteral("句"), 25),
                  numberedLines(QStringLiteral("例"), 25));
    open();
    click(QStringLiteral("Label4_0"));
    for (int i = 0; i < 6; ++i)
        click(QStringLiteral("Label7"));  // lines 6 to 24 in the boxes
    QCOMPARE(text(QStringLiteral("Text7_18")), QStringLiteral("句24"));
    type(edit(QStringLiteral("Text7_18")), QStringLiteral("改"));
    f->dialogs.setNextAnswer(QMessageBox::Ok);
    click(QStringLiteral("Image9"));  // 修改
    QCOMPARE(f->dialogs.record(), QStringList {QStringLiteral("修改存储完毕!")});

    QString expected = numberedLines(QStringLiteral("句"), 25);
    expected.replace(QStringLiteral("句24-"), QStringLiteral("句24改-"));
    QCOMPARE(stored(QStringLiteral("长调"), QStringLiteral("格律")), expected);
    QCOMPARE(stored(QStringLiteral("长调"), QStringLiteral("正文")), numberedLines(QStringLiteral("例"), 25));
}

void Form6Test::modifyWithoutAChoiceSaysSo()
{
    f->addPattern(QStringLiteral("忆江南"), QStringLiteral("●○○-"));
    open();
    type(edit(QStringLiteral("Text4")), QStringLiteral("别名"));
    f->dialogs.setNextAnswer(QMessageBox::Ok);
    click(QStringLiteral("Image9"));
    QCOMPARE(f->dialogs.record().size(), 1);
    QVERIFY(f->dialogs.record().first() != QStringLiteral("修改存储完毕!"));
    QCOMPARE(stored(QStringLiteral("忆江南"), QStringLiteral("格律")), QStringLiteral("●○○-"));
    QCOMPARE(stored(QStringLiteral("别名"), QStringLiteral("格律")), QStringLiteral("<none>"));
}

void Form6Test::deleteAsksFirst()
{
    f->addPattern(QStringLiteral("甲"), QStringLiteral("○-"));
    f->addPattern(QStringLiteral("乙"), QStringLiteral("●-"));
    open();
    click(QStringLiteral("Image10"));  // nothing chosen: not even a question
    QCOMPARE(f->dialogs.record(), QStringList());

    click(QStringLiteral("Label4_0"));
    f->dialogs.setNextAnswer(QMessageBox::No);
    click(QStringLiteral("Image10"));
    QCOMPARE(f->dialogs.record(), QStringList {QStringLiteral("真要删除当前数据吗？")});
    QCOMPARE(rows(), 2);
    QCOMPARE(text(QStringLiteral("Text4")), QString());
    QCOMPARE(text(QStringLiteral("Text5")), QString());
    QCOMPARE(text(QStringLiteral("Text7_0")), QString());

    click(QStringLiteral("Label4_0"));
    f->dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image10"));
    QCOMPARE(rows(), 1);
    QCOMPARE(row(0), QStringLiteral("乙"));
    QCOMPARE(row(1), QString());
    QCOMPARE(text(QStringLiteral("Text5")), QString());
}

void Form6Test::refreshShowsWhatTheStoreHolds()
{
    f->addNumbered(25);
    open();
    click(QStringLiteral("Image3_1"));  // 下一页
    QCOMPARE(row(0), QStringLiteral("调19"));
    click(QStringLiteral("Label4_0"));
    f->store->exec(QStringLiteral("update 常用词谱 set 篇名 = '首调' where 篇名 = '调0'"));
    click(QStringLiteral("Image8"));  // 刷新
    QCOMPARE(row(0), QStringLiteral("首调"));
    QCOMPARE(text(QStringLiteral("Text4")), QString());
    QCOMPARE(text(QStringLiteral("Text5")), QString());
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("常用词谱"));
    click(QStringLiteral("Image3_1"));  // goes on from the page shown before
    QCOMPARE(w->editor().pageStart(), 38);
}

void Form6Test::titleDoubleClickAndClear()
{
    f->addPattern(QStringLiteral("十行"), numberedLines(QStringLiteral("句"), 10));
    open();
    click(QStringLiteral("Label4_0"));
    QTest::mouseDClick(edit(QStringLiteral("Text4")), Qt::LeftButton);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("十行"));

    click(QStringLiteral("Label7"));
    click(QStringLiteral("Image12"));  // 清空
    QCOMPARE(control(QStringLiteral("Label6"))->y(), px(1680));
    QCOMPARE(text(QStringLiteral("Text4")), QString());
    QCOMPARE(text(QStringLiteral("Text5")), QString());
    QCOMPARE(text(QStringLiteral("Text7_0")), QString());
    QCOMPARE(row(0), QStringLiteral("●十行"));
}

void Form6Test::screenshot()
{
    const char* tunes[] = {"浣溪沙", "菩萨蛮", "忆江南",   "如梦令", "长相思", "相见欢", "卜算子",
                           "采桑子", "清平乐", "西江月",   "蝶恋花", "鹧鸪天", "临江仙", "渔家傲",
                           "苏幕遮", "满江红", "水调歌头", "念奴娇", "沁园春", "雨霖铃"};
    for (const char* tune : tunes)
        f->addPattern(QString::fromUtf8(tune), QStringLiteral("◎●◎○◎●△-◎○⊙●●○△-⊙○◎●●○△-⊙●⊙○○●●-⊙○◎●●○△-⊙○◎●●○△-"),
                      QStringLiteral("惆怅梦馀山月斜。-孤灯照壁背红纱。-小楼高阁谢娘家。-暗想玉容何所似，-"
                                     "一枝春雪冻梅花。-满身香雾簇朝霞。-"));
    open();
    click(QStringLiteral("Label4_0"));
    QTest::mouseMove(control(QStringLiteral("Label4_2")));
    QTest::mouseMove(control(QStringLiteral("Label13")));
    const QString out = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
    if (out.isEmpty())
        QSKIP("set QUILLORA_SCREENSHOT_DIR to keep a picture of the window");
    QVERIFY(w->grab().save(out + QStringLiteral("/Form6.png")));
}

QTEST_MAIN(Form6Test)
#include "Form6Test.moc"
