#include "library/Form5.h"
#include "shell/Controls.h"
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"

#include "LibraryFixture.h"
#include "ScriptedDialogs.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

using quillora::library::Form5;
using quillora::shell::LetterKeyboard;
using quillora::shell::LibrarySearchModes;
using quillora::shell::PictureButton;
using quillora::shell::ShellLabel;
using quillora::testsupport::ScriptedDialogs;

namespace {

const QString kMark = QStringLiteral("●");
const QString kAskAdd = QStringLiteral("真的要加入该项数据吗？！");
const QString kAskChange = QStringLiteral("真的要修改该作品数据吗？！");
const QString kAskDelete = QStringLiteral("真的要删除该项数据吗？！");
const QString kStored = QStringLiteral("该作品已经加入诗词库，存储完毕!");

}  // namespace

class Form5Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheFirstPagesInReadingMode();
    void authorClickListsHisWorksOnly();
    void workClickShowsThePoemAndMovesTheMark();
    void pagingWithFortyAuthors();
    void keyboardSearchesAuthorsAndWorks();
    void typingWithBothModesOffChangesNothing();
    void doubleClickOnThePoemCopiesItIntoTheTitle();
    void returnHidesAndKeepsEverything();
    void addKeepsOneAuthorRowPerName();
    void answeringNoToAddStillReloads();
    void changeWritesInitialsWithoutTheBlank();
    void deletingTheOnlyPoemOfAnAuthor();
    void changeAndDeleteWithoutAChosenWorkDoNothing();
    void resetWritesEightTitleInitialsAndABlank();
    void aChangeTheStoreRejectsIsReported();
    void screenshot();

private:
    Form5* openForm();
    void click(int index);
    void clickLabel(const QString& name);
    void key(QChar letter);
    void answer(std::initializer_list<QMessageBox::StandardButton> answers);
    void setBoxes(const QString& title, const QString& author, const QString& poem);
    QStringList captions(const QString& list) const;
    QString caption(const QString& name) const { return form->findChild<QLabel*>(name)->text(); }
    QLineEdit* box(const QString& name) const { return form->findChild<QLineEdit*>(name); }
    QPlainTextEdit* poemBox() const { return form->findChild<QPlainTextEdit*>(QStringLiteral("Text4")); }
    LetterKeyboard* keyboard() const { return form->findChild<LetterKeyboard*>(QStringLiteral("Frame3")); }

    ScriptedDialogs dialogs;  // before the windows that keep a reference to it
    std::unique_ptr<LibraryFixture> db;
    LibrarySearchModes modes;
    std::unique_ptr<Form5> form;
};

void Form5Test::init()
{
    db = std::make_unique<LibraryFixture>();
    QVERIFY2(db->create(), qPrintable(db->store->lastError()));
    modes = {};
    dialogs.clearRecord();
}

void Form5Test::cleanup()
{
    QCOMPARE(dialogs.pendingAnswers(), 0);
    QCOMPARE(dialogs.unanswered(), 0);
    form.reset();
    db.reset();
}

Form5* Form5Test::openForm()
{
    form = std::make_unique<Form5>(*db->store, dialogs, modes);
    form->show();
    return form.get();
}

