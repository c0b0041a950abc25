#include "chars/Form11.h"
#include "shell/Controls.h"
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"

#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using quillora::chars::Form11;
using quillora::chars::kGridCells;
using quillora::shell::LibrarySearchModes;
using quillora::shell::Navigator;
using quillora::shell::PictureButton;
using quillora::shell::px;
using quillora::shell::WindowId;
using quillora::shell::WindowShell;
using quillora::store::CharacterStore;
using quillora::testsupport::ScriptedDialogs;

namespace {

// The first rows of the 中华新韵 fixture; 298 plain rows follow, 300 in all.
struct Row {
    const char* character;
    const char* group;
    const char* tone;
    const char* pinyin;
};
const Row kFirstRows[] = {
    {"东", "11", "0", "dong1"}, {"长", "10", "0", "CHANG2"}, {"行", "11", "0", "xing2"},
    {"行", "10", "0", "hang2"}, {"出", "14", "1", "chu1"},
};
constexpr int kRows = 300;

QString plainCharacter(int i)
{
    return QString(QChar(0x5000 + i));
}

// Types text as key presses (QTest::keyClicks takes Latin-1 only).
void type(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &release);
    }
}

}  // namespace

class Form11Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheWholeNewRhymeBook();
    void pagesBy294();
    void groupChoiceStartsAtPageOne();
    void switchingBooksSwapsPicturesNamesAndList();
    void cellClickShowsRecordAndDictionaryEntry();
    void characterSearchOnEveryChange();
    void keyboardSearchesPinyin();
    void addChangeAndDelete();
    void editsWithoutAnIdDoNothing();
    void failedEditsAreReportedAndKeepTheRow();
    void returnKeepsEverything();
    void growStepWidensOnceAndCarriesTheSearchPanel();
    void searchPanelsTakeTheKeyboardAndLeaveTheRecordRowFree();
    void screenshot();

private:
    Form11* openForm();
    void click(int index);
    void clickCell(int k);
    QStringList cells() const;
    QString text(const QString& name) const { return form->findChild<QLineEdit*>(name)->text(); }
    QLineEdit* box(const QString& name) const { return form->findChild<QLineEdit*>(name); }
    QString dictionaryBox() const { return form->findChild<QPlainTextEdit*>(QStringLiteral("Text8"))->toPlainText(); }
    QString pageLabel() const { return form->findChild<QLabel*>(QStringLiteral("Label1"))->text(); }
    QWidget* child(const QString& name) const { return form->findChild<QWidget*>(name); }
    QComboBox* combo() const { return form->findChild<QComboBox*>(QStringLiteral("Combo1")); }
    void chooseGroup(const QString& name);
    QStringList stored(const QString& statement);

    ScriptedDialogs dialogs;  // before the windows that keep a reference to it
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<CharacterStore> store;
    std::unique_ptr<Form11> form;
};

void Form11Test::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    store = quillora::testsupport::storeIn(*dir);
    QVERIFY2(store->create(), qPrintable(store->lastError()));
    CharacterStore::Transaction fixture(*store);
    const QString insert = QStringLiteral("insert into %1 (汉字, 韵调, 平仄, 拼音) values (?, ?, ?, ?)");
    for (int i = 0; i < kRows; ++i) {
        const Row plain {nullptr, "1", "0", "x"};
        const Row& r = i < int(std::size(kFirstRows)) ? kFirstRows[i] : plain;
        QVERIFY(store->exec(insert.arg(QStringLiteral("中华新韵")),
                            {r.character ? QString::fromUtf8(r.character) : plainCharacter(i),
                             QString::fromUtf8(r.group), QString::fromUtf8(r.tone), QString::fromUtf8(r.pinyin)}));
    }
    for (const Row& r : {Row {"东", "1", "0", "dong1"}, Row {"佳", "10", "0", "jia1"}, Row {"合", "106", "1", "he2"}})
        QVERIFY(store->exec(insert.arg(QStringLiteral("平水韵")),
                            {QString::fromUtf8(r.character), QString::fromUtf8(r.group), QString::fromUtf8(r.tone),
                             QString::fromUtf8(r.pinyin)}));
    for (const Row& r : {Row {"东", "1", "0", "dong1"}, Row {"月", "18", "1", "yue4"}})
        QVERIFY(store->exec(insert.arg(QStringLiteral("词林正韵")),
                            {QString::fromUtf8(r.character), QString::fromUtf8(r.group), QString::fromUtf8(r.tone),
                             QString::fromUtf8(r.pinyin)}));
    QVERIFY(store->exec(insert.arg(QStringLiteral("中华通韵")),
                        {QStringLiteral("儿"), QStringLiteral("16"), QStringLiteral("0"), QStringLiteral("er2")}));
    const QString dictionary = QStringLiteral("insert into 字典 (汉字, 拼音, 内容) values (?, ?, ?)");
    QVERIFY(store->exec(dictionary, {QStringLiteral("东"), QStringLiteral("dōng"),
                                     QStringLiteral("中华新韵：十一庚平\r\n英文：east")}));
    QVERIFY(store->exec(dictionary, {QStringLiteral("行"), QStringLiteral("xíng háng"), QStringLiteral("行走")}));
    QVERIFY(fixture.commit());
    dialogs.clearRecord();
}

