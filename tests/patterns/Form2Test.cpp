#include "WindowFixture.h"

#include "patterns/Form2.h"
#include "shell/Twips.h"

#include <QMessageBox>

using quillora::patterns::Form2;
using quillora::shell::WindowId;

// Su Shi's 浣溪沙 (山下兰芽短浸溪) and the readings of its characters in a small
// 平水韵: every position fits the pattern, the feet all rhyme in 齐 (group 8).
namespace {

const QString kHuanXiSha = QStringLiteral("◎●◎○◎●△-◎○⊙●●○△-⊙○◎●●○△-⊙●⊙○○●●-⊙○◎●●○△-⊙○◎●●○△-");
const QString kHuanXiShaExample = QStringLiteral("惆怅梦馀山月斜。-孤灯照壁背红纱。-小楼高阁谢娘家。-暗想玉容何所似，-"
                                                 "一枝春雪冻梅花。-满身香雾簇朝霞。-双调四十二字-");
const QString kSuShi = QStringLiteral("山下兰芽短浸溪，\n松间沙路净无泥。\n萧萧暮雨子规啼。\n"
                                      "谁道人生无再少？\n门前流水尚能西！\n休将白发唱黄鸡。");
const char* const kLevel = "山兰芽溪松间沙无泥萧规啼谁人生门前流能西休将黄鸡";
const char* const kOblique = "下短浸路净暮雨子道再少水尚白发唱";

}  // namespace

class Form2Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensBesideTheComposingWindow();
    void pagesOneHundredFiftyPatterns();
    void pickFillsTheComposingWindow_data();
    void pickFillsTheComposingWindow();
    void pickedPatternJudgesTheComposedPoem();
    void emptyCellOnlyEmptiesTheReportAndHides();
    void pickHidesAndTheNextOpenShowsTheSamePage();
    void exitClosesAndTheNextOpenLoadsAfresh();
    void longTitlesFitTheirCells();
    void sealStepsThroughTheBooksAndASaveKeepsTheBook();
    void searchesByTypingAndByTheLetterKeyboard();
    void screenshot();

private:
    Form2* open();
    void click(const QString& name) { clickControl(form2(), name); }
    Form2* form2() const { return qobject_cast<Form2*>(f->navigator->window(WindowId::Form2)); }
    QString cell(int i) const { return form2()->findChild<QLabel*>(QStringLiteral("Label5_%1").arg(i))->text(); }

    std::unique_ptr<ComposeFixture> f;
};

void Form2Test::init()
{
    f = std::make_unique<ComposeFixture>();
    f->navigator->setFactory(WindowId::Form2,
                             [this](quillora::shell::Navigator& nav) { return new Form2(*f->store, f->dialogs, nav); });
}

void Form2Test::cleanup()
{
    f.reset();
}

Form2* Form2Test::open()
{
    f->form1->Image9_Click();
    Form2* w = form2();
    if (w)
        (void)QTest::qWaitForWindowExposed(w);
    return w;
}

void Form2Test::opensBesideTheComposingWindow()
{
    f->addPattern(QStringLiteral("浣溪沙"), kHuanXiSha);
    Form2* w = open();
    QVERIFY(w);
    QCOMPARE(w->pos(),
             quillora::shell::pxRect(f->form1->leftTwips() + 400, f->form1->topTwips() + 600, 0, 0).topLeft());
    QVERIFY(f->form1->isVisible());
    QCOMPARE(w->size(), QSize(quillora::shell::px(14385), quillora::shell::px(7785)));
    QCOMPARE(cell(0), QStringLiteral("浣溪沙"));
    // Cell 20 sits in the second column, first row.
    const QWidget* c20 = w->findChild<QWidget*>(QStringLiteral("Label5_20"));
    QCOMPARE(c20->geometry(), quillora::shell::pxRect(480 + 1920, 240 + 360, 1905, 345));
}

void Form2Test::longTitlesFitTheirCells()
{
    f->addPattern(QStringLiteral("七绝平起首句不入韵·格二"));
    f->addPattern(QStringLiteral("浣溪沙"));
    open();
    for (const QString& name : {QStringLiteral("Label5_0"), QStringLiteral("Label5_1")}) {
        const auto* c = form2()->findChild<QLabel*>(name);
        QVERIFY(c);
        // with a little space before the next column
        QVERIFY2(c->fontMetrics().horizontalAdvance(c->text()) <= c->width() - 8, qPrintable(c->text()));
    }
}

