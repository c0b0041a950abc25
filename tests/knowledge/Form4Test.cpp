#include "knowledge/Form4.h"
#include "shell/Controls.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"

#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using quillora::knowledge::Form4;
using quillora::shell::PictureButton;
using quillora::store::Access;
using quillora::store::CharacterStore;
using quillora::testsupport::ScriptedDialogs;

namespace {

const QString kBlankTitle = QStringLiteral("输入标题....");
const QString kBlankText = QStringLiteral("输入内容....");
const QString kAskInsert = QStringLiteral("真的要插入一个空白页吗？！");
const QString kAskDelete = QStringLiteral("真的要删除该项数据吗？！");
const QString kAskSave = QStringLiteral("真的要修改该项数据吗？！");

}  // namespace

class Form4Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnPageOneInBrowseMode();
    void aBookTheStoreRefusesIsShown();
    void editModeShowsTheFourEditButtons();
    void pagingStopsAtBothEnds();
    void opensAPageByTitle();
    void insertShowsTheBlankPage_data();
    void insertShowsTheBlankPage();
    void insertKeepsEveryRowsId();
    void deleteShowsThePageThatTookItsNumber_data();
    void deleteShowsThePageThatTookItsNumber();
    void answeringNoChangesNothing_data();
    void answeringNoChangesNothing();
    void emptyBook();
    void typedTextIsLostWhenPagingWithoutSave();
    void saveStoresTextAsTyped();
    void failedInsertIsReportedAndChangesNothing();
    void returnHidesAndKeepsThePage();
    void returnGoesHomeThroughTheNavigator();
    void hoverFrameAndGrowTimer();
    void screenshot();

private:
    // Pages 一 to 五 with ids 1, 2, 4, 5, 6: positions and ids differ.
    void addFivePages();
    Form4* openForm();
    void click(int index);
    // A pointer move without a button held (the offscreen platform has no real pointer).
    static void moveOver(QWidget* widget, QPoint at = {2, 2});
    void answer(std::initializer_list<QMessageBox::StandardButton> answers);
    QString page() const { return label(QStringLiteral("Label5")); }
    QString id() const { return label(QStringLiteral("Label2")); }
    QString title() const { return form->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(); }
    QString text() const { return form->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(); }
    QString label(const QString& name) const { return form->findChild<QLabel*>(name)->text(); }
    int rowCount();

    ScriptedDialogs dialogs;  // before the windows that keep a reference to it
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<CharacterStore> store;
    std::unique_ptr<Form4> form;
};

void Form4Test::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    store = quillora::testsupport::storeIn(*dir);
    QVERIFY2(store->create(), qPrintable(store->lastError()));
    dialogs.clearRecord();
}

void Form4Test::cleanup()
{
    QCOMPARE(dialogs.pendingAnswers(), 0);
    QCOMPARE(dialogs.unanswered(), 0);
    form.reset();
    store.reset();
    dir.reset();
}

void Form4Test::addFivePages()
{
    QVERIFY(store->Open(QStringLiteral("select *from 常识"), Access::Write));
    for (const char* t : {"一", "二", "gone", "三", "四", "五"}) {
        store->AddNew();
        store->setField(QStringLiteral("标题"), QString::fromUtf8(t));
        store->setField(QStringLiteral("内容"), QString::fromUtf8(t) + QStringLiteral("的内容"));
        QVERIFY(store->Update());
    }
    store->Close();
    QVERIFY(store->exec(QStringLiteral("delete from 常识 where id = 3")));
}

Form4* Form4Test::openForm()
{
    form = std::make_unique<Form4>(*store, dialogs);
    form->show();
    return form.get();
}

void Form4Test::aBookTheStoreRefusesIsShown()
{
    QVERIFY(store->exec(QStringLiteral("drop table 常识")));
    dialogs.setNextAnswer(QMessageBox::Ok);
    openForm();
    QCOMPARE(dialogs.record(), QStringList {QStringLiteral("读取失败！\nno such table: 常识")});
}