void Form11Test::cleanup()
{
    QCOMPARE(dialogs.pendingAnswers(), 0);
    QCOMPARE(dialogs.unanswered(), 0);
    form.reset();
    store.reset();
    dir.reset();
}

Form11* Form11Test::openForm()
{
    form = std::make_unique<Form11>(*store, dialogs);
    form->show();
    return form.get();
}

void Form11Test::click(int index)
{
    auto* button = form->findChild<PictureButton*>(QStringLiteral("Image2_%1").arg(index));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void Form11Test::clickCell(int k)
{
    QTest::mouseClick(child(QStringLiteral("Label3_%1").arg(k)), Qt::LeftButton);
}

// The captions of the grid, up to the last one that is not empty.
QStringList Form11Test::cells() const
{
    QStringList out;
    for (int k = 0; k < kGridCells; ++k)
        out << form->findChild<QLabel*>(QStringLiteral("Label3_%1").arg(k))->text();
    while (!out.isEmpty() && out.back().isEmpty())
        out.pop_back();
    return out;
}

void Form11Test::chooseGroup(const QString& name)
{
    const int index = combo()->findText(name);
    QVERIFY(index >= 0);
    combo()->setCurrentIndex(index);
    emit combo()->activated(index);
}

QStringList Form11Test::stored(const QString& statement)
{
    QStringList out;
    if (!store->Open(statement))
        return out;
    for (int i = 0; i < store->RecordCount(); ++i, store->movenext())
        out << QStringList {store->text("id"), store->text("汉字"), store->text("平仄"), store->text("拼音"),
                            store->text("韵调")}
                   .join(' ');
    store->Close();
    return out;
}

void Form11Test::opensOnTheWholeNewRhymeBook()
{
    openForm();
    const QStringList page = cells();
    QCOMPARE(page.size(), kGridCells);
    QCOMPARE(page.mid(0, 5), (QStringList {"东", "长", "行", "行", "出"}));
    QCOMPARE(page.back(), plainCharacter(293));
    QCOMPARE(pageLabel(), QStringLiteral("第1页"));
    QCOMPARE(combo()->count(), 14);
    QCOMPARE(combo()->itemText(0), QStringLiteral("麻"));
    QCOMPARE(combo()->itemText(13), QStringLiteral("姑"));
    QVERIFY(combo()->currentText().isEmpty());
    QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("Command2"))->text(), QStringLiteral("中华新韵"));
    QVERIFY(!child(QStringLiteral("Frame1"))->isVisible());
    QVERIFY(!child(QStringLiteral("Frame3"))->isVisible());
    QVERIFY(!box(QStringLiteral("Text1"))->isEnabled());
    QVERIFY(!box(QStringLiteral("Text9"))->isVisible());
    QCOMPARE(child(QStringLiteral("Image2_0"))->y(), px(7800));
    QCOMPARE(child(QStringLiteral("Image2_1"))->y(), px(9480));
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label4"))->text(),
             QStringLiteral("(平仄：0表示平韵，1表示仄韵，2表示平仄两读。韵调指十九部韵，用1-19表示)."));
    QCOMPARE(child(QStringLiteral("Label3_22"))->geometry().topLeft(), QPoint(px(840 + 480), px(1440 + 380)));
}

