// The composing window driven through its named controls, on a small
// database in a temporary folder.
#include "compose/Form1.h"
#include "compose/ComposeLogic.h"
#include "compose/MarkHighlighter.h"
#include "compose/RulesPanel.h"
#include "shell/Controls.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "store/CharacterStore.h"
#include "works/WorksList.h"

#include "MemoryKeyStore.h"
#include "QuietOffscreen.h"
#include "ScriptedDialogs.h"
#include "StandInWindows.h"
#include "TestDatabase.h"

#include <QClipboard>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using quillora::compose::Form1;
using quillora::shell::Navigator;
using quillora::shell::PictureButton;
using quillora::shell::px;
using quillora::shell::WindowId;
using quillora::store::Access;
using quillora::store::CharacterStore;
using quillora::testsupport::ScriptedDialogs;

namespace {

struct Reading {
    const char* character;
    const char* group;
    const char* tone;
};

// Enough of 中华新韵 for the two lines of 春晓 below.
const Reading kReadings[] = {{"春", "12", "0"}, {"眠", "10", "0"}, {"不", "8", "1"},
                             {"觉", "5", "1"},  {"晓", "7", "1"},  {"处", "8", "1"},
                             {"闻", "12", "0"}, {"啼", "11", "0"}, {"鸟", "7", "1"}};

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsEmptyWithBookAndPanelsHidden();
    void judgesAPoemEndToEnd();
    void clearEmptiesEveryBoxButKeepsPanelsAndBook();
    void bookSealStepsThroughFourBooksAndLeavesResults();
    void bookChoiceIsRememberedBetweenRuns();
    void titleFromPatternName();
    void readOnlyColumnsRefuseTyping_data();
    void readOnlyColumnsRefuseTyping();
    void writerBoxesKeepEditorHabits();

    void saveNewWork();
    void saveAsksBeforeOverwriting();
    void saveDeclinedOrUntitledStoresNothing();
    void saveLooksUpTitleAsTypedAndPurgesOneUntitledWork();
    void saveTheStoreRejectsIsReported();

    void menuSwitchesWindows();
    void menuSetsTheWritersOwnKey();
    void patternBookAndWorksOpenBesideOnce();
    void exitClosesEveryWindow();

    void dragsWindowOnlyByItsBackground();
    void dragsMessagePanelInsideTheWindow();
    void hoverFrameFollowsButtonsAndParks();

    void printsHeadingRulesAndBody();

    void savingAReopenedWorkKeepsItsText();
    void exitAsksOnlyWhenSomethingIsUnsaved();
    void hintsAreNeitherJudgedNorSaved();
    void switchingTheBookJudgesAgain();
    void printWithNoPrinterOffersPreviewAndPdf();
    void keyboardReachesEverything();
    void clearIsUndoneByCtrlZ();
    void summaryIsLegibleWholeAndSelectable();
    void legendExplainsEveryMark();
    void judgedPoemIsCopiedAndSavedAsPicture();
    void longLinesWrapAlikeInEveryColumn();

    void findsTheRegulatedFormWithNoTunePicked();
    void marksByTheRulesAreAnOptionKeptBetweenRuns();

private:
    template <typename T> T* control(const QString& name) const
    {
        T* c = form->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    void click(const QString& name);
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& text);
    int works(const QString& title = QString());
    QString storedBody(const QString& title);
    void pickPattern(const QString& tune, const QString& lines);

    ScriptedDialogs dialogs;  // before the windows that keep a reference to it
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<CharacterStore> store;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<Form1> form;
};

void Form1Test::initTestCase()
{
    quillora::testsupport::quietOffscreen();
    QStandardPaths::setTestModeEnabled(true);  // the settings of the tests stay apart
}

void Form1Test::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    store = quillora::testsupport::storeIn(*dir);
    QVERIFY2(store->create(), qPrintable(store->lastError()));
    for (const Reading& r : kReadings) {
        QVERIFY(store->exec(QStringLiteral("insert into 中华新韵 (汉字, 韵调, 平仄) values (?, ?, ?)"),
                            {QString::fromUtf8(r.character), QString::fromUtf8(r.group), QString::fromUtf8(r.tone)}));
    }
    navigator = std::make_unique<Navigator>();
    quillora::testsupport::registerStandIns(*navigator);
    form = std::make_unique<Form1>(*store, dialogs, *navigator);
    form->move(100, 100);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    dialogs.clearRecord();
}

void Form1Test::cleanup()
{
    QCOMPARE(dialogs.pendingAnswers(), 0);
    QCOMPARE(dialogs.unanswered(), 0);
    dialogs.clearRecord();
    form.reset();
    navigator.reset();
    store.reset();
    dir.reset();
}

void Form1Test::click(const QString& name)
{
    QWidget* w = control<QWidget>(name);
    QVERIFY2(w->isVisible(), qPrintable(name + " is not visible"));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

QString Form1Test::text(const QString& name) const
{
    QObject* c = form->findChild<QObject*>(name);
    if (auto* box = qobject_cast<QPlainTextEdit*>(c))
        return box->toPlainText();
    if (auto* line = qobject_cast<QLineEdit*>(c))
        return line->text();
    if (auto* label = qobject_cast<QLabel*>(c))
        return label->text();
    if (auto* button = qobject_cast<QPushButton*>(c))
        return button->text();
    qFatal("no text control %s", qPrintable(name));
}

void Form1Test::setText(const QString& name, const QString& text)
{
    QObject* c = form->findChild<QObject*>(name);
    if (auto* box = qobject_cast<QPlainTextEdit*>(c))
        box->setPlainText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(c))
        line->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(c))
        label->setText(text);
}

// What the pattern book hands over: the tune name and the pattern lines.
void Form1Test::pickPattern(const QString& tune, const QString& lines)
{
    setText(QStringLiteral("Label1_1"), tune);
    setText(QStringLiteral("Label11"), tune);
    setText(QStringLiteral("Text5"), lines);
}

int Form1Test::works(const QString& title)
{
    const bool ok = title.isNull() ? store->Open(QStringLiteral("select *from 作品"))
                                   : store->Open(QStringLiteral("select *from 作品 where 篇名 =?"), title);
    const int n = ok ? store->RecordCount() : -1;
    store->Close();
    return n;
}

QString Form1Test::storedBody(const QString& title)
{
    QString body;
    if (store->Open(QStringLiteral("select *from 作品 where 篇名 =?"), title) && store->RecordCount() > 0)
        body = store->text(QStringLiteral("正文"));
    store->Close();
    return body;
}