void Form4Test::click(int index)
{
    auto* button = form->findChild<PictureButton*>(QStringLiteral("Image8_%1").arg(index));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

void Form4Test::moveOver(QWidget* widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

void Form4Test::answer(std::initializer_list<QMessageBox::StandardButton> answers)
{
    for (auto a : answers)
        dialogs.setNextAnswer(a);
}

int Form4Test::rowCount()
{
    store->Open(QStringLiteral("select *from 常识"));
    const int n = store->RecordCount();
    store->Close();
    return n;
}

void Form4Test::opensOnPageOneInBrowseMode()
{
    addFivePages();
    openForm();
    QCOMPARE(page(), QStringLiteral("第 1 页"));
    QCOMPARE(title(), QStringLiteral("一"));
    QCOMPARE(text(), QStringLiteral("一的内容"));
    QCOMPARE(id(), QStringLiteral("1"));
    QVERIFY(!form->findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("诗词常识 — Quillora"));
    QVERIFY(form->findChild<QRadioButton*>(QStringLiteral("Option2"))->isChecked());
    for (int i = 0; i < 7; ++i) {
        const auto* button = form->findChild<PictureButton*>(QStringLiteral("Image8_%1").arg(i));
        QCOMPARE(button->isVisible(), i >= Form4::PreviousPage);
        QCOMPARE(button->geometry(), quillora::shell::pxRect(4920 + 1320 * i, 7800, 1275, 435));
    }
}

void Form4Test::editModeShowsTheFourEditButtons()
{
    openForm();
    auto* edit = form->findChild<QRadioButton*>(QStringLiteral("Option1"));
    auto* browse = form->findChild<QRadioButton*>(QStringLiteral("Option2"));
    auto editButtonsVisible = [this](bool visible) {
        for (int i = Form4::InsertBefore; i <= Form4::SavePage; ++i) {
            if (form->findChild<PictureButton*>(QStringLiteral("Image8_%1").arg(i))->isVisible() != visible)
                return false;
        }
        return true;
    };
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(edit->isChecked());
    QVERIFY(editButtonsVisible(true));
    QTest::mouseClick(browse, Qt::LeftButton);
    QVERIFY(editButtonsVisible(false));
}

void Form4Test::pagingStopsAtBothEnds()
{
    addFivePages();
    openForm();
    click(Form4::PreviousPage);
    QCOMPARE(page(), QStringLiteral("第 1 页"));
    QStringList titles {title()};
    for (int i = 0; i < 5; ++i) {
        click(Form4::NextPage);
        titles << title();
    }
    QCOMPARE(page(), QStringLiteral("第 5 页"));
    QCOMPARE(titles, QStringList({"一", "二", "三", "四", "五", "五"}));
    click(Form4::PreviousPage);
    QCOMPARE(page(), QStringLiteral("第 4 页"));
    QCOMPARE(id(), QStringLiteral("5"));
    QCOMPARE(dialogs.record(), QStringList());
}

void Form4Test::opensAPageByTitle()
{
    addFivePages();
    openForm();
    QVERIFY(form->showPageTitled(QStringLiteral("四")));
    QCOMPARE(page(), QStringLiteral("第 4 页"));
    QCOMPARE(text(), QStringLiteral("四的内容"));
    click(Form4::PreviousPage);
    QCOMPARE(title(), QStringLiteral("三"));
    // No such page: the page shown stays.
    QVERIFY(!form->showPageTitled(QStringLiteral("判断标记")));
    QCOMPARE(title(), QStringLiteral("三"));
}

void Form4Test::insertShowsTheBlankPage_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("nextTitle");  // the page after the blank one ("" past the end)

    QTest::addRow("after page 3 of 5") << 3 << int(Form4::InsertAfter) << "第 4 页"
                                       << "四";
    QTest::addRow("before page 3 of 5") << 3 << int(Form4::InsertBefore) << "第 3 页"
                                        << "三";
    QTest::addRow("after the last page") << 5 << int(Form4::InsertAfter) << "第 6 页"
                                         << "";
    QTest::addRow("before the last page") << 5 << int(Form4::InsertBefore) << "第 5 页"
                                          << "五";
}

void Form4Test::insertShowsTheBlankPage()
{
    QFETCH(int, from);
    QFETCH(int, button);
    QFETCH(QString, shown);
    QFETCH(QString, nextTitle);

    addFivePages();
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    for (int i = 1; i < from; ++i)
        click(Form4::NextPage);

    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(button);
    QCOMPARE(dialogs.record(), QStringList({kAskInsert, QStringLiteral("ok!插入成功！")}));
    QCOMPARE(page(), shown);
    QCOMPARE(title(), kBlankTitle);
    QCOMPARE(text(), kBlankText);
    QCOMPARE(rowCount(), 6);

    click(Form4::NextPage);
    if (nextTitle.isEmpty()) {
        QCOMPARE(page(), shown);  // the blank page is the last one
    } else {
        QCOMPARE(title(), nextTitle);
    }
}

// The row that held old page 4 now holds the blank page; every id stays in place.
void Form4Test::insertKeepsEveryRowsId()
{
    addFivePages();
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    click(Form4::NextPage);
    click(Form4::NextPage);
    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form4::InsertAfter);
    QCOMPARE(id(), QStringLiteral("5"));

    click(Form4::PreviousPage);
    click(Form4::PreviousPage);
    click(Form4::PreviousPage);
    QStringList pages;
    for (int i = 0; i < 6; ++i) {
        pages << id() + ':' + title();
        click(Form4::NextPage);
    }
    QCOMPARE(pages, QStringList({"1:一", "2:二", "4:三", "5:" + kBlankTitle, "6:四", "7:五"}));
}