void Form11Test::pagesBy294()
{
    openForm();
    click(Form11::PreviousPage);
    QCOMPARE(pageLabel(), QStringLiteral("第1页"));
    QCOMPARE(cells().size(), kGridCells);

    click(Form11::NextPage);
    QCOMPARE(pageLabel(), QStringLiteral("第2页"));
    QStringList rest;
    for (int i = 294; i < kRows; ++i)
        rest << plainCharacter(i);
    QCOMPARE(cells(), rest);

    click(Form11::NextPage);
    QCOMPARE(pageLabel(), QStringLiteral("第3页"));
    QVERIFY(cells().isEmpty());
    click(Form11::NextPage);
    QCOMPARE(pageLabel(), QStringLiteral("第3页"));

    click(Form11::PreviousPage);
    click(Form11::PreviousPage);
    QCOMPARE(pageLabel(), QStringLiteral("第1页"));
    QCOMPARE(cells().front(), QStringLiteral("东"));
    // The last button pressed stays outlined.
    QCOMPARE(child(QStringLiteral("Shape2"))->geometry(), child(QStringLiteral("Image2_7"))->geometry());
}

void Form11Test::groupChoiceStartsAtPageOne()
{
    openForm();
    click(Form11::NextPage);
    click(Form11::NextPage);
    chooseGroup(QStringLiteral("唐"));  // group 10
    QCOMPARE(cells(), (QStringList {"长", "行"}));
    QCOMPARE(pageLabel(), QStringLiteral("第1页"));

    chooseGroup(QStringLiteral("波"));  // nothing in group 2
    QVERIFY(cells().isEmpty());
    click(Form11::NextPage);
    QCOMPARE(pageLabel(), QStringLiteral("第1页"));
}

void Form11Test::switchingBooksSwapsPicturesNamesAndList()
{
    openForm();
    const auto book = [this] { return form->findChild<QPushButton*>(QStringLiteral("Command2"))->text(); };
    auto* other = form->findChild<PictureButton*>(QStringLiteral("Image2_1"));
    click(Form11::NewRhymes);
    QCOMPARE(book(), QStringLiteral("平水韵"));
    QCOMPARE(other->caption(), QStringLiteral("平水韵"));
    QCOMPARE(combo()->count(), 108);
    QCOMPARE(combo()->itemText(105), QStringLiteral("合"));
    QCOMPARE(cells(), (QStringList {"东", "佳", "合"}));
    QCOMPARE(child(QStringLiteral("Image2_1"))->y(), px(7800));
    QCOMPARE(child(QStringLiteral("Image2_0"))->y(), px(9480));

    chooseGroup(QStringLiteral("佳"));
    QCOMPARE(cells(), (QStringList {"佳"}));

    // The seal of the active book steps on through the four books.
    click(Form11::OtherRhymes);
    QCOMPARE(book(), QStringLiteral("词林正韵"));
    QCOMPARE(other->caption(), QStringLiteral("词林正韵"));
    QCOMPARE(combo()->count(), 19);
    QCOMPARE(combo()->itemText(17), QStringLiteral("第十八部"));
    QCOMPARE(cells(), (QStringList {"东", "月"}));
    chooseGroup(QStringLiteral("第十八部"));
    QCOMPARE(cells(), (QStringList {"月"}));
    QCOMPARE(child(QStringLiteral("Image2_1"))->y(), px(7800));

    click(Form11::OtherRhymes);
    QCOMPARE(book(), QStringLiteral("中华通韵"));
    QCOMPARE(other->caption(), QStringLiteral("中华通韵"));
    QCOMPARE(combo()->count(), 16);
    QCOMPARE(cells(), (QStringList {"儿"}));

    click(Form11::OtherRhymes);
    QCOMPARE(book(), QStringLiteral("中华新韵"));
    QCOMPARE(combo()->count(), 14);
    QCOMPARE(cells().size(), kGridCells);
    QCOMPARE(child(QStringLiteral("Image2_0"))->y(), px(7800));
    QCOMPARE(child(QStringLiteral("Image2_1"))->y(), px(9480));
}