void Form1Test::startsEmptyWithBookAndPanelsHidden()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Quillora"));
    QCOMPARE(form->size(), QSize(px(15300), px(8835)));
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    // The title and the poem start empty, with their hints.
    QCOMPARE(text(QStringLiteral("Text4")), QString());
    QCOMPARE(control<QLineEdit>(QStringLiteral("Text4"))->placeholderText(), QStringLiteral("在此处写作品标题"));
    QCOMPARE(form->boxes().Text2, QString());
    QCOMPARE(text(QStringLiteral("Command2")), QStringLiteral("中华新韵"));
    QVERIFY(control<QWidget>(QStringLiteral("Command2"))->isHidden());
    QVERIFY(control<QWidget>(QStringLiteral("Image15"))->isVisible());
    QVERIFY(control<QWidget>(QStringLiteral("Image20"))->isHidden());
    QVERIFY(control<QWidget>(QStringLiteral("Frame3"))->isHidden());
    QVERIFY(control<QWidget>(QStringLiteral("Frame4"))->isHidden());
    for (const char* name : {"Text3", "Text5", "Text6", "Text8", "Text12", "Text13", "Label2", "Label3"})
        QVERIFY2(text(QString::fromLatin1(name)).isEmpty(), name);
    // The key colour is see-through: the corners beyond the rods are outside the window.
    QVERIFY(!form->mask().isEmpty());
    QVERIFY(!form->mask().contains(QPoint(px(2000), 3)));
    QVERIFY(form->mask().contains(QPoint(px(7000), px(4000))));
}

void Form1Test::judgesAPoemEndToEnd()
{
    pickPattern(QStringLiteral("测试调"), QStringLiteral("○○●●△\n●●●○△\n"));
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓，\n处处闻啼鸟。\n"));
    click(QStringLiteral("Image11"));

    QVERIFY(text(QStringLiteral("Text6")).startsWith(QStringLiteral("○○●●●\n●●○○●\n")));
    // 晓 and 鸟 are oblique where the pattern wants a level rhyme; 闻 is level where it wants oblique.
    QVERIFY(text(QStringLiteral("Text8")).startsWith(QStringLiteral("★★★★¤\n★★¤★¤\n")));
    const QStringList rhymes = text(QStringLiteral("Text12")).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(rhymes.size(), 2);
    QVERIFY(rhymes[0].startsWith(u'△'));
    QCOMPARE(text(QStringLiteral("Text13")), QStringLiteral(" 判断韵脚"));
    QCOMPARE(text(QStringLiteral("Label2")), QStringLiteral("○：平韵  ●：仄韵    ※：平仄两读"));
    QCOMPARE(text(QStringLiteral("Label3")), QStringLiteral("★：正确  ¤：错误  ※：平仄两读具体分析"));
    const QStringList summary = text(QStringLiteral("Label4")).split(u'\n');
    QCOMPARE(summary.value(0), QStringLiteral(" *存在平仄错误！有重复文字：(处)请酌定。"));
    // The rules' verdict follows in plain words: for a ci, its tune's pattern position by position.
    QCOMPARE(summary.value(1), QStringLiteral("不合律（测试调）"));
    QVERIFY(summary.value(2).startsWith(QStringLiteral("第1句第5字 平仄：")));
    QVERIFY(control<QWidget>(QStringLiteral("Frame4"))->isVisible());

    // The panel closes by its ✕, not by a click on the message; the next judgement opens it again.
    click(QStringLiteral("Label4"));
    QVERIFY(control<QWidget>(QStringLiteral("Frame4"))->isVisible());
    click(QStringLiteral("Image18"));
    QVERIFY(control<QWidget>(QStringLiteral("Frame4"))->isHidden());
    click(QStringLiteral("Image11"));
    QVERIFY(control<QWidget>(QStringLiteral("Frame4"))->isVisible());
}

void Form1Test::clearEmptiesEveryBoxButKeepsPanelsAndBook()
{
    pickPattern(QStringLiteral("测试调"), QStringLiteral("○○●●△\n"));
    setText(QStringLiteral("Text3"), QStringLiteral("例词"));
    click(QStringLiteral("Image11"));
    click(QStringLiteral("Image14"));
    click(QStringLiteral("Image15"));
    click(QStringLiteral("Image13"));
    for (const char* name : {"Text2", "Text3", "Text4", "Text5", "Text6", "Text8", "Text12", "Text13", "Label1_1",
                             "Label2", "Label3", "Label11"})
        QVERIFY2(text(QString::fromLatin1(name)).isEmpty(), name);
    QVERIFY(control<QWidget>(QStringLiteral("Frame3"))->isVisible());
    QVERIFY(control<QWidget>(QStringLiteral("Frame4"))->isVisible());
    QCOMPARE(text(QStringLiteral("Command2")), QStringLiteral("平水韵"));
}

void Form1Test::bookSealStepsThroughFourBooksAndLeavesResults()
{
    click(QStringLiteral("Image11"));
    const QString tones = text(QStringLiteral("Text6"));
    QVERIFY(!tones.isEmpty());

    click(QStringLiteral("Image15"));
    QCOMPARE(form->rhymeBook(), QStringLiteral("平水韵"));
    QVERIFY(control<QWidget>(QStringLiteral("Image20"))->isVisible());
    QVERIFY(control<QWidget>(QStringLiteral("Image15"))->isHidden());
    QCOMPARE(text(QStringLiteral("Text6")), tones);

    // The seal of the other books names each in turn.
    for (const char* book : {"词林正韵", "中华通韵"}) {
        click(QStringLiteral("Image20"));
        QCOMPARE(form->rhymeBook(), QString::fromUtf8(book));
        QCOMPARE(control<PictureButton>(QStringLiteral("Image20"))->caption(), QString::fromUtf8(book));
        QVERIFY(control<QWidget>(QStringLiteral("Image15"))->isHidden());
    }

    click(QStringLiteral("Image20"));
    QCOMPARE(form->rhymeBook(), QStringLiteral("中华新韵"));
    QVERIFY(control<QWidget>(QStringLiteral("Image15"))->isVisible());
    QVERIFY(control<QWidget>(QStringLiteral("Image20"))->isHidden());
    QCOMPARE(text(QStringLiteral("Text6")), tones);
}

void Form1Test::bookChoiceIsRememberedBetweenRuns()
{
    const QString file = dir->filePath(QStringLiteral("settings.ini"));
    {
        QSettings settings(file, QSettings::IniFormat);
        form = std::make_unique<Form1>(*store, dialogs, *navigator, &settings);
        form->show();
        click(QStringLiteral("Image15"));
        click(QStringLiteral("Image20"));
        QCOMPARE(form->rhymeBook(), QStringLiteral("词林正韵"));
        form.reset();
    }
    QSettings settings(file, QSettings::IniFormat);
    form = std::make_unique<Form1>(*store, dialogs, *navigator, &settings);
    form->show();
    QCOMPARE(form->rhymeBook(), QStringLiteral("词林正韵"));
    QVERIFY(control<QWidget>(QStringLiteral("Image20"))->isVisible());
    QVERIFY(control<QWidget>(QStringLiteral("Image15"))->isHidden());
    QCOMPARE(control<PictureButton>(QStringLiteral("Image20"))->caption(), QStringLiteral("词林正韵"));

    // The judgement reads the remembered book's own table and group names.
    QVERIFY(store->exec(QStringLiteral("insert into 词林正韵 (汉字, 韵调, 平仄) values ('东', '1', '0')")));
    pickPattern(QStringLiteral("测试调"), QStringLiteral("○△\n"));
    setText(QStringLiteral("Text2"), QStringLiteral("东东"));
    click(QStringLiteral("Image11"));
    QCOMPARE(text(QStringLiteral("Text12")), QStringLiteral("△----第一部\n"));

    // A remembered name that is no book leaves 中华新韵.
    settings.setValue(QStringLiteral("compose/rhymeBook"), QStringLiteral("洪武正韵"));
    form = std::make_unique<Form1>(*store, dialogs, *navigator, &settings);
    QCOMPARE(form->rhymeBook(), QStringLiteral("中华新韵"));
}