void Form4Test::deleteShowsThePageThatTookItsNumber_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("shownTitle");

    QTest::addRow("last page") << 5 << "第 4 页"
                               << "四";
    QTest::addRow("middle page") << 2 << "第 2 页"
                                 << "三";
}

void Form4Test::deleteShowsThePageThatTookItsNumber()
{
    QFETCH(int, from);
    QFETCH(QString, shown);
    QFETCH(QString, shownTitle);

    addFivePages();
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    for (int i = 1; i < from; ++i)
        click(Form4::NextPage);
    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form4::DeletePage);
    QCOMPARE(dialogs.record(), QStringList({kAskDelete, QStringLiteral("ok!删除成功！")}));
    QCOMPARE(page(), shown);
    QCOMPARE(title(), shownTitle);
    QCOMPARE(rowCount(), 4);
}

void Form4Test::answeringNoChangesNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("question");
    QTest::addRow("insert before") << int(Form4::InsertBefore) << kAskInsert;
    QTest::addRow("insert after") << int(Form4::InsertAfter) << kAskInsert;
    QTest::addRow("delete") << int(Form4::DeletePage) << kAskDelete;
    QTest::addRow("save") << int(Form4::SavePage) << kAskSave;
}

void Form4Test::answeringNoChangesNothing()
{
    QFETCH(int, button);
    QFETCH(QString, question);

    addFivePages();
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    click(Form4::NextPage);
    form->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("改过的题"));
    answer({QMessageBox::No});
    click(button);
    QCOMPARE(dialogs.record(), QStringList {question});
    QCOMPARE(page(), QStringLiteral("第 2 页"));
    QCOMPARE(title(), QStringLiteral("改过的题"));
    QCOMPARE(rowCount(), 5);
    store->Open(QStringLiteral("select *from 常识 where id=?"), 2);
    QCOMPARE(store->text(QStringLiteral("标题")), QStringLiteral("二"));
    store->Close();
}

void Form4Test::emptyBook()
{
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    QCOMPARE(page(), QStringLiteral("第 1 页"));
    QVERIFY(title().isEmpty() && text().isEmpty() && id().isEmpty());

    click(Form4::NextPage);
    QCOMPARE(page(), QStringLiteral("第 0 页"));
    click(Form4::PreviousPage);
    QCOMPARE(page(), QStringLiteral("第 1 页"));

    click(Form4::DeletePage);  // no page, no question
    QCOMPARE(dialogs.record(), QStringList());
    answer({QMessageBox::Yes});
    click(Form4::SavePage);  // asks, then has nothing to save
    QCOMPARE(dialogs.record(), QStringList {kAskSave});
    QCOMPARE(rowCount(), 0);

    dialogs.clearRecord();
    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form4::InsertAfter);
    QCOMPARE(dialogs.record(), QStringList({kAskInsert, QStringLiteral("ok!插入成功！")}));
    QCOMPARE(page(), QStringLiteral("第 2 页"));
    QVERIFY(title().isEmpty() && text().isEmpty());
    click(Form4::PreviousPage);
    QCOMPARE(page(), QStringLiteral("第 1 页"));
    QCOMPARE(title(), kBlankTitle);
}