void Form2Test::pagesOneHundredFiftyPatterns()
{
    f->addNumbered(150);
    Form2* w = open();
    QCOMPARE(cell(132), QStringLiteral("调132"));

    click(QStringLiteral("Image1_1"));  // 上一页 on the first page
    QCOMPARE(w->browser().pageStart(), 0);
    QCOMPARE(cell(0), QStringLiteral("调0"));

    click(QStringLiteral("Image1_2"));
    QCOMPARE(w->browser().pageStart(), 133);
    QCOMPARE(cell(16), QStringLiteral("调149"));
    QCOMPARE(cell(17), QString());
    click(QStringLiteral("Image1_2"));
    QCOMPARE(w->browser().pageStart(), 266);
    QCOMPARE(cell(0), QString());
    click(QStringLiteral("Image1_2"));
    QCOMPARE(w->browser().pageStart(), 283);
    click(QStringLiteral("Image1_2"));
    QCOMPARE(w->browser().pageStart(), 283);
    click(QStringLiteral("Image1_1"));
    click(QStringLiteral("Image1_1"));
    QCOMPARE(w->browser().pageStart(), 17);
    QCOMPARE(cell(0), QStringLiteral("调17"));
}

void Form2Test::pickFillsTheComposingWindow_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("Text5");
    QTest::addColumn<QString>("Text3");
    QTest::addRow("final dash") << QStringLiteral("○○●●-●●○△-") << QStringLiteral("江南好，-风景旧曾谙。-")
                                << QStringLiteral("○○●●\r\n●●○△\r\n\r\n")
                                << QStringLiteral("江南好，\r\n风景旧曾谙。\r\n");
    QTest::addRow("no final dash") << QStringLiteral("○○●●-●●○△") << QStringLiteral("不分行的正文")
                                   << QStringLiteral("○○●●\r\n\r\n") << QString();
    QTest::addRow("nothing stored") << QString() << QString() << QStringLiteral("\r\n") << QString();
}

void Form2Test::pickFillsTheComposingWindow()
{
    QFETCH(QString, pattern);
    QFETCH(QString, example);
    f->addPattern(QStringLiteral("忆江南"), pattern, example);
    for (const char* name : {"Text3", "Text5", "Text6", "Text8", "Text13", "Text12", "Label2", "Label3", "Label4"})
        f->setBox(QString::fromLatin1(name), QStringLiteral("旧"));
    f->setBox(QStringLiteral("Text2"), QStringLiteral("正在写的词"));
    f->setBox(QStringLiteral("Text4"), QStringLiteral("题目"));

    Form2* w = open();
    click(QStringLiteral("Label5_0"));
    QVERIFY(!w->isVisible());
    QCOMPARE(f->box(QStringLiteral("Label1_1")), QStringLiteral("忆江南"));
    QCOMPARE(f->box(QStringLiteral("Label11")), QStringLiteral("忆江南"));
    QTEST(f->box(QStringLiteral("Text5")), "Text5");
    QTEST(f->box(QStringLiteral("Text3")), "Text3");
    for (const char* name : {"Text6", "Text8", "Text13", "Text12", "Label2", "Label3", "Label4"})
        QCOMPARE(f->box(QString::fromLatin1(name)), QString());
    // The writer's own title and poem stay.
    QCOMPARE(f->box(QStringLiteral("Text2")), QStringLiteral("正在写的词"));
    QCOMPARE(f->box(QStringLiteral("Text4")), QStringLiteral("题目"));
}

void Form2Test::pickedPatternJudgesTheComposedPoem()
{
    {
        quillora::store::CharacterStore::Transaction t(*f->store);
        const auto add = [this](const QString& chars, const char* tone) {
            for (const QChar c : chars) {
                const QString group =
                    QStringLiteral("溪泥啼西鸡").contains(c) ? QStringLiteral("8") : QStringLiteral("1");
                QVERIFY(f->store->exec(QStringLiteral("insert into 平水韵 (汉字, 韵调, 平仄) values (?, ?, ?)"),
                                       {QString(c), group, QString::fromLatin1(tone)}));
            }
        };
        add(QString::fromUtf8(kLevel), "0");
        add(QString::fromUtf8(kOblique), "1");
        QVERIFY(t.commit());
    }
    f->addPattern(QStringLiteral("忆江南"), QStringLiteral("●○○-"));
    f->addPattern(QStringLiteral("浣溪沙"), kHuanXiSha, kHuanXiShaExample);

    open();
    click(QStringLiteral("Label5_1"));
    QCOMPARE(f->box(QStringLiteral("Text3")).count(QStringLiteral("\r\n")), 7);
    f->form1->Image15_Click();  // 平水韵
    f->setBox(QStringLiteral("Text4"), QStringLiteral("浣溪沙.山下兰芽短浸溪"));
    f->setBox(QStringLiteral("Text2"), kSuShi);
    f->form1->Image11_Click();

    const QString allRight = QString(7, u'★') + QStringLiteral("\r\n");
    // Six lines of marks, then the empty tone lines after the poem.
    QCOMPARE(f->box(QStringLiteral("Text8")), allRight.repeated(6) + QStringLiteral("\r\n").repeated(3));
    QCOMPARE(f->box(QStringLiteral("Label3")), QStringLiteral("★：正确  ¤：错误  ※：平仄两读具体分析"));
    // No fault but the doubled 萧 and 无: counts of lines and characters agree with the pattern.
    const QStringList summary = f->box(QStringLiteral("Label4")).split(u'\n');
    QCOMPARE(summary.value(0), QStringLiteral("有重复文字：(萧无)请酌定。"));
    // The rules' verdict follows.
    QCOMPARE(summary.value(1), QStringLiteral("合律（浣溪沙）"));
}