void Form1Test::titleFromPatternName()
{
    auto* header = control<QWidget>(QStringLiteral("Label1_1"));
    QTest::mouseDClick(header, Qt::LeftButton, {}, header->rect().center());
    QCOMPARE(text(QStringLiteral("Text4")), QStringLiteral("."));

    pickPattern(QStringLiteral("浣溪沙"), QString());
    QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
    QCOMPARE(text(QStringLiteral("Text4")), QStringLiteral("."));  // a click alone does nothing
    click(QStringLiteral("Image14"));
    auto* entry = control<QWidget>(QStringLiteral("Label1_3"));
    QMetaObject::invokeMethod(entry, "doubleClicked");
    QCOMPARE(text(QStringLiteral("Text4")), QStringLiteral("浣溪沙."));
}

void Form1Test::readOnlyColumnsRefuseTyping_data()
{
    QTest::addColumn<QString>("box");
    for (const char* name : {"Text3", "Text5", "Text6", "Text8"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

void Form1Test::readOnlyColumnsRefuseTyping()
{
    QFETCH(QString, box);
    setText(box, QStringLiteral("○●"));
    auto* edit = control<QPlainTextEdit>(box);
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->toPlainText(), QStringLiteral("○●"));
}

void Form1Test::writerBoxesKeepEditorHabits()
{
    auto* body = control<QPlainTextEdit>(QStringLiteral("Text2"));
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, QStringLiteral("ab"));
    QTest::keyClick(body, Qt::Key_Backspace);
    QCOMPARE(body->toPlainText(), QStringLiteral("a"));
    QTest::keyClick(body, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(body->toPlainText() != QStringLiteral("a"));
    QVERIFY(body->testAttribute(Qt::WA_InputMethodEnabled));

    // A judgement that leaves the body as it was keeps its undo history.
    body->setPlainText(QStringLiteral("春眠"));
    QTest::keyClicks(body, QStringLiteral("x"));
    click(QStringLiteral("Image11"));
    QVERIFY(body->document()->isUndoAvailable());

    auto* title = control<QLineEdit>(QStringLiteral("Text4"));
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Spring"));
    QCOMPARE(title->text(), QStringLiteral("Spring"));
}

void Form1Test::saveNewWork()
{
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓，\n处处闻啼鸟。\n\n"));
    pickPattern(QStringLiteral("测试调"), QStringLiteral("○○\n●●\n○△\n"));
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image12"));

    QCOMPARE(dialogs.record(), QStringList {QStringLiteral("真的要保存当前数据吗？")});
    // The poem box stays as typed; the stored body has every line followed by "|".
    QCOMPARE(form->boxes().Text2, QStringLiteral("春眠不觉晓，\r\n处处闻啼鸟。\r\n\r\n"));
    QVERIFY(store->Open(QStringLiteral("select *from 作品 where 篇名 =?"), QStringLiteral("春晓")));
    QCOMPARE(store->RecordCount(), 1);
    QCOMPARE(store->text(QStringLiteral("正文")), QStringLiteral("春眠不觉晓，|处处闻啼鸟。|"));
    QCOMPARE(store->text(QStringLiteral("格律")), QStringLiteral("○○-●●-○△-"));
    QCOMPARE(store->text(QStringLiteral("词牌名")), QStringLiteral("测试调"));
    QCOMPARE(store->text(QStringLiteral("词谱名")), QStringLiteral("常用词谱"));
    QVERIFY(store->isNull(QStringLiteral("作者")));
    store->Close();
}

void Form1Test::saveAsksBeforeOverwriting()
{
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓，"));
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image12"));

    // Overwrite answered No: nothing changes, nothing is added.
    setText(QStringLiteral("Text2"), QStringLiteral("新的一行\n"));
    dialogs.clearRecord();
    dialogs.setNextAnswer(QMessageBox::Yes);
    dialogs.setNextAnswer(QMessageBox::No);
    click(QStringLiteral("Image12"));
    QCOMPARE(dialogs.record(), (QStringList {QStringLiteral("真的要保存当前数据吗？"),
                                             QStringLiteral("有同名作品，要覆盖原有的作品吗？")}));
    QCOMPARE(works(), 1);
    QVERIFY(store->Open(QStringLiteral("select *from 作品")));
    QCOMPARE(store->text(QStringLiteral("正文")), QStringLiteral("春眠不觉晓，|"));
    store->Close();

    // Overwrite answered Yes: the row changes.
    dialogs.setNextAnswer(QMessageBox::Yes);
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image12"));
    QCOMPARE(works(), 1);
    QCOMPARE(form->boxes().Text2, QStringLiteral("新的一行\r\n"));
    QVERIFY(store->Open(QStringLiteral("select *from 作品")));
    QCOMPARE(store->text(QStringLiteral("正文")), QStringLiteral("新的一行|"));
    store->Close();
}

void Form1Test::saveDeclinedOrUntitledStoresNothing()
{
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    dialogs.setNextAnswer(QMessageBox::No);
    click(QStringLiteral("Image12"));
    QCOMPARE(works(), 0);

    // After 清空 the title is empty: no question at all.
    click(QStringLiteral("Image13"));
    dialogs.clearRecord();
    click(QStringLiteral("Image12"));
    QVERIFY(dialogs.record().isEmpty());
    QCOMPARE(works(), 0);
}

void Form1Test::saveLooksUpTitleAsTypedAndPurgesOneUntitledWork()
{
    QVERIFY(store->exec(QStringLiteral("insert into 作品 (正文) values ('a')")));
    QVERIFY(store->exec(QStringLiteral("insert into 作品 (正文) values ('b')")));

    // A leading blank is looked up with the blank but stored without it.
    setText(QStringLiteral("Text4"), QStringLiteral(" 春晓"));
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image12"));
    QCOMPARE(works(QStringLiteral("春晓")), 1);
    QCOMPARE(works(), 2);  // one untitled work went
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image12"));
    QCOMPARE(works(QStringLiteral("春晓")), 2);
    QCOMPARE(works(), 2);  // and the other

    // A title with an apostrophe is found like any other.
    setText(QStringLiteral("Text4"), QStringLiteral("Li Bai's moon"));
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image12"));
    dialogs.setNextAnswer(QMessageBox::Yes);
    dialogs.setNextAnswer(QMessageBox::No);
    click(QStringLiteral("Image12"));
    QCOMPARE(works(QStringLiteral("Li Bai's moon")), 1);
}

void Form1Test::saveTheStoreRejectsIsReported()
{
    QVERIFY(store->exec(QStringLiteral(
        "create trigger full before insert on 作品 begin select raise(abort, 'database or disk is full'); end")));
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    dialogs.setNextAnswer(QMessageBox::Yes);
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(QStringLiteral("Image12"));
    QCOMPARE(works(), 0);
    QCOMPARE(dialogs.record().size(), 2);
    QVERIFY(dialogs.record().last().startsWith(QStringLiteral("作品没有保存：")));
    QVERIFY(dialogs.record().last().contains(QStringLiteral("disk is full")));
}

void Form1Test::menuSetsTheWritersOwnKey()
{
    // A stand-in keyring and scripted answers: the real ones stay untouched.
    quillora::testsupport::MemoryKeyStore keys;
    QStringList answers = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("新钥"), QStringLiteral("新钥")};
    form->setKeyStore(&keys, quillora::store::KeySource::BuiltIn,
                      [&answers](QWidget*, const QString&) -> std::optional<QString> {
                          if (answers.isEmpty())
                              return std::nullopt;
                          return answers.takeFirst();
                      });
    click(QStringLiteral("Image14"));
    QCOMPARE(text(QStringLiteral("Label1_7")), QStringLiteral("设置密码"));
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(QStringLiteral("Label1_7"));  // two different keys: nothing changes
    QCOMPARE(dialogs.record(), QStringList {QStringLiteral("两次输入的密码不同，密码未更改。")});
    QVERIFY(!keys.key);
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(QStringLiteral("Label1_7"));
    QCOMPARE(dialogs.record().last(), QStringLiteral("数据库的密码已更改，并已存入系统钥匙串。"));
    QCOMPARE(keys.key, std::optional<QString>(QStringLiteral("新钥")));
    QVERIFY(!quillora::testsupport::storeIn(*dir)->connect());
    QVERIFY(quillora::testsupport::storeIn(*dir, QStringLiteral("新钥"))->connect());
    // The window goes on with the store it was given.
    QCOMPARE(works(), 0);
    click(QStringLiteral("Label1_7"));  // cancelled
    QCOMPARE(dialogs.record().size(), 2);
}

void Form1Test::menuSwitchesWindows()
{
    click(QStringLiteral("Image14"));
    QVERIFY(control<QWidget>(QStringLiteral("Frame3"))->isVisible());

    struct Case {
        const char* entry;
        WindowId id;
        const char* back;
    };
    const Case cases[] = {{"Label1_2", WindowId::Form4, "Image8_6"},
                          {"Label1_3", WindowId::Form6, "Image13"},
                          {"Label1_4", WindowId::Form5, "Image1_7"},
                          {"Label1_6", WindowId::Form11, "Image2_9"}};
    for (const Case& c : cases) {
        click(QString::fromLatin1(c.entry));
        quillora::shell::WindowShell* other = navigator->window(c.id);
        QVERIFY2(other && other->isVisible(), c.entry);
        QVERIFY(form->isHidden());
        QCOMPARE(other->windowTitle(), QStringLiteral("Quillora"));
        auto* back = other->findChild<QWidget*>(QString::fromLatin1(c.back));
        QVERIFY2(back, c.back);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        QVERIFY(other->isHidden());
        QVERIFY(form->isVisible());
        // The menu stays open, and the window is kept for the next visit.
        QVERIFY(control<QWidget>(QStringLiteral("Frame3"))->isVisible());
        click(QString::fromLatin1(c.entry));
        QCOMPARE(navigator->window(c.id), other);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    }
    click(QStringLiteral("Image19"));
    QVERIFY(control<QWidget>(QStringLiteral("Frame3"))->isHidden());
}

void Form1Test::patternBookAndWorksOpenBesideOnce()
{
    for (const auto& [button, id, exit] :
         {std::tuple {"Image9", WindowId::Form2, "Image1_3"}, std::tuple {"Image10", WindowId::Form3, "Image4_2"}}) {
        click(QString::fromLatin1(button));
        QPointer<quillora::shell::WindowShell> opened = navigator->window(id);
        QVERIFY(opened && opened->isVisible());
        QVERIFY(form->isVisible());
        QCOMPARE(opened->pos(), form->pos() + QPoint(px(400), px(600)));

        form->move(form->pos() + QPoint(30, 10));
        click(QString::fromLatin1(button));
        QCOMPARE(navigator->window(id), opened.data());
        QCOMPARE(opened->pos(), form->pos() + QPoint(px(400), px(600)));

        // 退出 closes it; the next opening loads a new window.
        auto* quit = opened->findChild<QWidget*>(QString::fromLatin1(exit));
        QTest::mouseClick(quit, Qt::LeftButton, {}, quit->rect().center());
        QVERIFY(!navigator->window(id));
        QTRY_VERIFY(opened.isNull());
        click(QString::fromLatin1(button));
        QVERIFY(navigator->window(id));
        QVERIFY(navigator->window(id)->isVisible());
    }
}

void Form1Test::exitClosesEveryWindow()
{
    click(QStringLiteral("Image9"));
    QWidget* patterns = navigator->window(WindowId::Form2);
    dialogs.clearRecord();
    click(QStringLiteral("Image17"));
    QVERIFY(form->isHidden());
    QVERIFY(patterns->isHidden());
    QVERIFY(dialogs.record().isEmpty());
}

void Form1Test::dragsWindowOnlyByItsBackground()
{
    QWindow* window = form->windowHandle();
    const QPoint start = form->pos();
    // The background picture and the rods pass presses on to the window.
    const QPoint paper(px(7000), px(400));
    QTest::mousePress(window, Qt::LeftButton, {}, paper);
    QVERIFY(form->dragging());
    QTest::mouseMove(window, paper + QPoint(40, 25));
    QCOMPARE(form->pos(), start + QPoint(40, 25));
    // The grab point stays under the pointer, so the release is at the grab point again.
    QTest::mouseRelease(window, Qt::LeftButton, {}, paper);
    QCOMPARE(form->pos(), start + QPoint(40, 25));
    QVERIFY(!form->dragging());

    // A move with no press on the background moves nothing.
    QTest::mouseMove(window, paper + QPoint(10, 10));
    QCOMPARE(form->pos(), start + QPoint(40, 25));

    const QPoint moved = form->pos();
    for (const char* name : {"Image11", "Label2", "Text2", "Text4"}) {
        auto* w = control<QWidget>(QString::fromLatin1(name));
        const QPoint at = w->mapTo(form.get(), w->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(30, 30));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(30, 30));
        QVERIFY2(form->pos() == moved, name);
    }

    // Nor does a press on the menu panel's picture.
    click(QStringLiteral("Image14"));
    auto* menu = control<QWidget>(QStringLiteral("Frame3"));
    const QPoint onMenu = menu->mapTo(form.get(), QPoint(4, menu->height() / 2));
    QTest::mousePress(window, Qt::LeftButton, {}, onMenu);
    QTest::mouseMove(window, onMenu + QPoint(-30, -30));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onMenu + QPoint(-30, -30));
    QCOMPARE(form->pos(), moved);

    // A double-click on the composing window changes nothing.
    QTest::mouseDClick(window, Qt::LeftButton, {}, paper);
    QCOMPARE(form->pos(), moved);
    QCOMPARE(form->pauseFlag(), 1);
}

