// The works window beside the real composing window, driven through its
// named controls on a database in a temporary folder.
#include "works/Form3.h"
#include "compose/Form1.h"
#include "shell/Controls.h"
#include "shell/Navigator.h"
#include "store/CharacterStore.h"

#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using quillora::compose::Form1;
using quillora::shell::Navigator;
using quillora::shell::PictureButton;
using quillora::shell::ShellLabel;
using quillora::shell::WindowId;
using quillora::store::CharacterStore;
using quillora::testsupport::ScriptedDialogs;
using quillora::works::CollectionFolders;
using quillora::works::Form3;

class Form3Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesThroughEightyOneWorks();
    void anEmptyListOffersNothing();
    void reopensAWorkWithItsPattern_data();
    void reopensAWorkWithItsPattern();
    void anEmptyCellClearsOnlyTheResults();
    void deletesAfterAskingAndShowsTheFirstPage();
    void backsUpAndRestoresThroughTheDialogs();
    void aListTheStoreRefusesIsShown();
    void keysDeleteOpenAndClose();
    void longTitlesEndInAnEllipsis();
    void screenshot();

private:
    Form3* openWorks();
    void addWork(const QString& title, const QString& body, const QString& tune);
    void addWorks(int n);
    int countWorks();
    QString cell(Form3* w, int k) { return w->findChild<QLabel*>(QStringLiteral("Label4_%1").arg(k))->text(); }
    void click(Form3* w, const QString& button)
    {
        QTest::mouseClick(w->findChild<PictureButton*>(button), Qt::LeftButton);
    }
    QString box(const char* name) { return form1->findChild<QPlainTextEdit*>(name)->toPlainText(); }
    QString line(const char* name) { return form1->findChild<QLineEdit*>(name)->text(); }
    QString label(const char* name) { return form1->findChild<QLabel*>(name)->text(); }

    ScriptedDialogs dialogs;  // before the windows that keep a reference to it
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<CharacterStore> store;
    std::unique_ptr<CollectionFolders> folders;
    Form3::FilePicker filePicker;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<Form1> form1;
};

void Form3Test::init()
{
    dir = std::make_unique<QTemporaryDir>();
    store = quillora::testsupport::storeIn(*dir);
    QVERIFY(store->create());
    navigator = std::make_unique<Navigator>();
    folders = std::make_unique<CollectionFolders>();
    filePicker = nullptr;
    // Each test hands the window folders of its own and answers its file dialogs.
    navigator->setFactory(WindowId::Form3, [this](Navigator& nav) {
        return new Form3(*store, dialogs, *folders, &nav, [this](QWidget* parent, const Form3::FileRequest& request) {
            return filePicker ? filePicker(parent, request) : QString();
        });
    });
    form1 = std::make_unique<Form1>(*store, dialogs, *navigator);
    navigator->setHome(form1.get());
    dialogs.clearRecord();
}