void Form4Test::typedTextIsLostWhenPagingWithoutSave()
{
    addFivePages();
    openForm();
    // 阅览 takes no typing at all: nothing could be saved there.
    QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("Text2")), QStringLiteral("abc"));
    QTest::keyClicks(form->findChild<QPlainTextEdit*>(QStringLiteral("Text1")), QStringLiteral("xyz"));
    QCOMPARE(title(), QStringLiteral("一"));
    QCOMPARE(text(), QStringLiteral("一的内容"));

    // 编辑 does; paging away without 保存 drops what was typed.
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("Text2")), QStringLiteral("abc"));
    QTest::keyClicks(form->findChild<QPlainTextEdit*>(QStringLiteral("Text1")), QStringLiteral("xyz"));
    QCOMPARE(title(), QStringLiteral("一abc"));
    click(Form4::NextPage);
    click(Form4::PreviousPage);
    QCOMPARE(title(), QStringLiteral("一"));
    QCOMPARE(text(), QStringLiteral("一的内容"));
}

void Form4Test::saveStoresTextAsTyped()
{
    addFivePages();
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    click(Form4::NextPage);
    click(Form4::NextPage);
    form->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("  平仄 "));
    form->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->setPlainText(QStringLiteral(" 一行\n二行  "));
    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form4::SavePage);
    QCOMPARE(dialogs.record(), QStringList({kAskSave, QStringLiteral("ok!修改成功！")}));
    QCOMPARE(page(), QStringLiteral("第 3 页"));

    store->Open(QStringLiteral("select *from 常识 where id=?"), 4);
    QCOMPARE(store->text(QStringLiteral("标题")), QStringLiteral("  平仄 "));
    QCOMPARE(store->text(QStringLiteral("内容")), QStringLiteral(" 一行\r\n二行  "));
    store->Close();
    click(Form4::NextPage);
    click(Form4::PreviousPage);
    QCOMPARE(title(), QStringLiteral("  平仄 "));
    QCOMPARE(text(), QStringLiteral(" 一行\n二行  "));
}

// A failure reports itself instead of success and leaves the book as it was.
void Form4Test::failedInsertIsReportedAndChangesNothing()
{
    addFivePages();
    QVERIFY(store->exec(QStringLiteral("CREATE TRIGGER jam BEFORE UPDATE ON 常识 WHEN OLD.id = 5 "
                                       "BEGIN SELECT RAISE(ABORT, 'disk jammed'); END")));
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    click(Form4::NextPage);
    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form4::InsertBefore);
    const QStringList record = dialogs.record();
    QCOMPARE(record.size(), 2);
    QCOMPARE(record[0], kAskInsert);
    QVERIFY2(record[1].startsWith(QStringLiteral("插入失败！")) && record[1].contains("disk jammed"),
             qPrintable(record[1]));
    QCOMPARE(page(), QStringLiteral("第 2 页"));
    QCOMPARE(title(), QStringLiteral("二"));
    QCOMPARE(rowCount(), 5);
}

void Form4Test::returnHidesAndKeepsThePage()
{
    addFivePages();
    openForm();
    click(Form4::NextPage);
    click(Form4::NextPage);
    form->togglePause();
    form->togglePause();  // the grow timer runs
    QCOMPARE(form->growTimer()->interval(), 60);
    click(Form4::Return);
    QVERIFY(form->isHidden());
    QCOMPARE(form->growTimer()->interval(), 0);
    form->show();
    QCOMPARE(page(), QStringLiteral("第 3 页"));
    QCOMPARE(title(), QStringLiteral("三"));
}