void Form11Test::cellClickShowsRecordAndDictionaryEntry()
{
    openForm();
    click(Form11::FindPinyin);
    clickCell(0);
    QVERIFY(!child(QStringLiteral("Frame3"))->isVisible());
    QCOMPARE((QStringList {text("Text1"), text("Text2"), text("Text3"), text("Text4"), text("Text5")}),
             (QStringList {"1", "东", "0", "dong1", "11"}));
    QCOMPARE(dictionaryBox(), QStringLiteral("东\ndōng\n中华新韵：十一庚平\n英文：east"));
    QCOMPARE(text(QStringLiteral("Text9")), QStringLiteral("1"));

    clickCell(1);  // 长 has no dictionary entry: the box keeps 东
    QCOMPARE(text(QStringLiteral("Text2")), QStringLiteral("长"));
    QCOMPARE(text(QStringLiteral("Text4")), QStringLiteral("CHANG2"));
    QCOMPARE(text(QStringLiteral("Text9")), QStringLiteral("1"));

    clickCell(3);  // the second reading of 行
    QCOMPARE(text(QStringLiteral("Text1")), QStringLiteral("4"));
    QCOMPARE(text(QStringLiteral("Text5")), QStringLiteral("10"));
    QCOMPARE(text(QStringLiteral("Text9")), QStringLiteral("2"));

    click(Form11::NextPage);
    clickCell(100);  // an empty cell: the first entry, an empty row
    QCOMPARE(text(QStringLiteral("Text9")), QStringLiteral("1"));
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"})
        QVERIFY2(text(QString::fromUtf8(name)).isEmpty(), name);
}

void Form11Test::characterSearchOnEveryChange()
{
    openForm();
    clickCell(0);
    click(Form11::FindCharacter);
    QVERIFY(child(QStringLiteral("Frame1"))->isVisible());
    QVERIFY(text(QStringLiteral("Text2")).isEmpty());

    QLineEdit* text6 = box(QStringLiteral("Text6"));
    type(text6, QStringLiteral("行"));
    QCOMPARE(cells(), (QStringList {"行", "行"}));
    QCOMPARE(text(QStringLiteral("Text9")), QStringLiteral("2"));
    QVERIFY(text(QStringLiteral("Text2")).isEmpty());  // the record row is left alone

    QTest::keyClick(text6, Qt::Key_Backspace);
    QCOMPARE(cells().size(), kGridCells);
    QCOMPARE(text(QStringLiteral("Text9")), QStringLiteral("1"));

    type(text6, QStringLiteral("长"));
    QCOMPARE(cells(), (QStringList {"长"}));
    QCOMPARE(text(QStringLiteral("Text9")), QStringLiteral("1"));  // no entry: kept

    // The close mark hides the panel; its text stays for next time.
    QTest::mouseClick(child(QStringLiteral("Image9")), Qt::LeftButton);
    QVERIFY(!child(QStringLiteral("Frame1"))->isVisible());
    click(Form11::FindCharacter);
    QCOMPARE(text6->text(), QStringLiteral("长"));
}

void Form11Test::keyboardSearchesPinyin()
{
    LibrarySearchModes modes {true, true};
    form = std::make_unique<Form11>(*store, dialogs, nullptr, &modes);
    form->show();
    click(Form11::FindCharacter);
    click(Form11::FindPinyin);
    QVERIFY(child(QStringLiteral("Frame3"))->isVisible());
    QVERIFY(!child(QStringLiteral("Frame1"))->isVisible());

    QTest::mouseClick(child(QStringLiteral("Label14_3")), Qt::LeftButton);  // c
    QCOMPARE(cells(), (QStringList {"长", "出"}));
    QTest::mouseClick(child(QStringLiteral("Label14_8")), Qt::LeftButton);  // h
    QCOMPARE(text(QStringLiteral("Text7")), QStringLiteral("ch"));
    QCOMPARE(cells(), (QStringList {"长", "出"}));

    QTest::mouseClick(child(QStringLiteral("Label14_0")), Qt::LeftButton);  // 清除
    QVERIFY(text(QStringLiteral("Text7")).isEmpty());
    QCOMPARE(cells().size(), kGridCells);

    QTest::mouseClick(child(QStringLiteral("Label14_27")), Qt::LeftButton);  // 退出
    QVERIFY(!child(QStringLiteral("Frame3"))->isVisible());
    QVERIFY(!modes.authorSearchMode && !modes.workSearchMode);
}