void Form1Test::dragsMessagePanelInsideTheWindow()
{
    click(QStringLiteral("Image11"));
    auto* panel = control<QWidget>(QStringLiteral("Frame4"));
    QVERIFY(panel->isVisible());
    QWindow* window = form->windowHandle();
    const QPoint windowAt = form->pos();
    const QPoint panelAt = panel->pos();
    // The panel's picture near its left rod, away from the message and the ✕.
    const QPoint grip = panel->mapTo(form.get(), QPoint(30, panel->height() / 2));
    QTest::mousePress(window, Qt::LeftButton, {}, grip);
    QTest::mouseMove(window, grip + QPoint(-20, 15));
    QTest::mouseRelease(window, Qt::LeftButton, {}, grip + QPoint(-20, 15));
    QCOMPARE(panel->pos(), panelAt + QPoint(-20, 15));
    QCOMPARE(form->pos(), windowAt);
}

void Form1Test::hoverFrameFollowsButtonsAndParks()
{
    QWindow* window = form->windowHandle();
    auto* frame = control<QWidget>(QStringLiteral("Shape3"));
    QCOMPARE(frame->pos(), QPoint(px(-2000), px(-2000)));
    auto* judge = control<QWidget>(QStringLiteral("Image11"));
    auto* save = control<QWidget>(QStringLiteral("Image12"));
    QTest::mouseMove(window, judge->geometry().center());
    QCOMPARE(frame->geometry(), judge->geometry());
    // Straight from one button to the next, never parked in between.
    QTest::mouseMove(window, save->geometry().center());
    QCOMPARE(frame->geometry(), save->geometry());
    QTest::mouseMove(window, QPoint(px(7000), px(400)));
    QCOMPARE(frame->pos(), QPoint(px(-2000), px(-2000)));

    // A double-click on a button is one click: 保存 asks once.
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    dialogs.setNextAnswer(QMessageBox::No);
    QTest::mouseDClick(window, Qt::LeftButton, {}, save->geometry().center());
    QCOMPARE(dialogs.record().size(), 1);

    // Press border while held, none after the release.
    auto* button = qobject_cast<quillora::shell::PictureButton*>(save);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QVERIFY(button->hasBorder());
    dialogs.setNextAnswer(QMessageBox::No);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    QVERIFY(!button->hasBorder());
}