void Form3Test::cleanup()
{
    navigator->closeWindow(WindowId::Form3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(dialogs.pendingAnswers(), 0);
    QCOMPARE(dialogs.unanswered(), 0);
    form1.reset();
    navigator.reset();
    store.reset();
    dir.reset();
}

Form3* Form3Test::openWorks()
{
    form1->Image10_Click();
    return qobject_cast<Form3*>(navigator->window(WindowId::Form3));
}

void Form3Test::addWork(const QString& title, const QString& body, const QString& tune)
{
    QVERIFY(store->exec(QStringLiteral("insert into 作品 (篇名, 正文, 词牌名, 词谱名) values (?, ?, ?, '常用词谱')"),
                        {title, body, tune}));
}

void Form3Test::addWorks(int n)
{
    CharacterStore::Transaction t(*store);
    for (int i = 0; i < n; ++i)
        addWork(QStringLiteral("作品%1").arg(i), QStringLiteral("句|"), QString());
    QVERIFY(t.commit());
}

int Form3Test::countWorks()
{
    store->Open(QStringLiteral("select *from 作品"));
    const int n = store->RecordCount();
    store->Close();
    return n;
}

void Form3Test::pagesThroughEightyOneWorks()
{
    addWorks(81);
    Form3* w = openWorks();
    QVERIFY(w);
    QCOMPARE(cell(w, 0), QStringLiteral("作品0"));
    QCOMPARE(cell(w, 20), QStringLiteral("作品20"));  // the list runs down the first column first
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("Label4_20"))->x() >
            w->findChild<QLabel*>(QStringLiteral("Label4_19"))->x());
    click(w, QStringLiteral("Image4_1"));
    QCOMPARE(cell(w, 0), QStringLiteral("作品80"));
    QCOMPARE(cell(w, 1), QString());
    click(w, QStringLiteral("Image4_1"));
    QCOMPARE(cell(w, 0), QString());
    click(w, QStringLiteral("Image4_1"));  // no further than the empty page
    click(w, QStringLiteral("Image4_0"));
    QCOMPARE(cell(w, 0), QStringLiteral("作品80"));
    click(w, QStringLiteral("Image4_0"));
    QCOMPARE(cell(w, 79), QStringLiteral("作品79"));

    // A press frames the cell and names it in the status line.
    auto* cell5 = w->findChild<QLabel*>(QStringLiteral("Label4_5"));
    QTest::mousePress(cell5, Qt::LeftButton);
    QTest::mouseRelease(cell5, Qt::LeftButton);
    auto* frame = w->findChild<QWidget*>(QStringLiteral("Shape3"));
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->pos(), cell5->pos());
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("作品5"));
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QString::number(w->list().entries()[5].id));

    click(w, QStringLiteral("Image4_2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!navigator->window(WindowId::Form3));
}

void Form3Test::anEmptyListOffersNothing()
{
    Form3* w = openWorks();
    click(w, QStringLiteral("Image4_1"));
    QCOMPARE(w->list().pageOffset(), 0);
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Label4_0")), Qt::LeftButton);
    click(w, QStringLiteral("Image6"));
    click(w, QStringLiteral("Image2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(navigator->window(WindowId::Form3), w);  // 编辑 did not close it
    QVERIFY(dialogs.record().isEmpty());              // 删除 asked nothing
    for (int k = 0; k < 80; ++k)
        QCOMPARE(cell(w, k), QString());
}

void Form3Test::reopensAWorkWithItsPattern_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("tune");
    QTest::addColumn<bool>("byEditButton");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("example");
    QTest::addRow("two lines closed by bars")
        << QStringLiteral("春眠不觉晓|处处闻啼鸟|") << QStringLiteral("浣溪沙") << false
        << QStringLiteral("春眠不觉晓\n处处闻啼鸟\n") << QStringLiteral("○●\n●○\n\n") << QStringLiteral("例一\n例二\n");
    QTest::addRow("a|b by 编辑") << QStringLiteral("a|b") << QStringLiteral("浣溪沙") << true
                                 << QStringLiteral("a\nb\n") << QStringLiteral("○●\n●○\n\n")
                                 << QStringLiteral("例一\n例二\n");
    QTest::addRow("a tune no longer in the book") << QStringLiteral("a|b") << QStringLiteral("已删之调") << false
                                                  << QStringLiteral("a\nb\n") << QString() << QString();
}

void Form3Test::reopensAWorkWithItsPattern()
{
    QFETCH(QString, stored);
    QFETCH(QString, tune);
    QFETCH(bool, byEditButton);
    QVERIFY(store->exec(
        QStringLiteral("insert into 常用词谱 (篇名, 格律, 正文) values ('浣溪沙', '○●-●○-', '例一-例二-')")));
    addWork(QStringLiteral("别的"), QString(), QString());
    addWork(QStringLiteral("春晓"), stored, tune);
    form1->findChild<QPlainTextEdit*>("Text6")->setPlainText(QStringLiteral("旧结果"));
    form1->findChild<QLabel*>("Label2")->setText(QStringLiteral("旧图例"));

    Form3* w = openWorks();
    auto* cell1 = w->findChild<QLabel*>(QStringLiteral("Label4_1"));
    if (byEditButton) {
        QTest::mouseClick(cell1, Qt::LeftButton);
        click(w, QStringLiteral("Image6"));
    } else {
        QTest::mouseDClick(cell1, Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!navigator->window(WindowId::Form3));

    QCOMPARE(line("Text4"), QStringLiteral("春晓"));
    QTEST(box("Text2"), "body");
    QCOMPARE(label("Label1_1"), tune == QStringLiteral("浣溪沙") ? tune : QString());
    QCOMPARE(label("Label11"), label("Label1_1"));
    QTEST(box("Text5"), "pattern");
    QTEST(box("Text3"), "example");
    QCOMPARE(box("Text6"), QString());
    QCOMPARE(label("Label2"), QString());
}

void Form3Test::anEmptyCellClearsOnlyTheResults()
{
    addWork(QStringLiteral("春晓"), QStringLiteral("a|"), QString());
    form1->findChild<QLineEdit*>("Text4")->setText(QStringLiteral("未存"));
    form1->findChild<QPlainTextEdit*>("Text2")->setPlainText(QStringLiteral("正在写"));
    form1->findChild<QLabel*>("Label1_1")->setText(QStringLiteral("浣溪沙"));
    form1->findChild<QPlainTextEdit*>("Text5")->setPlainText(QStringLiteral("○●"));
    form1->findChild<QPlainTextEdit*>("Text8")->setPlainText(QStringLiteral("★"));

    Form3* w = openWorks();
    QTest::mouseDClick(w->findChild<QLabel*>(QStringLiteral("Label4_40")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!navigator->window(WindowId::Form3));
    QCOMPARE(line("Text4"), QStringLiteral("未存"));
    QCOMPARE(box("Text2"), QStringLiteral("正在写"));
    QCOMPARE(label("Label1_1"), QStringLiteral("浣溪沙"));
    QCOMPARE(box("Text5"), QString());
    QCOMPARE(box("Text8"), QString());
}

void Form3Test::deletesAfterAskingAndShowsTheFirstPage()
{
    addWorks(100);
    Form3* w = openWorks();
    click(w, QStringLiteral("Image2"));  // nothing selected: no question
    QVERIFY(dialogs.record().isEmpty());

    click(w, QStringLiteral("Image4_1"));
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Label4_5")), Qt::LeftButton);  // 作品85
    dialogs.setNextAnswer(QMessageBox::No);
    click(w, QStringLiteral("Image2"));
    QCOMPARE(countWorks(), 100);
    QCOMPARE(cell(w, 5), QStringLiteral("作品85"));

    dialogs.setNextAnswer(QMessageBox::Yes);
    click(w, QStringLiteral("Image2"));
    QCOMPARE(dialogs.record(), QStringList(2, QStringLiteral("真的要删除该项数据吗？！")));
    QCOMPARE(countWorks(), 99);
    QCOMPARE(cell(w, 0), QStringLiteral("作品0"));
    QCOMPARE(w->list().pageOffset(), 0);

    // The deleted work is named nowhere, and a second 删除 has nothing to ask about.
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QString());
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("Shape3"))->isVisible());
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QString());
    click(w, QStringLiteral("Image2"));
    QCOMPARE(dialogs.record().size(), 2);

    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Label4_7")), Qt::LeftButton);
    QCOMPARE(w->list().entries()[w->list().selectedIndex()].title, QStringLiteral("作品7"));
}