void Form2Test::emptyCellOnlyEmptiesTheReportAndHides()
{
    f->addPattern(QStringLiteral("浣溪沙"), kHuanXiSha);
    f->setBox(QStringLiteral("Text5"), QStringLiteral("○○"));
    f->setBox(QStringLiteral("Label4"), QStringLiteral(" *存在字数错误!"));
    f->setBox(QStringLiteral("Label1_1"), QStringLiteral("旧调"));
    Form2* w = open();
    click(QStringLiteral("Label5_1"));
    QVERIFY(!w->isVisible());
    QCOMPARE(f->box(QStringLiteral("Label4")), QString());
    QCOMPARE(f->box(QStringLiteral("Text5")), QStringLiteral("○○"));
    QCOMPARE(f->box(QStringLiteral("Label1_1")), QStringLiteral("旧调"));
}

void Form2Test::pickHidesAndTheNextOpenShowsTheSamePage()
{
    f->addNumbered(140);
    Form2* w = open();
    click(QStringLiteral("Image1_2"));
    click(QStringLiteral("Label5_2"));
    QCOMPARE(f->box(QStringLiteral("Label1_1")), QStringLiteral("调135"));
    QVERIFY(!w->isVisible());

    f->form1->moveTwips(3000, 1500);
    QCOMPARE(open(), w);  // the same window, not loaded again
    QVERIFY(w->isVisible());
    QCOMPARE(w->browser().pageStart(), 133);
    QCOMPARE(w->pos(), quillora::shell::pxRect(3000 + 400, 1500 + 600, 0, 0).topLeft());
}

void Form2Test::exitClosesAndTheNextOpenLoadsAfresh()
{
    f->addNumbered(140);
    open();
    click(QStringLiteral("Image1_2"));
    click(QStringLiteral("Image1_3"));  // 退出
    QTRY_VERIFY(!form2());

    f->addPattern(QStringLiteral("新调"));
    Form2* w = open();
    QCOMPARE(w->browser().pageStart(), 0);
    QCOMPARE(w->browser().count(), 141);
    QCOMPARE(w->windowTitle(), QStringLiteral("词谱 — Quillora"));

    // Esc: first the letter keyboard, then the window, as 退出.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    click(QStringLiteral("Image1_4"));
    QVERIFY(w->findChild<QWidget*>(QStringLiteral("Frame3"))->isVisible());
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("Frame3"))->isVisible());
    QCOMPARE(form2(), w);
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!form2());
}