void Form1Test::printsHeadingRulesAndBody()
{
    using quillora::compose::printedLines;
    // The content: heading, rule, the body line by line at 18 points, rule.
    const auto lines = printedLines(QStringLiteral(" 春晓 "), QStringLiteral("春眠不觉晓，\r\n处处闻啼鸟。\r\n"),
                                    QStringLiteral("2024-5-1"));
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0].text, QStringLiteral("春晓(2024-5-1)"));
    QCOMPARE(lines[0].pointSize, 0);
    QCOMPARE(lines[1].text, QString(35, u'-'));
    QCOMPARE(lines[2].text, QStringLiteral("春眠不觉晓，"));
    QCOMPARE(lines[2].pointSize, 18);
    QCOMPARE(lines[4].text, QString());  // the final line break prints an empty line
    QCOMPARE(lines[5].text, QString(35, u'-'));
    QCOMPARE(lines[5].pointSize, 18);
    QCOMPARE(printedLines(QString(), QString(), QStringLiteral("d"))[0].text, QStringLiteral("(d)"));

    // The window prints to whatever printer it is given; here a PDF file.
    const QString pdf = dir->filePath(QStringLiteral("poem.pdf"));
    form->setPrinterSource([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓，\n处处闻啼。"));
    click(QStringLiteral("Image16"));
    QVERIFY(QFileInfo(pdf).size() > 0);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed: the printed text was not read back");
    QProcess read;
    read.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(read.waitForFinished(20000));
    // (pdftotext reads some glyphs of the CJK font back as radicals: the lines are chosen to avoid them.)
    const QString printed = QString::fromUtf8(read.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("春晓(")), qPrintable(printed));
    QVERIFY(printed.contains(QString(35, u'-')));
    QVERIFY2(printed.indexOf(QStringLiteral("春眠不觉晓")) < printed.indexOf(QStringLiteral("处处闻啼")),
             qPrintable(printed));
    QCOMPARE(printed.count(QString(35, u'-')), 2);
}

// A 五绝 of twenty characters, all in a small 平水韵, and the 常用词谱 row of its form.
static void addRegulatedVerse(CharacterStore& store)
{
    const Reading rows[] = {{"月", "97", "1"}, {"雪", "100", "1"}, {"水", "35", "1"},  {"马", "52", "1"},
                            {"草", "50", "1"}, {"木", "92", "1"},  {"石", "102", "1"}, {"鸟", "50", "1"},
                            {"树", "68", "1"}, {"叶", "107", "1"}, {"天", "17", "0"},  {"山", "16", "0"},
                            {"春", "12", "0"}, {"花", "22", "0"},  {"烟", "17", "0"},  {"霞", "22", "0"},
                            {"朝", "18", "0"}, {"林", "28", "0"},  {"风", "1", "0"},   {"中", "1", "0"},
                            {"阳", "23", "0"}};
    for (const Reading& r : rows)
        QVERIFY(store.exec(QStringLiteral("insert into 平水韵 (汉字, 韵调, 平仄) values (?, ?, ?)"),
                           {QString::fromUtf8(r.character), QString::fromUtf8(r.group), QString::fromUtf8(r.tone)}));
    QVERIFY(store.exec(QStringLiteral("insert into 常用词谱 (篇名, 格律, 正文) values (?, ?, ?)"),
                       {QStringLiteral("五绝仄起首句不入韵"), QStringLiteral("⊙●○○●-○○●●△-◎○○●●-⊙●●○△-"),
                        QStringLiteral("白日依山尽，-黄河入海流。-欲穷千里目，-更上一层楼。-")}));
}