void Form11Test::addChangeAndDelete()
{
    openForm();
    type(box(QStringLiteral("Text6")), QStringLiteral("行"));

    // 加入: trimmed texts, an empty row after, the whole book from page 1.
    box(QStringLiteral("Text2"))->setText(QStringLiteral(" 阁 "));
    box(QStringLiteral("Text3"))->setText(QStringLiteral("1"));
    box(QStringLiteral("Text4"))->setText(QStringLiteral("ge2 "));
    box(QStringLiteral("Text5"))->setText(QStringLiteral("2"));
    click(Form11::AddRecord);
    QCOMPARE(stored(QStringLiteral("select *from 中华新韵 where id=301")), (QStringList {"301 阁 1 ge2 2"}));
    QCOMPARE(form->tables().list().count(), kRows + 1);
    QCOMPARE(pageLabel(), QStringLiteral("第1页"));
    QVERIFY(text(QStringLiteral("Text2")).isEmpty());
    QVERIFY(dialogs.record().isEmpty());

    // 修改: the record and the dictionary text, then "OK".
    chooseGroup(QStringLiteral("庚"));
    clickCell(0);
    box(QStringLiteral("Text3"))->setText(QStringLiteral("2"));
    auto* text8 = form->findChild<QPlainTextEdit*>(QStringLiteral("Text8"));
    text8->setPlainText(text8->toPlainText() + QStringLiteral("\n例：东风"));
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(Form11::ChangeRecord);
    QCOMPARE(dialogs.record(), QStringList {"OK"});
    QCOMPARE(stored(QStringLiteral("select *from 中华新韵 where id=1")), (QStringList {"1 东 2 dong1 11"}));
    QCOMPARE(cells().size(), kGridCells);  // the whole book again
    store->Open(QStringLiteral("select *from 字典 where id=1"));
    const QString content = store->text(QStringLiteral("内容"));
    store->Close();
    QCOMPARE(content, QStringLiteral("中华新韵：十一庚平\r\n英文：east\r\n例：东风"));
    QCOMPARE(text(QStringLiteral("Text2")), QStringLiteral("东"));  // the row keeps its texts

    dialogs.setNextAnswer(QMessageBox::Ok);
    click(Form11::ChangeRecord);
    store->Open(QStringLiteral("select *from 字典 where id=1"));
    QCOMPARE(store->text(QStringLiteral("内容")), content);
    store->Close();

    // 删除 asks first: No keeps the record and the row on show.
    dialogs.clearRecord();
    dialogs.setNextAnswer(QMessageBox::No);
    click(Form11::DeleteRecord);
    QCOMPARE(dialogs.record(), QStringList {QStringLiteral("真的要删除该项数据吗？！")});
    QCOMPARE(stored(QStringLiteral("select *from 中华新韵 where id=1")).size(), 1);
    QCOMPARE(text(QStringLiteral("Text1")), QStringLiteral("1"));

    // Yes: the row gone, and nothing of it left in the record panel.
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(Form11::DeleteRecord);
    QVERIFY(stored(QStringLiteral("select *from 中华新韵 where id=1")).isEmpty());
    QCOMPARE(cells().front(), QStringLiteral("长"));
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text9"})
        QVERIFY2(text(QString::fromUtf8(name)).isEmpty(), name);
    QVERIFY(dictionaryBox().isEmpty());
}

void Form11Test::editsWithoutAnIdDoNothing()
{
    openForm();
    chooseGroup(QStringLiteral("唐"));
    box(QStringLiteral("Text2"))->setText(QStringLiteral("改"));
    click(Form11::ChangeRecord);
    click(Form11::DeleteRecord);
    QVERIFY(dialogs.record().isEmpty());
    QCOMPARE(cells(), (QStringList {"长", "行"}));
    QCOMPARE(text(QStringLiteral("Text2")), QStringLiteral("改"));
    QCOMPARE(stored(QStringLiteral("select *from 中华新韵")).size(), kRows);
}

void Form11Test::failedEditsAreReportedAndKeepTheRow()
{
    openForm();
    clickCell(0);
    QVERIFY(store->exec(QStringLiteral("delete from 中华新韵 where id = 1")));
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(Form11::ChangeRecord);  // the row went away behind the window's back
    QCOMPARE(dialogs.record().size(), 1);
    QVERIFY(dialogs.record().front().startsWith(QStringLiteral("修改失败！")));

    QVERIFY(store->exec(QStringLiteral("drop table 中华新韵")));
    dialogs.clearRecord();
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(Form11::AddRecord);
    QCOMPARE(dialogs.record().size(), 1);
    QVERIFY(dialogs.record().front().startsWith(QStringLiteral("加入失败！")));
    QCOMPARE(text(QStringLiteral("Text2")), QStringLiteral("东"));  // nothing typed is lost
}