void Form2Test::sealStepsThroughTheBooksAndASaveKeepsTheBook()
{
    f->addNumbered(150);
    for (const char* tune : {"菩萨蛮", "忆秦娥"})
        QVERIFY(quillora::testsupport::insertPattern(*f->store, QStringLiteral("白香词谱"), QString::fromUtf8(tune),
                                                     QStringLiteral("●●-○△-"), QStringLiteral("平林漠漠烟如织，-")));
    Form2* w = open();
    const auto* seal = w->findChild<quillora::shell::PictureButton*>(QStringLiteral("Image2"));
    QVERIFY(seal);
    const auto page = [w] { return w->findChild<QLabel*>(QStringLiteral("Label2"))->text(); };
    QCOMPARE(seal->caption(), QStringLiteral("常用词谱"));
    QCOMPARE(page(), QStringLiteral("第 1 / 2 页  共 150 条"));
    click(QStringLiteral("Image1_2"));
    QCOMPARE(page(), QStringLiteral("第 2 / 2 页  共 150 条"));

    click(QStringLiteral("Image2"));
    QCOMPARE(seal->caption(), QStringLiteral("白香词谱"));
    QCOMPARE(page(), QStringLiteral("第 1 / 1 页  共 2 条"));
    QCOMPARE(cell(1), QStringLiteral("忆秦娥"));
    click(QStringLiteral("Image2"));
    QCOMPARE(seal->caption(), QStringLiteral("钦定词谱"));
    QCOMPARE(cell(0), QString());  // an empty book
    click(QStringLiteral("Image2"));
    click(QStringLiteral("Image2"));
    QCOMPARE(seal->caption(), QStringLiteral("白香词谱"));

    click(QStringLiteral("Label5_0"));
    QCOMPARE(f->box(QStringLiteral("Label1_1")), QStringLiteral("菩萨蛮"));
    QCOMPARE(f->box(QStringLiteral("Text5")), QStringLiteral("●●\r\n○△\r\n\r\n"));
    QCOMPARE(f->form1->patternBook(), QStringLiteral("白香词谱"));

    f->setBox(QStringLiteral("Text4"), QStringLiteral("平林"));
    f->dialogs.setNextAnswer(QMessageBox::Yes);
    f->form1->Image12_Click();
    QVERIFY(f->store->Open(QStringLiteral("select *from 作品 where 篇名 =?"), QStringLiteral("平林")));
    QCOMPARE(f->store->text(QStringLiteral("词谱名")), QStringLiteral("白香词谱"));
    QCOMPARE(f->store->text(QStringLiteral("词牌名")), QStringLiteral("菩萨蛮"));
    f->store->Close();

    // 清空 forgets the pattern and its book.
    f->form1->Image13_Click();
    QCOMPARE(f->form1->patternBook(), QStringLiteral("常用词谱"));
}

void Form2Test::searchesByTypingAndByTheLetterKeyboard()
{
    f->addPattern(QStringLiteral("浣溪沙"), kHuanXiSha);
    f->addPattern(QStringLiteral("菩萨蛮"), QStringLiteral("●-"), QStringLiteral("又名：子夜歌、重叠金-"));
    f->addPattern(QStringLiteral("念奴娇"), QStringLiteral("○-"));
    Form2* w = open();
    auto* search = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QVERIFY(search);
    QTest::keyClicks(search, QStringLiteral("psm"));
    QCOMPARE(cell(0), QStringLiteral("菩萨蛮"));
    QCOMPARE(cell(1), QString());
    search->setText(QStringLiteral("子夜"));
    QCOMPARE(cell(0), QStringLiteral("菩萨蛮"));
    search->clear();
    QCOMPARE(cell(2), QStringLiteral("念奴娇"));

    const QWidget* keyboard = w->findChild<QWidget*>(QStringLiteral("Frame3"));
    QVERIFY(!keyboard->isVisible());
    click(QStringLiteral("Image1_4"));  // 查找
    QVERIFY(keyboard->isVisible());
    for (const char letter : {'n', 'j'})
        click(QStringLiteral("Label14_%1").arg(letter - 'a' + 1));
    QCOMPARE(search->text(), QStringLiteral("nj"));
    QCOMPARE(cell(0), QStringLiteral("念奴娇"));
    click(QStringLiteral("Label5_0"));
    QCOMPARE(f->box(QStringLiteral("Label1_1")), QStringLiteral("念奴娇"));
    QCOMPARE(f->box(QStringLiteral("Text5")), QStringLiteral("○\r\n\r\n"));
}

void Form2Test::screenshot()
{
    const char* tunes[] = {"浣溪沙", "菩萨蛮", "忆江南", "如梦令", "长相思", "相见欢", "卜算子", "采桑子",   "清平乐",
                           "西江月", "蝶恋花", "鹧鸪天", "临江仙", "渔家傲", "苏幕遮", "满江红", "水调歌头", "念奴娇",
                           "沁园春", "雨霖铃", "声声慢", "江城子", "定风波", "青玉案", "破阵子", "虞美人",   "一剪梅",
                           "浪淘沙", "踏莎行", "生查子", "点绛唇", "醉花阴", "武陵春", "摸鱼儿", "永遇乐",   "桂枝香"};
    for (const char* tune : tunes)
        f->addPattern(QString::fromUtf8(tune), kHuanXiSha);
    Form2* w = open();
    w->findChild<QWidget*>(QStringLiteral("Shape2"))
        ->setGeometry(w->findChild<QWidget*>(QStringLiteral("Image1_2"))->geometry());
    const QString out = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR");
    if (out.isEmpty())
        QSKIP("set QUILLORA_SCREENSHOT_DIR to keep a picture of the window");
    QVERIFY(w->grab().save(out + QStringLiteral("/Form2.png")));
}

QTEST_MAIN(Form2Test)
#include "Form2Test.moc"