void Form3Test::backsUpAndRestoresThroughTheDialogs()
{
    addWork(QStringLiteral("春晓"), QStringLiteral("春眠不觉晓|"), QString());
    addWork(QStringLiteral("it's 100%"), QStringLiteral("a|b"), QString());
    addWork(QStringLiteral("静夜思"), QString(), QString());
    QDir(dir->path()).mkdir(QStringLiteral("诗"));
    const QString folder = dir->filePath(QStringLiteral("诗")) + u'/';

    QList<Form3::FileRequest> requests;
    QStringList answers = {folder + QStringLiteral("collection"), QString(), folder + QStringLiteral("collection.sj"),
                           folder + QStringLiteral("collection.sj")};
    filePicker = [&](QWidget*, const Form3::FileRequest& r) {
        requests << r;
        return answers.takeFirst();
    };

    Form3* w = openWorks();
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(w, QStringLiteral("Image3"));  // typed without extension
    QCOMPARE(QFileInfo(folder + QStringLiteral("collection.sj")).size(), 2730);
    click(w, QStringLiteral("Image3"));  // cancelled: no message
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(w, QStringLiteral("Image3"));
    QCOMPARE(dialogs.record(), QStringList(2, QStringLiteral("作品导出完毕！")));

    // Restoring into the same list adds only the work no longer there.
    QVERIFY(store->exec(QStringLiteral("delete from 作品 where 篇名='it''s 100%'")));
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(w, QStringLiteral("Image5"));
    QCOMPARE(dialogs.record().last(), QStringLiteral("作品导入完毕！\n已还原1首作品，跳过2首已有的作品。"));
    QCOMPARE(countWorks(), 3);
    QCOMPARE(cell(w, 2), QStringLiteral("it's 100%"));

    QCOMPARE(requests.size(), 4);
    QVERIFY(requests[0].save);
    QCOMPARE(requests[0].title, QStringLiteral("保存文件"));
    QCOMPARE(requests[0].startFolder, QCoreApplication::applicationDirPath() + u'/');
    QCOMPARE(requests[1].startFolder, folder);                                         // the folder of the last choice
    QCOMPARE(requests[2].startFolder, QCoreApplication::applicationDirPath() + u'/');  // after a cancel
    QVERIFY(!requests[3].save);
    QCOMPARE(requests[3].title, QStringLiteral("打开文件"));

    // Cancelling the open dialog still reports and reloads.
    answers << QString();
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(w, QStringLiteral("Image5"));
    QCOMPARE(dialogs.record().last(), QStringLiteral("作品导入完毕！"));
    QCOMPARE(countWorks(), 3);
}

void Form3Test::aListTheStoreRefusesIsShown()
{
    QVERIFY(store->exec(QStringLiteral("drop table 作品")));
    dialogs.setNextAnswer(QMessageBox::Ok);
    Form3* w = openWorks();
    QVERIFY(w);
    QCOMPARE(dialogs.record(), QStringList {QStringLiteral("读取失败！\nno such table: 作品")});
    QCOMPARE(cell(w, 0), QString());
}