void Form1Test::findsTheRegulatedFormWithNoTunePicked()
{
    addRegulatedVerse(*store);
    click(QStringLiteral("Image15"));  // 平水韵
    setText(QStringLiteral("Text4"), QStringLiteral("山中"));
    setText(QStringLiteral("Text2"), QStringLiteral("月雪天山水，\n春花马草风。\n烟霞朝木石，\n鸟树叶林中。\n"));
    click(QStringLiteral("Image11"));

    // Filled in as a pick of the form's row would fill it.
    QCOMPARE(text(QStringLiteral("Label1_1")), QStringLiteral("五绝仄起首句不入韵"));
    QCOMPARE(text(QStringLiteral("Label11")), QStringLiteral("五绝仄起首句不入韵"));
    QCOMPARE(text(QStringLiteral("Text5")), QStringLiteral("⊙●○○●\n○○●●△\n◎○○●●\n⊙●●○△\n\n"));
    QVERIFY(text(QStringLiteral("Text3")).startsWith(QStringLiteral("白日依山尽，\n")));
    QVERIFY(text(QStringLiteral("Text8")).startsWith(QStringLiteral("★★★★★\n★★★★★\n★★★★★\n★★★★★\n")));
    // A flawless poem is told so.
    QCOMPARE(text(QStringLiteral("Label4")), QStringLiteral("没有发现问题。\n合律（五绝仄起首句不入韵）"));

    // Each 判断 finds the form afresh: 排律 have no row and take the rules' pattern …
    setText(QStringLiteral("Text2"), QStringLiteral("月雪天山水，\n春花马草风。\n烟霞朝木石，\n鸟树叶林中。\n"
                                                    "月雪天山水，\n春花马草风。\n烟霞朝木石，\n鸟树叶林中。\n"
                                                    "月雪天山水，\n春花马草风。\n"));
    click(QStringLiteral("Image11"));
    QCOMPARE(text(QStringLiteral("Label1_1")), QStringLiteral("五言排律仄起首句不入韵"));
    QCOMPARE(text(QStringLiteral("Text5")).count(u'\n'), 11);
    QCOMPARE(text(QStringLiteral("Text3")), QString());
    QVERIFY(text(QStringLiteral("Label4")).contains(QStringLiteral("重韵")));
    // … and a poem of no regulated shape loses the form found before.
    setText(QStringLiteral("Text2"), QStringLiteral("月雪天山水\n"));
    click(QStringLiteral("Image11"));
    QCOMPARE(text(QStringLiteral("Label1_1")), QString());
    QCOMPARE(text(QStringLiteral("Label11")), QString());
    QCOMPARE(text(QStringLiteral("Text5")), QString());

    // A tune the writer picked stays.
    pickPattern(QStringLiteral("测试调"), QStringLiteral("●●○○●\n"));
    click(QStringLiteral("Image11"));
    QCOMPARE(text(QStringLiteral("Label1_1")), QStringLiteral("测试调"));
    QVERIFY(text(QStringLiteral("Label4")).contains(QStringLiteral("合律（测试调）")));
}

void Form1Test::marksByTheRulesAreAnOptionKeptBetweenRuns()
{
    using quillora::shell::PictureButton;
    QSettings settings(dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    form = std::make_unique<Form1>(*store, dialogs, *navigator, &settings);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    addRegulatedVerse(*store);
    click(QStringLiteral("Image15"));
    setText(QStringLiteral("Text4"), QStringLiteral("山中"));
    // 小拗 in the first line, a foot out of rhyme in the last.
    const QString poem = QStringLiteral("月雪马山水，\n春花天草风。\n烟霞朝木石，\n鸟树叶林阳。\n");
    setText(QStringLiteral("Text2"), poem);
    QCOMPARE(control<PictureButton>(QStringLiteral("Image21"))->caption(), quillora::compose::kMarksByPattern);
    click(QStringLiteral("Image11"));
    QVERIFY(text(QStringLiteral("Text8")).startsWith(QStringLiteral("★★¤★★\n")));

    click(QStringLiteral("Image21"));
    QCOMPARE(control<PictureButton>(QStringLiteral("Image21"))->caption(), quillora::compose::kMarksByRules);
    QCOMPARE(settings.value(quillora::compose::kRulesMarksKey).toBool(), true);
    click(QStringLiteral("Image11"));
    QVERIFY(text(QStringLiteral("Text8")).startsWith(QStringLiteral("★★☆★★\n★★★★★\n★★★★★\n★★★★¤\n")));
    QCOMPARE(text(QStringLiteral("Label3")), quillora::compose::kRulesLegend);
    // The ★ ¤ ※ of the pattern check still decide the summary's messages.
    QVERIFY(text(QStringLiteral("Label4")).startsWith(QStringLiteral(" *存在平仄错误！")));

    // The next run starts with the marks as the writer left them.
    form = std::make_unique<Form1>(*store, dialogs, *navigator, &settings);
    QCOMPARE(control<PictureButton>(QStringLiteral("Image21"))->caption(), quillora::compose::kMarksByRules);
}

void Form1Test::savingAReopenedWorkKeepsItsText()
{
    // A work saved here, and one kept from before with the extra "|" a new save used to leave.
    QVERIFY(
        store->exec(QStringLiteral("insert into 作品 (篇名, 正文) values ('旧作', '春眠不觉晓，|处处闻啼鸟。||')")));
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓，\n处处闻啼鸟。\n"));
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image12"));
    QCOMPARE(storedBody(QStringLiteral("春晓")), QStringLiteral("春眠不觉晓，|处处闻啼鸟。|"));
    QCOMPARE(text(QStringLiteral("Text2")), QStringLiteral("春眠不觉晓，\n处处闻啼鸟。\n"));

    for (const QString& title : {QStringLiteral("春晓"), QStringLiteral("旧作")}) {
        for (int round = 0; round < 3; ++round) {
            // Reopened as the works list reopens it: no blank lines in the poem box …
            form->showWork(title, quillora::works::bodyLines(storedBody(title)), {});
            QCOMPARE(text(QStringLiteral("Text2")), QStringLiteral("春眠不觉晓，\n处处闻啼鸟。\n"));
            // … and saved again unchanged: the same text.
            dialogs.setNextAnswer(QMessageBox::Yes);
            dialogs.setNextAnswer(QMessageBox::Yes);
            click(QStringLiteral("Image12"));
            QCOMPARE(storedBody(title), QStringLiteral("春眠不觉晓，|处处闻啼鸟。|"));
        }
    }
}

void Form1Test::exitAsksOnlyWhenSomethingIsUnsaved()
{
    const QString ask = QStringLiteral("作品尚未保存，确定退出吗？");
    auto* title = control<QLineEdit>(QStringLiteral("Text4"));
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Spring"));
    dialogs.setNextAnswer(QMessageBox::No);
    click(QStringLiteral("Image17"));
    QCOMPARE(dialogs.record(), QStringList {ask});
    QVERIFY(form->isVisible());

    // Saved: 退出 quits at once.
    dialogs.clearRecord();
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image12"));
    auto* body = control<QPlainTextEdit>(QStringLiteral("Text2"));
    body->setFocus();
    QTest::keyClicks(body, QStringLiteral("ab"));
    dialogs.setNextAnswer(QMessageBox::No);
    click(QStringLiteral("Image17"));
    QCOMPARE(dialogs.record().last(), ask);
    QVERIFY(form->isVisible());
    QTest::keyClick(body, Qt::Key_Backspace);
    QTest::keyClick(body, Qt::Key_Backspace);
    dialogs.clearRecord();
    form->showWork(QStringLiteral("静夜思"), QStringLiteral("床前明月光，\r\n"), {});
    click(QStringLiteral("Image17"));
    QVERIFY(dialogs.record().isEmpty());
    QVERIFY(form->isHidden());

    // Answered Yes: the window goes with the changes.
    form->show();
    form->showWork(QStringLiteral("静夜思"), QStringLiteral("床前明月光，\r\n"), {});
    setText(QStringLiteral("Text2"), QStringLiteral("床前明月光，\n疑是地上霜。\n"));
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image17"));
    QCOMPARE(dialogs.record(), QStringList {ask});
    QVERIFY(form->isHidden());
}

void Form1Test::hintsAreNeitherJudgedNorSaved()
{
    auto* title = control<QLineEdit>(QStringLiteral("Text4"));
    auto* body = control<QPlainTextEdit>(QStringLiteral("Text2"));
    QCOMPARE(title->text(), QString());
    QCOMPARE(title->placeholderText(), QStringLiteral("在此处写作品标题"));
    QCOMPARE(body->toPlainText(), QString());
    QCOMPARE(body->placeholderText(), QStringLiteral("在此处撰写诗词"));

    // Typing lands in an empty box.
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("Spring"));
    QCOMPARE(title->text(), QStringLiteral("Spring"));
    click(QStringLiteral("Image11"));
    QVERIFY(!text(QStringLiteral("Text6")).contains(QStringLiteral("空")));
    dialogs.setNextAnswer(QMessageBox::Yes);
    click(QStringLiteral("Image12"));
    QCOMPARE(works(QStringLiteral("Spring")), 1);
    QCOMPARE(storedBody(QStringLiteral("Spring")), QString());
    body->setFocus();
    QTest::keyClicks(body, QStringLiteral("ab"));
    QCOMPARE(body->toPlainText(), QStringLiteral("ab"));
}