void Form11Test::returnKeepsEverything()
{
    Navigator navigator;
    WindowShell home(QStringLiteral("Form1"), 15300, 8835);
    navigator.setHome(&home);
    navigator.setFactory(WindowId::Form11, [this](Navigator& nav) { return new Form11(*store, dialogs, &nav); });
    home.show();

    auto* shown = qobject_cast<Form11*>(navigator.openFromMenu(WindowId::Form11));
    QVERIFY(shown);
    QVERIFY(!home.isVisible());
    form.reset(shown);  // owned by the navigator from here on
    click(Form11::NewRhymes);
    chooseGroup(QStringLiteral("合"));
    clickCell(0);
    click(Form11::Return);
    form.release();
    QVERIFY(!shown->isVisible());
    QVERIFY(home.isVisible());

    QCOMPARE(navigator.openFromMenu(WindowId::Form11), shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->findChild<QPushButton*>(QStringLiteral("Command2"))->text(), QStringLiteral("平水韵"));
    QCOMPARE(shown->findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("合"));
    QCOMPARE(shown->findChild<QLabel*>(QStringLiteral("Label3_0"))->text(), QStringLiteral("合"));
    QCOMPARE(shown->findChild<QLineEdit*>(QStringLiteral("Text5"))->text(), QStringLiteral("106"));
}

void Form11Test::growStepWidensOnceAndCarriesTheSearchPanel()
{
    openForm();
    QWidget* frame1 = child(QStringLiteral("Frame1"));
    const int frameLeft = frame1->x();
    form->togglePause();  // pauses a timer that is not running
    form->togglePause();
    QCOMPARE(form->growTimer()->interval(), 60);
    form->growStep();
    QCOMPARE(form->widthTwips(), 15065);
    QCOMPARE(frame1->x(), frameLeft + px(50));
    QVERIFY(!form->growTimer()->isEnabled());
}

void Form11Test::searchPanelsTakeTheKeyboardAndLeaveTheRecordRowFree()
{
    LibrarySearchModes modes {true, false};
    form = std::make_unique<Form11>(*store, dialogs, nullptr, &modes);
    form->show();
    QCOMPARE(form->windowTitle(), QStringLiteral("汉字管理 — Quillora"));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    // 查找拼音: the letters typed go straight into the search.
    click(Form11::FindPinyin);
    QCOMPARE(QApplication::focusWidget(), box(QStringLiteral("Text7")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ch"));
    QCOMPARE(cells(), (QStringList {"长", "出"}));
    // Esc closes the keyboard as its 退出 does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!child(QStringLiteral("Frame3"))->isVisible());
    QVERIFY(!modes.authorSearchMode);
    QVERIFY(form->isVisible());

    // 查找汉字: the same for its box, and the panel covers no box of the record row.
    click(Form11::FindCharacter);
    QCOMPARE(QApplication::focusWidget(), box(QStringLiteral("Text6")));
    const QRect panel = child(QStringLiteral("Frame1"))->geometry();
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Combo1", "Label1", "Text8"})
        QVERIFY2(!panel.intersects(child(QString::fromUtf8(name))->geometry()), name);
    for (int k = 0; k < kGridCells; ++k)
        QVERIFY(!panel.intersects(child(QStringLiteral("Label3_%1").arg(k))->geometry()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!child(QStringLiteral("Frame1"))->isVisible());

    // With no panel open, Esc is 返回.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QVERIFY(form->isHidden());
}

void Form11Test::screenshot()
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
    }
    openForm();
    clickCell(2);
    click(Form11::FindPinyin);
    QTest::mouseClick(child(QStringLiteral("Label14_3")), Qt::LeftButton);
    QTest::mouseClick(child(QStringLiteral("Label14_8")), Qt::LeftButton);
    QVERIFY(form->grab().save(path));
}

QTEST_MAIN(Form11Test)
#include "Form11Test.moc"