void Form3Test::keysDeleteOpenAndClose()
{
    addWork(QStringLiteral("春晓"), QStringLiteral("春眠不觉晓|"), QString());
    addWork(QStringLiteral("静夜思"), QStringLiteral("床前明月光|"), QString());
    addWork(QStringLiteral("登高"), QStringLiteral("风急天高猿啸哀|"), QString());
    Form3* w = openWorks();
    QCOMPARE(w->windowTitle(), QStringLiteral("作品 — Quillora"));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));

    QTest::keyClick(w, Qt::Key_Delete);  // nothing selected: nothing asked
    QVERIFY(dialogs.record().isEmpty());
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Label4_0")), Qt::LeftButton);
    dialogs.setNextAnswer(QMessageBox::Yes);
    QTest::keyClick(w, Qt::Key_Delete);
    QCOMPARE(dialogs.record(), QStringList {QStringLiteral("真的要删除该项数据吗？！")});
    QCOMPARE(countWorks(), 2);

    // The arrows select without the mouse: Down from nothing picks the first work.
    QTest::keyClick(w, Qt::Key_Down);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("静夜思"));
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Down);  // no work below the last: the selection stays
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("登高"));
    QTest::keyClick(w, Qt::Key_Up);
    QCOMPARE(w->findChild<QWidget*>(QStringLiteral("Shape3"))->pos(),
             w->findChild<QLabel*>(QStringLiteral("Label4_0"))->pos());
    QTest::keyClick(w, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!navigator->window(WindowId::Form3));
    QCOMPARE(line("Text4"), QStringLiteral("静夜思"));

    w = openWorks();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!navigator->window(WindowId::Form3));
}

void Form3Test::longTitlesEndInAnEllipsis()
{
    const QString longTitle = QStringLiteral("水调歌头·丙辰中秋欢饮达旦大醉作此篇兼怀子由");
    addWork(longTitle, QStringLiteral("句|"), QString());
    addWork(QStringLiteral("春晓"), QStringLiteral("句|"), QString());
    Form3* w = openWorks();
    auto* first = w->findChild<ShellLabel*>(QStringLiteral("Label4_0"));
    auto* second = w->findChild<ShellLabel*>(QStringLiteral("Label4_1"));
    QCOMPARE(first->text(), longTitle);  // the whole title is kept
    QVERIFY(first->isElided());
    QVERIFY(!second->isElided());
    QTest::mouseClick(first, Qt::LeftButton);
    // The status line keeps the whole title too, and cuts it the same way.
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), longTitle);
    QVERIFY(w->findChild<ShellLabel*>(QStringLiteral("Label1"))->isElided());

    // Drawn, the cut title ends in the ellipsis inside its cell.
    QImage drawn(first->size(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    first->render(&drawn);
    QImage uncut(first->size(), QImage::Format_ARGB32);
    uncut.fill(Qt::white);
    first->setElideMode(Qt::ElideNone);
    first->render(&uncut);
    QVERIFY(drawn != uncut);
}

// Saves the window as a picture when QUILLORA_SCREENSHOT names a file.
void Form3Test::screenshot()
{
    const QString path = qEnvironmentVariable("QUILLORA_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("QUILLORA_SCREENSHOT not set");
    const char* const titles[] = {"春晓",
                                  "静夜思",
                                  "登鹳雀楼",
                                  "浣溪沙.春日",
                                  "如梦令.昨夜",
                                  "相见欢",
                                  "江雪",
                                  "鹿柴",
                                  "山居秋暝",
                                  "黄鹤楼",
                                  "登高",
                                  "春望",
                                  "渔歌子",
                                  "忆江南.江南好",
                                  "清平乐.村居",
                                  "西江月.夜行黄沙道中",
                                  "水调歌头.明月几时有",
                                  "临江仙",
                                  "枫桥夜泊",
                                  "题西林壁",
                                  "饮湖上初晴后雨",
                                  "泊船瓜洲",
                                  "江南春",
                                  "清明",
                                  "山行"};
    for (const char* title : titles)
        addWork(QString::fromUtf8(title), QStringLiteral("句|"), QString());
    Form3* w = openWorks();
    w->show();
    auto* cell = w->findChild<QLabel*>(QStringLiteral("Label4_9"));
    QTest::mouseClick(cell, Qt::LeftButton);
    QTest::mouseMove(w->findChild<PictureButton*>(QStringLiteral("Image4_1")));
    QTest::qWait(100);
    QVERIFY(w->grab().save(path));
}

QTEST_MAIN(Form3Test)
#include "Form3Test.moc"