void Form1Test::switchingTheBookJudgesAgain()
{
    // No judgement on show: the switch judges nothing.
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓，\n"));
    click(QStringLiteral("Image15"));
    QCOMPARE(text(QStringLiteral("Text6")), QString());
    QVERIFY(control<QWidget>(QStringLiteral("Frame4"))->isHidden());
    click(QStringLiteral("Image20"));
    click(QStringLiteral("Image20"));
    click(QStringLiteral("Image20"));
    QCOMPARE(form->rhymeBook(), QStringLiteral("中华新韵"));

    click(QStringLiteral("Image11"));
    QVERIFY(text(QStringLiteral("Text6")).startsWith(QStringLiteral("○○●●●\n")));
    // This 平水韵 holds none of the characters: judged again, every one is missing.
    click(QStringLiteral("Image15"));
    QVERIFY(text(QStringLiteral("Text6")).startsWith(QStringLiteral("空空空空空\n")));
}

void Form1Test::printWithNoPrinterOffersPreviewAndPdf()
{
    using namespace quillora::compose;
    form->setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓，\n处处闻啼鸟。"));

    // 取消: the writer has been told, nothing more.
    dialogs.setNextChoice(-1);
    click(QStringLiteral("Image16"));
    QCOMPARE(dialogs.record(), QStringList {kNoPrinter});
    QVERIFY(kNoPrinter.contains(QStringLiteral("没有可用的打印机")));

    // 存为PDF: the page goes to the file picked, ".pdf" added when the name has no ending.
    const QString pdf = dir->filePath(QStringLiteral("春晓"));
    dialogs.setNextChoice(1);
    dialogs.setNextFileName(pdf);
    click(QStringLiteral("Image16"));
    QVERIFY(QFileInfo(pdf + QStringLiteral(".pdf")).size() > 0);
    // A file that cannot be written is reported; no file picked does nothing.
    dialogs.clearRecord();
    dialogs.setNextChoice(1);
    dialogs.setNextFileName(dir->filePath(QStringLiteral("no/such/folder/春晓.pdf")));
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(QStringLiteral("Image16"));
    QCOMPARE(dialogs.record().size(), 2);
    QVERIFY(dialogs.record()[1].startsWith(kPdfNotSaved));
    dialogs.setNextChoice(1);
    click(QStringLiteral("Image16"));

    // 打印预览: the preview of the page opens beside the window.
    dialogs.setNextChoice(0);
    click(QStringLiteral("Image16"));
    auto* preview = form->findChild<QPrintPreviewDialog*>(QStringLiteral("PrintPreview"));
    QVERIFY(preview && preview->isVisible());
    QPointer<QPrintPreviewDialog> closing = preview;
    preview->reject();
    QTRY_VERIFY(closing.isNull());
}