void Form5Test::click(int index)
{
    auto* button = form->findChild<PictureButton*>(QStringLiteral("Image1_%1").arg(index));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

void Form5Test::clickLabel(const QString& name)
{
    auto* label = form->findChild<QLabel*>(name);
    QVERIFY2(label, qPrintable(name));
    QTest::mouseClick(label, Qt::LeftButton);
}

void Form5Test::key(QChar letter)
{
    const int index = letter == u'清' ? 0 : letter == u'退' ? 27 : letter.unicode() - 'a' + 1;
    QTest::mouseClick(keyboard()->key(index), Qt::LeftButton);
}

void Form5Test::answer(std::initializer_list<QMessageBox::StandardButton> answers)
{
    for (auto a : answers)
        dialogs.setNextAnswer(a);
}

void Form5Test::setBoxes(const QString& title, const QString& author, const QString& poem)
{
    box(QStringLiteral("Text6"))->setText(title);
    box(QStringLiteral("Text7"))->setText(author);
    poemBox()->setPlainText(poem);
}

// The 19 captions of Label4 (works) or Label5 (authors), trailing empty rows left off.
QStringList Form5Test::captions(const QString& list) const
{
    QStringList rows;
    for (int i = 0; i < 19; ++i)
        rows << caption(list + QStringLiteral("_%1").arg(i));
    while (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();
    return rows;
}

void Form5Test::opensOnTheFirstPagesInReadingMode()
{
    QVERIFY(db->addNumberedAuthors(40));
    modes.authorSearchMode = true;
    openForm();

    QCOMPARE(captions(QStringLiteral("Label5")).size(), 19);
    QCOMPARE(caption(QStringLiteral("Label5_0")), QStringLiteral("作者00"));
    QCOMPARE(caption(QStringLiteral("Label5_18")), QStringLiteral("作者18"));
    QCOMPARE(caption(QStringLiteral("Label4_0")), QStringLiteral("诗00"));
    QCOMPARE(caption(QStringLiteral("Label4_18")), QStringLiteral("诗18"));
    QVERIFY(!modes.authorSearchMode);

    for (int i = 0; i <= 4; ++i)
        QVERIFY(!form->findChild<PictureButton*>(QStringLiteral("Image1_%1").arg(i))->isVisible());
    for (int i = 5; i <= 7; ++i)
        QVERIFY(form->findChild<PictureButton*>(QStringLiteral("Image1_%1").arg(i))->isVisible());
    QVERIFY(!keyboard()->isVisible());

    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    for (int i = 0; i <= 4; ++i)
        QVERIFY(form->findChild<PictureButton*>(QStringLiteral("Image1_%1").arg(i))->isVisible());
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option2")), Qt::LeftButton);
    QVERIFY(!form->findChild<PictureButton*>(QStringLiteral("Image1_2"))->isVisible());
}

void Form5Test::authorClickListsHisWorksOnly()
{
    QVERIFY(db->addPoem(QStringLiteral("静夜思"), QStringLiteral("李白")));
    QVERIFY(db->addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    QVERIFY(db->addPoem(QStringLiteral("将进酒"), QStringLiteral("李白")));
    QVERIFY(db->addAuthor(QStringLiteral("孟浩然")));
    QVERIFY(db->addAuthor(QStringLiteral("李白")));
    openForm();
    clickLabel(QStringLiteral("Label4_1"));  // a work first: its boxes are emptied below
    QCOMPARE(box(QStringLiteral("Text6"))->text(), QStringLiteral("春晓"));

    clickLabel(QStringLiteral("Label5_1"));
    QCOMPARE(captions(QStringLiteral("Label4")), (QStringList {QStringLiteral("静夜思"), QStringLiteral("将进酒")}));
    QCOMPARE(captions(QStringLiteral("Label5")),
             (QStringList {QStringLiteral("孟浩然"), kMark + QStringLiteral("李白")}));
    QCOMPARE(box(QStringLiteral("Text7"))->text(), QStringLiteral("李白"));
    QCOMPARE(box(QStringLiteral("Text6"))->text(), QString());
    QCOMPARE(poemBox()->toPlainText(), QString());

    clickLabel(QStringLiteral("Label5_0"));
    QCOMPARE(captions(QStringLiteral("Label5")),
             (QStringList {kMark + QStringLiteral("孟浩然"), QStringLiteral("李白")}));
    QCOMPARE(captions(QStringLiteral("Label4")), QStringList {QStringLiteral("春晓")});
}

void Form5Test::workClickShowsThePoemAndMovesTheMark()
{
    QVERIFY(
        db->addPoem(QStringLiteral("静夜思"), QStringLiteral("李白"), QStringLiteral("床前明月光，\r\n疑是地上霜。")));
    QVERIFY(db->addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然"), QStringLiteral("春眠不觉晓")));
    QVERIFY(db->addPoem(QStringLiteral("一字"), QStringLiteral("佚名"), QStringLiteral("一")));
    openForm();

    clickLabel(QStringLiteral("Label4_0"));
    QCOMPARE(caption(QStringLiteral("Label4_0")), kMark + QStringLiteral("静夜思"));
    QCOMPARE(box(QStringLiteral("Text6"))->text(), QStringLiteral("静夜思"));
    QCOMPARE(box(QStringLiteral("Text7"))->text(), QStringLiteral("李白"));
    QCOMPARE(poemBox()->toPlainText(), QStringLiteral("床前明月光，\n疑是地上霜。"));

    clickLabel(QStringLiteral("Label4_2"));
    QCOMPARE(captions(QStringLiteral("Label4")),
             (QStringList {QStringLiteral("静夜思"), QStringLiteral("春晓"), kMark + QStringLiteral("一字")}));
    QVERIFY(poemBox()->isHidden());
    QCOMPARE(box(QStringLiteral("Text7"))->text(), QStringLiteral("佚名"));

    clickLabel(QStringLiteral("Label4_1"));
    QVERIFY(poemBox()->isVisible());
    QCOMPARE(poemBox()->toPlainText(), QStringLiteral("春眠不觉晓"));
    QCOMPARE(caption(QStringLiteral("Label4_2")), QStringLiteral("一字"));

    // The row under the pointer is red until the pointer leaves the window.
    auto* row = form->findChild<QLabel*>(QStringLiteral("Label4_1"));
    QTest::mouseMove(row);
    QTRY_VERIFY(row->styleSheet().contains(QStringLiteral("#c00000")));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(form.get(), &leave);
    QVERIFY(!row->styleSheet().contains(QStringLiteral("#c00000")));
}

void Form5Test::pagingWithFortyAuthors()
{
    QVERIFY(db->addNumberedAuthors(40));
    openForm();
    auto* back = form->findChild<PictureButton*>(QStringLiteral("Image3_0"));
    auto* forward = form->findChild<PictureButton*>(QStringLiteral("Image3_1"));

    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(caption(QStringLiteral("Label5_0")), QStringLiteral("作者00"));

    // The works list pages with Image2 in the same way.
    QTest::mouseClick(form->findChild<PictureButton*>(QStringLiteral("Image2_1")), Qt::LeftButton);
    QCOMPARE(caption(QStringLiteral("Label4_0")), QStringLiteral("诗19"));
    QTest::mouseClick(form->findChild<PictureButton*>(QStringLiteral("Image2_0")), Qt::LeftButton);
    QCOMPARE(caption(QStringLiteral("Label4_0")), QStringLiteral("诗00"));

    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(caption(QStringLiteral("Label5_0")), QStringLiteral("作者19"));
    clickLabel(QStringLiteral("Label5_3"));  // 作者22, on the second page
    QCOMPARE(caption(QStringLiteral("Label5_3")), kMark + QStringLiteral("作者22"));
    QCOMPARE(caption(QStringLiteral("Label5_18")), QStringLiteral("作者37"));

    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(captions(QStringLiteral("Label5")), (QStringList {QStringLiteral("作者38"), QStringLiteral("作者39")}));
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(captions(QStringLiteral("Label5")), QStringList());
    QCOMPARE(form->library().authorOffset(), 57);
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(form->library().authorOffset(), 57);

    QTest::mouseClick(back, Qt::LeftButton);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(caption(QStringLiteral("Label5_3")), kMark + QStringLiteral("作者22"));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(captions(QStringLiteral("Label5")).filter(kMark), QStringList());
}

void Form5Test::keyboardSearchesAuthorsAndWorks()
{
    QVERIFY(db->addPoem(QStringLiteral("静夜思"), QStringLiteral("李白")));
    QVERIFY(db->addPoem(QStringLiteral("离别"), QStringLiteral("杜甫")));  // LB
    QVERIFY(db->addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    for (const auto* name : {"杜甫", "李白", "孟浩然", "刘备"})
        QVERIFY(db->addAuthor(QString::fromUtf8(name)));
    openForm();

    click(Form5::FindAuthor);
    QVERIFY(keyboard()->isVisible());
    QVERIFY(modes.authorSearchMode && !modes.workSearchMode);
    key(u'l');
    key(u'b');
    QCOMPARE(box(QStringLiteral("Text1"))->text(), QStringLiteral("lb"));
    QCOMPARE(captions(QStringLiteral("Label5")), (QStringList {QStringLiteral("李白"), QStringLiteral("刘备")}));
    QCOMPARE(captions(QStringLiteral("Label4")).size(), 3);  // work search is off

    click(Form5::FindWork);  // empties the box: every author again
    QCOMPARE(box(QStringLiteral("Text1"))->text(), QString());
    QCOMPARE(captions(QStringLiteral("Label5")).size(), 4);
    key(u'l');
    key(u'b');
    QCOMPARE(captions(QStringLiteral("Label4")), QStringList {QStringLiteral("离别")});
    QCOMPARE(captions(QStringLiteral("Label5")).size(), 2);  // one search fills both lists

    key(u'清');
    QCOMPARE(captions(QStringLiteral("Label4")).size(), 3);
    key(u'退');
    QVERIFY(!keyboard()->isVisible());
    QVERIFY(!modes.authorSearchMode && !modes.workSearchMode);

    // By the keyboard: the letters go into the search box; Esc is the 退出
    // key, then 返回.
    QCOMPARE(form->windowTitle(), QStringLiteral("诗词阅读 — Quillora"));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    click(Form5::FindAuthor);
    QCOMPARE(QApplication::focusWidget(), box(QStringLiteral("Text1")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mh"));
    QCOMPARE(captions(QStringLiteral("Label5")), QStringList {QStringLiteral("孟浩然")});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!keyboard()->isVisible());
    QVERIFY(!modes.authorSearchMode);
    QVERIFY(form->isVisible());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QVERIFY(form->isHidden());
}

void Form5Test::typingWithBothModesOffChangesNothing()
{
    QVERIFY(db->addPoem(QStringLiteral("静夜思"), QStringLiteral("李白")));
    QVERIFY(db->addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    QVERIFY(db->addAuthor(QStringLiteral("李白")));
    QVERIFY(db->addAuthor(QStringLiteral("孟浩然")));
    openForm();
    clickLabel(QStringLiteral("Label4_1"));
    QTest::keyClicks(box(QStringLiteral("Text1")), QStringLiteral("jys"));
    QCOMPARE(captions(QStringLiteral("Label4")),
             (QStringList {QStringLiteral("静夜思"), kMark + QStringLiteral("春晓")}));
    QCOMPARE(captions(QStringLiteral("Label5")).size(), 2);

    // With the works mode on, typing into the box searches too, and blanks are trimmed.
    modes.workSearchMode = true;
    box(QStringLiteral("Text1"))->setText(QStringLiteral(" jys "));
    QCOMPARE(captions(QStringLiteral("Label4")), QStringList {QStringLiteral("静夜思")});
}

void Form5Test::doubleClickOnThePoemCopiesItIntoTheTitle()
{
    QVERIFY(
        db->addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然"), QStringLiteral("春眠不觉晓，\r\n处处闻啼鸟。")));
    openForm();
    clickLabel(QStringLiteral("Label4_0"));
    QTest::mouseDClick(poemBox()->viewport(), Qt::LeftButton);
    QCOMPARE(box(QStringLiteral("Text6"))->text(), poemBox()->toPlainText());
}

void Form5Test::returnHidesAndKeepsEverything()
{
    QVERIFY(db->addNumberedAuthors(25));
    quillora::shell::Navigator navigator;
    quillora::shell::WindowShell home(QStringLiteral("Form1"), 15300, 8835);
    navigator.setHome(&home);
    navigator.setFactory(quillora::shell::WindowId::Form5, [this](quillora::shell::Navigator& nav) {
        form = std::make_unique<Form5>(*db->store, dialogs, modes, &nav);
        return form.get();
    });
    navigator.openFromMenu(quillora::shell::WindowId::Form5);
    QVERIFY(form && form->isVisible());

    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    QTest::mouseClick(form->findChild<PictureButton*>(QStringLiteral("Image3_1")), Qt::LeftButton);
    clickLabel(QStringLiteral("Label5_2"));
    clickLabel(QStringLiteral("Label4_0"));
    click(Form5::Return);
    QVERIFY(!form->isVisible());
    QVERIFY(home.isVisible());

    Form5* shown = form.get();
    QCOMPARE(navigator.openFromMenu(quillora::shell::WindowId::Form5), shown);
    QCOMPARE(caption(QStringLiteral("Label5_2")), kMark + QStringLiteral("作者21"));
    QCOMPARE(caption(QStringLiteral("Label4_0")), kMark + QStringLiteral("诗21"));
    QCOMPARE(box(QStringLiteral("Text6"))->text(), QStringLiteral("诗21"));
    QVERIFY(form->findChild<PictureButton*>(QStringLiteral("Image1_2"))->isVisible());
    form.release();  // the navigator owns the windows it made
}

void Form5Test::addKeepsOneAuthorRowPerName()
{
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);

    setBoxes(QStringLiteral("登鹳雀楼"), QStringLiteral("  王之涣 "), QStringLiteral("白日依山尽"));
    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form5::AddWork);
    QCOMPARE(dialogs.record(), (QStringList {kAskAdd, kStored}));
    QCOMPARE(box(QStringLiteral("Text7"))->text(), QStringLiteral("王之涣"));
    QCOMPARE(db->count(QStringLiteral("select *from 作者")), 1);
    QCOMPARE(
        db->value(QStringLiteral("select *from 作者 where 姓名=?"), QStringLiteral("王之涣"), QStringLiteral("拼音")),
        QStringLiteral("WZH "));
    QCOMPARE(db->value(QStringLiteral("select *from 诗词库 where 标题 =?"), QStringLiteral("登鹳雀楼"),
                       QStringLiteral("拼音")),
             QStringLiteral("DGQL "));
    QCOMPARE(captions(QStringLiteral("Label4")), QStringList {QStringLiteral("登鹳雀楼")});
    QCOMPARE(captions(QStringLiteral("Label5")), QStringList {QStringLiteral("王之涣")});

    box(QStringLiteral("Text6"))->setText(QStringLiteral("凉州词"));
    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form5::AddWork);
    QCOMPARE(db->count(QStringLiteral("select *from 作者")), 1);
    QCOMPARE(captions(QStringLiteral("Label4")), (QStringList {QStringLiteral("登鹳雀楼"), QStringLiteral("凉州词")}));

    // An empty box: no question, nothing stored, the lists reloaded all the same.
    dialogs.clearRecord();
    box(QStringLiteral("Text6"))->clear();
    click(Form5::AddWork);
    QCOMPARE(dialogs.record(), QStringList());
    QCOMPARE(db->count(QStringLiteral("select *from 诗词库")), 2);
}

void Form5Test::answeringNoToAddStillReloads()
{
    QVERIFY(db->addNumberedAuthors(3));
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    click(Form5::FindAuthor);
    key(u'x');  // no author has it
    QCOMPARE(captions(QStringLiteral("Label5")), QStringList());
    clickLabel(QStringLiteral("Label4_1"));
    QCOMPARE(caption(QStringLiteral("Label4_1")), kMark + QStringLiteral("诗01"));

    answer({QMessageBox::No});
    click(Form5::AddWork);
    QCOMPARE(dialogs.record(), QStringList {kAskAdd});
    QCOMPARE(db->count(QStringLiteral("select *from 诗词库")), 3);
    QCOMPARE(captions(QStringLiteral("Label5")).size(), 3);
    QCOMPARE(captions(QStringLiteral("Label4")),
             (QStringList {QStringLiteral("诗00"), QStringLiteral("诗01"), QStringLiteral("诗02")}));
    QVERIFY(!modes.authorSearchMode);
}

void Form5Test::changeWritesInitialsWithoutTheBlank()
{
    QVERIFY(db->addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    QVERIFY(db->addPoem(QStringLiteral("静夜思"), QStringLiteral("李白")));
    QVERIFY(db->addAuthor(QStringLiteral("孟浩然")));
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    clickLabel(QStringLiteral("Label4_0"));
    setBoxes(QStringLiteral("春眠"), QStringLiteral("李白"), QStringLiteral("春眠不觉晓"));

    answer({QMessageBox::No});
    click(Form5::ChangeWork);
    QCOMPARE(db->count(QStringLiteral("select *from 诗词库 where 标题 =?"), QStringLiteral("春眠")), 0);

    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form5::ChangeWork);
    QCOMPARE(dialogs.record(), (QStringList {kAskChange, kAskChange, QStringLiteral("修改完毕!")}));
    const QString byTitle = QStringLiteral("select *from 诗词库 where 标题 =?");
    QCOMPARE(db->value(byTitle, QStringLiteral("春眠"), QStringLiteral("拼音")), QStringLiteral("CM"));
    QCOMPARE(db->value(byTitle, QStringLiteral("春眠"), QStringLiteral("作者拼音")), QStringLiteral("LB"));
    QCOMPARE(db->value(byTitle, QStringLiteral("春眠"), QStringLiteral("正文")), QStringLiteral("春眠不觉晓"));
    QCOMPARE(captions(QStringLiteral("Label4")), (QStringList {QStringLiteral("春眠"), QStringLiteral("静夜思")}));
    QCOMPARE(captions(QStringLiteral("Label5")), QStringList {QStringLiteral("孟浩然")});
    QCOMPARE(db->count(QStringLiteral("select *from 作者")), 1);
}

void Form5Test::deletingTheOnlyPoemOfAnAuthor()
{
    QVERIFY(db->addPoem(QStringLiteral("静夜思"), QStringLiteral("李白")));
    QVERIFY(db->addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    QVERIFY(db->addAuthor(QStringLiteral("李白")));
    QVERIFY(db->addAuthor(QStringLiteral("孟浩然")));
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    clickLabel(QStringLiteral("Label5_1"));
    clickLabel(QStringLiteral("Label4_0"));

    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form5::DeleteWork);
    QCOMPARE(dialogs.record(), (QStringList {kAskDelete, QStringLiteral("删除完毕!")}));
    QCOMPARE(captions(QStringLiteral("Label5")), QStringList());
    QCOMPARE(captions(QStringLiteral("Label4")), QStringList());
    QCOMPARE(box(QStringLiteral("Text6"))->text(), QString());
    QCOMPARE(box(QStringLiteral("Text7"))->text(), QString());
    QCOMPARE(form->library().selectedWorkId(), 0);
    QCOMPARE(db->count(QStringLiteral("select *from 作者 where 姓名=?"), QStringLiteral("孟浩然")), 1);
    QCOMPARE(db->count(QStringLiteral("select *from 诗词库")), 1);

    // The choice is gone: a second press asks nothing.
    click(Form5::DeleteWork);
    QCOMPARE(dialogs.record().size(), 2);
}

void Form5Test::changeAndDeleteWithoutAChosenWorkDoNothing()
{
    QVERIFY(db->addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    setBoxes(QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙丁"));
    click(Form5::ChangeWork);
    click(Form5::DeleteWork);
    QCOMPARE(dialogs.record(), QStringList());
    QCOMPARE(db->value(QStringLiteral("select *from 诗词库 where id =?"), 1, QStringLiteral("标题")),
             QStringLiteral("春晓"));
}

void Form5Test::resetWritesEightTitleInitialsAndABlank()
{
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    const QString title = QStringLiteral("春江花月夜春江花月夜春江");
    setBoxes(title, QStringLiteral("张若虚"), QStringLiteral("春江潮水连海平"));
    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form5::AddWork);
    const QString byTitle = QStringLiteral("select *from 诗词库 where 标题 =?");
    QCOMPARE(db->value(byTitle, title, QStringLiteral("拼音")), QStringLiteral("CJHYYCJHYYCJ "));

    clickLabel(QStringLiteral("Label4_0"));
    QCOMPARE(box(QStringLiteral("Text6"))->text(), title);
    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form5::ChangeWork);
    QCOMPARE(db->value(byTitle, title, QStringLiteral("拼音")), QStringLiteral("CJHYYCJHYYCJ"));

    dialogs.clearRecord();
    answer({QMessageBox::Ok});
    click(Form5::ResetInitials);
    QCOMPARE(dialogs.record(), QStringList {kStored});
    QCOMPARE(db->value(byTitle, title, QStringLiteral("拼音")), QStringLiteral("CJHYYCJH "));
    QCOMPARE(db->value(byTitle, title, QStringLiteral("作者拼音")), QStringLiteral("ZRX "));
    QCOMPARE(
        db->value(QStringLiteral("select *from 作者 where 姓名=?"), QStringLiteral("张若虚"), QStringLiteral("拼音")),
        QStringLiteral("ZRX "));
}

void Form5Test::aChangeTheStoreRejectsIsReported()
{
    QVERIFY(db->addPoem(QStringLiteral("春晓"), QStringLiteral("孟浩然")));
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    clickLabel(QStringLiteral("Label4_0"));
    QVERIFY(db->store->exec(QStringLiteral("delete from 诗词库")));
    answer({QMessageBox::Yes, QMessageBox::Ok});
    click(Form5::ChangeWork);
    QCOMPARE(dialogs.record().size(), 2);
    QVERIFY2(dialogs.record()[1].startsWith(QStringLiteral("修改失败!")), qPrintable(dialogs.record()[1]));
    QCOMPARE(captions(QStringLiteral("Label4")), QStringList());
}

void Form5Test::screenshot()
{
    const QString path = qEnvironmentVariable("QUILLORA_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("QUILLORA_SCREENSHOT not set");
    QFile poems(QStringLiteral(QUILLORA_DATA_DIR "/诗词库.tsv"));
    QVERIFY(poems.open(QIODevice::ReadOnly));
    poems.readLine();
    {
        quillora::store::CharacterStore::Transaction t(*db->store);
        QSet<QString> authors;
        while (!poems.atEnd()) {
            const QStringList f = QString::fromUtf8(poems.readLine()).chopped(1).split(u'\t');
            if (f.size() < 4)
                continue;
            QVERIFY(db->addPoem(f[0], f[1], QString(f[2]).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"))));
            if (!authors.contains(f[1])) {
                authors.insert(f[1]);
                QVERIFY(db->addAuthor(f[1]));
            }
        }
        QVERIFY(t.commit());
    }
    openForm();
    QTest::mouseClick(form->findChild<QRadioButton*>(QStringLiteral("Option1")), Qt::LeftButton);
    clickLabel(QStringLiteral("Label5_1"));
    clickLabel(QStringLiteral("Label4_0"));
    click(Form5::FindWork);
    key(u'c');
    QTest::mouseMove(form->findChild<QLabel*>(QStringLiteral("Label4_2")));
    QTest::qWait(100);
    QVERIFY(form->grab().save(path));
}

QTEST_MAIN(Form5Test)
#include "Form5Test.moc"