void Form4Test::returnGoesHomeThroughTheNavigator()
{
    addFivePages();
    quillora::shell::Navigator navigator;
    quillora::shell::WindowShell home(QStringLiteral("Form1"), 15300, 8835);
    navigator.setHome(&home);
    navigator.setFactory(quillora::shell::WindowId::Form4,
                         [this](quillora::shell::Navigator& n) { return new Form4(*store, dialogs, &n); });
    home.show();
    auto* opened = qobject_cast<Form4*>(navigator.openFromMenu(quillora::shell::WindowId::Form4));
    QVERIFY(opened);
    QVERIFY(opened->isVisible() && home.isHidden());
    QTest::mouseClick(opened->findChild<PictureButton*>(QStringLiteral("Image8_6")), Qt::LeftButton);
    QVERIFY(opened->isHidden() && home.isVisible());
    // Shown again, the same window comes back: it loads once per run.
    QCOMPARE(navigator.openFromMenu(quillora::shell::WindowId::Form4), opened);

    // Esc is 返回, wherever the focus is.
    opened->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(opened));
    opened->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->setFocus();
    QTest::keyClick(opened->findChild<QPlainTextEdit*>(QStringLiteral("Text1")), Qt::Key_Escape);
    QVERIFY(opened->isHidden() && home.isVisible());
}

void Form4Test::hoverFrameAndGrowTimer()
{
    using quillora::shell::px;
    openForm();
    auto* frame = form->findChild<QWidget*>(QStringLiteral("Shape2"));
    QVERIFY(frame);
    QCOMPARE(frame->y(), px(9800));
    auto* previous = form->findChild<PictureButton*>(QStringLiteral("Image8_4"));
    auto* next = form->findChild<PictureButton*>(QStringLiteral("Image8_5"));
    moveOver(previous);
    QCOMPARE(frame->geometry(), previous->geometry());
    moveOver(next);  // straight from one button to the next
    QCOMPARE(frame->geometry(), next->geometry());
    moveOver(form.get(), QPoint(px(600), px(1000)));
    QCOMPARE(frame->y(), px(9800));
    QCOMPARE(frame->x(), next->x());

    // The first double-click pauses a still timer; the second widens the window once.
    QTest::mouseDClick(form.get(), Qt::LeftButton, {}, QPoint(px(600), px(1000)));
    QCOMPARE(form->pauseFlag(), 0);
    QCOMPARE(form->widthTwips(), 15090);
    QTest::mouseDClick(form.get(), Qt::LeftButton, {}, QPoint(px(600), px(1000)));
    QTRY_COMPARE(form->widthTwips(), 15140);
    QTest::qWait(200);
    QCOMPARE(form->widthTwips(), 15140);
}

// Saves the window as a picture when QUILLORA_SCREENSHOT names a file; with
// QUILLORA_SCREENSHOT_DB it shows that database (a copy), else one sample page.
void Form4Test::screenshot()
{
    const QString path = qEnvironmentVariable("QUILLORA_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("QUILLORA_SCREENSHOT not set");
    const QString database = qEnvironmentVariable("QUILLORA_SCREENSHOT_DB");
    if (!database.isEmpty()) {
        store.reset();
        QVERIFY(quillora::testsupport::copyDatabaseInto(*dir, database));
        store = quillora::testsupport::storeIn(*dir, quillora::store::databasePassword());
        QVERIFY2(store->connect(), qPrintable(store->lastError()));
    } else {
        QVERIFY(store->Open(QStringLiteral("select *from 常识"), Access::Write));
        store->AddNew();
        store->setField(QStringLiteral("标题"), QStringLiteral("平仄"));
        store->setField(
            QStringLiteral("内容"),
            QStringLiteral("平仄是汉语声调的两大类。古代汉语有平、上、去、入四声，平声为平，上、去、入三声为仄。\r\n"
                           "近体诗讲究平仄相间：一句之中平仄交替，一联之中平仄相对，两联之间平仄相粘。\r\n"
                           "例：白日依山尽（仄仄平平仄），黄河入海流（平平仄仄平）。"));
        QVERIFY(store->Update());
        store->Close();
    }
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    moveOver(form->findChild<PictureButton*>(QStringLiteral("Image8_5")));
    QTest::qWait(100);
    QVERIFY(form->grab().save(path));
}

QTEST_MAIN(Form4Test)
#include "Form4Test.moc"