void Form1Test::keyboardReachesEverything()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* title = control<QLineEdit>(QStringLiteral("Text4"));
    auto* body = control<QPlainTextEdit>(QStringLiteral("Text2"));
    title->setFocus();
    // Tab: title, poem, then the buttons in their row, passing the result columns by.
    QStringList order;
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList {QStringLiteral("Text2"), QStringLiteral("Image9"), QStringLiteral("Image10"),
                                  QStringLiteral("Image11"), QStringLiteral("Image16"), QStringLiteral("Image12"),
                                  QStringLiteral("Image13"), QStringLiteral("Image15"), QStringLiteral("Image14"),
                                  QStringLiteral("Image17")}));
    // Space presses the button the keyboard is on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), body);
    QTest::keyClick(body, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Image10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(navigator->window(WindowId::Form3) && navigator->window(WindowId::Form3)->isVisible());
    navigator->closeWindow(WindowId::Form3);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓，\n"));
    body->setFocus();
    auto* summary = control<QWidget>(QStringLiteral("Frame4"));
    // Ctrl+Enter and F5 judge; Esc closes the summary, then the menu first when both are open.
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::ControlModifier, Qt::Key_Return), QKeyCombination(Qt::ControlModifier, Qt::Key_Enter),
          QKeyCombination(Qt::Key_F5)}) {
        QTest::keyClick(body, keys.key(), keys.keyboardModifiers());
        QVERIFY(summary->isVisible());
        QVERIFY(text(QStringLiteral("Text6")).startsWith(QStringLiteral("○○●●●")));
        QTest::keyClick(body, Qt::Key_Escape);
        QVERIFY(summary->isHidden());
    }
    QTest::keyClick(body, Qt::Key_F5);
    click(QStringLiteral("Image14"));
    QTest::keyClick(body, Qt::Key_Escape);
    QVERIFY(control<QWidget>(QStringLiteral("Frame3"))->isHidden());
    QVERIFY(summary->isVisible());

    // Ctrl+S saves, Ctrl+P prints, Ctrl+O opens the works.
    dialogs.setNextAnswer(QMessageBox::No);
    QTest::keyClick(body, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs.record(), QStringList {quillora::compose::kAskSave});
    form->setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    dialogs.setNextChoice(-1);
    QTest::keyClick(body, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(dialogs.record().last(), quillora::compose::kNoPrinter);
    QTest::keyClick(body, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(navigator->window(WindowId::Form3) && navigator->window(WindowId::Form3)->isVisible());
    navigator->closeWindow(WindowId::Form3);

    // F1: the knowledge window, as the menu opens it.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(body, Qt::Key_F1);
    QVERIFY(navigator->window(WindowId::Form4) && navigator->window(WindowId::Form4)->isVisible());
    QVERIFY(form->isHidden());
}

void Form1Test::clearIsUndoneByCtrlZ()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    pickPattern(QStringLiteral("测试调"), QStringLiteral("○○●●△\n"));
    setText(QStringLiteral("Text3"), QStringLiteral("例词"));
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓，\n"));
    click(QStringLiteral("Image11"));
    const auto before = form->boxes();
    auto* body = control<QPlainTextEdit>(QStringLiteral("Text2"));
    body->setFocus();
    QTest::keyClick(body, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(text(QStringLiteral("Text2")), QString());
    QCOMPARE(text(QStringLiteral("Text4")), QString());
    QCOMPARE(text(QStringLiteral("Text6")), QString());
    QTest::keyClick(body, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->boxes().Text2, before.Text2);
    QCOMPARE(form->boxes().Text4, before.Text4);
    QCOMPARE(form->boxes().Text6, before.Text6);
    QCOMPARE(form->boxes().Label1_1, before.Label1_1);
    QCOMPARE(text(QStringLiteral("Text3")), QStringLiteral("例词"));

    // Typing after 清空 is the writer's: Ctrl+Z undoes the typing, not the clear.
    click(QStringLiteral("Image13"));
    QTest::keyClicks(body, QStringLiteral("ab"));
    QTest::keyClick(body, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(text(QStringLiteral("Text4")).isEmpty());
    QVERIFY(!text(QStringLiteral("Text2")).contains(QStringLiteral("春眠")));
}

void Form1Test::summaryIsLegibleWholeAndSelectable()
{
    // Thirty lines all out of tone: a summary far longer than the panel.
    QString pattern;
    QString poem;
    for (int i = 0; i < 30; ++i) {
        pattern += QStringLiteral("●●○○●\n");
        poem += QStringLiteral("春眠不觉晓\n");
    }
    pickPattern(QStringLiteral("测试调"), pattern);
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), poem);
    click(QStringLiteral("Image11"));

    auto* panel = control<QWidget>(QStringLiteral("Frame4"));
    auto* label = control<QLabel>(QStringLiteral("Label4"));
    auto* scroll = control<QScrollArea>(QStringLiteral("Scroll4"));
    QVERIFY(panel->isVisible());
    QVERIFY(label->font().pointSizeF() >= 9);
    QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The panel grew, stays inside the window, and scrolls to the last line.
    QVERIFY(panel->height() > px(2295));
    QVERIFY(form->rect().contains(panel->geometry()));
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QCOMPARE(label->width(), scroll->viewport()->width());
    // A press on the text selects and never closes; a short summary shrinks the panel back.
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(panel->isVisible());
    QVERIFY(label->hasSelectedText());
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓\n"));
    pickPattern(QStringLiteral("测试调"), QStringLiteral("○○●●●\n"));
    click(QStringLiteral("Image11"));
    QCOMPARE(panel->height(), px(2295));
}

void Form1Test::legendExplainsEveryMark()
{
    auto* legend = control<QLabel>(QStringLiteral("Label12"));
    QVERIFY(legend->isVisible());
    for (const QChar mark : QStringLiteral("○●※空⊙◎△▲★¤☆"))
        QVERIFY2(legend->text().contains(mark), qPrintable(QString(mark)));
    // Nothing overlaps the legend: it lies between the columns and the buttons.
    const QRect at = legend->geometry();
    for (const char* name : {"Text2", "Text8", "Image11", "Image17"})
        QVERIFY2(!control<QWidget>(QString::fromLatin1(name))->geometry().intersects(at), name);

    // 空 reads on the paper of the columns (a contrast of at least 4.5 to 1).
    auto luminance = [](const QColor& c) {
        auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const QColor paper(246, 239, 222);
    const qreal contrast = (luminance(paper) + 0.05) / (luminance(quillora::compose::kMissingColour) + 0.05);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
}

void Form1Test::judgedPoemIsCopiedAndSavedAsPicture()
{
    pickPattern(QStringLiteral("测试调"), QStringLiteral("○○●●△\n●●●○△\n"));
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), QStringLiteral("春眠不觉晓，\n处处闻啼鸟。\n"));
    click(QStringLiteral("Image11"));
    click(QStringLiteral("Image14"));
    click(QStringLiteral("Label1_8"));
    const QString copied = QGuiApplication::clipboard()->text();
    const QStringList lines = copied.split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("春晓"));
    QCOMPARE(lines.value(1), QStringLiteral("词牌：测试调　韵书：中华新韵"));
    // Each poem line with its tones and its marks beneath it.
    const qsizetype first = lines.indexOf(QStringLiteral("春眠不觉晓，"));
    QVERIFY(first > 0);
    QCOMPARE(lines.value(first + 1), QStringLiteral("○○●●●"));
    QCOMPARE(lines.value(first + 2), QStringLiteral("★★★★¤"));
    QVERIFY(copied.contains(QStringLiteral("韵脚：\n△")));
    QVERIFY(copied.contains(QStringLiteral("判断：\n *存在平仄错误！")));

    // 存为图片: a PNG where the writer picks.
    const QString png = dir->filePath(QStringLiteral("春晓"));
    dialogs.setNextFileName(png);
    click(QStringLiteral("Label1_9"));
    QImage image(png + QStringLiteral(".png"));
    QVERIFY(!image.isNull());
    QVERIFY(image.height() > image.width() / 4);
    dialogs.setNextFileName(dir->filePath(QStringLiteral("no/such/folder/春晓.png")));
    dialogs.setNextAnswer(QMessageBox::Ok);
    click(QStringLiteral("Label1_9"));
    QVERIFY(dialogs.record().last().startsWith(quillora::compose::kImageNotSaved));
}

void Form1Test::longLinesWrapAlikeInEveryColumn()
{
    // A line of twenty characters, longer than any column, with ¤ among its marks.
    const QString line = QStringLiteral("春眠不觉晓处处闻啼鸟春眠不觉晓处处闻啼鸟");
    pickPattern(QStringLiteral("测试调"), QString(20, u'○') + u'\n');
    setText(QStringLiteral("Text4"), QStringLiteral("春晓"));
    setText(QStringLiteral("Text2"), line + u'\n');
    click(QStringLiteral("Image11"));
    QVERIFY(text(QStringLiteral("Text8")).contains(u'¤'));
    QTest::qWait(50);

    auto breaks = [this](const char* name) {
        QTextLayout* layout = control<QPlainTextEdit>(QString::fromLatin1(name))->document()->firstBlock().layout();
        QList<int> starts;
        for (int i = 0; i < layout->lineCount(); ++i)
            starts << layout->lineAt(i).textStart();
        return starts;
    };
    const QList<int> poem = breaks("Text2");
    QVERIFY(poem.size() > 1);
    for (const char* name : {"Text5", "Text6", "Text8"})
        QCOMPARE(breaks(name), poem);
}

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
