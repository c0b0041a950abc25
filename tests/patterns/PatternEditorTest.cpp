#include "NumberedLines.h"
#include "PatternFixture.h"

#include "patterns/PatternEditor.h"

using quillora::patterns::joinStoredLines;
using quillora::patterns::PatternEditor;
using quillora::patterns::splitStoredLines;

namespace {

class EditorTest : public PatternStoreTest {
protected:
    void SetUp() override
    {
        PatternStoreTest::SetUp();
        editor = std::make_unique<PatternEditor>(*store);
    }
    std::unique_ptr<PatternEditor> editor;
};

TEST(StoredLines, SplitsAtEveryDashAndKeepsTheRest)
{
    int dashes = -1;
    EXPECT_EQ(splitStoredLines(QStringLiteral(" ○○● - ●●○ - "), &dashes), (QStringList {"○○●", "●●○", ""}));
    EXPECT_EQ(dashes, 2);
    EXPECT_EQ(splitStoredLines(QStringLiteral("○○●●"), &dashes), (QStringList {"○○●●"}));
    EXPECT_EQ(dashes, 0);
}

TEST(StoredLines, JoinsNineteenLinesAtLeastAndEveryLineUpToTheLastNonEmpty)
{
    EXPECT_EQ(joinStoredLines({"○○", "●●", "△"}), QStringLiteral("○○-●●-△") + QString(17, u'-'));
    const QStringList long25 = splitStoredLines(numberedLines(QStringLiteral("句"), 25));
    EXPECT_EQ(joinStoredLines(long25), numberedLines(QStringLiteral("句"), 25));
    // A gap inside the pattern is kept; trailing empty lines past the nineteenth are not.
    EXPECT_EQ(joinStoredLines(QStringList {"a", "", "b"} + QStringList(30)),
              QStringLiteral("a--b") + QString(17, u'-'));
}

TEST_F(EditorTest, ChoosingMarksTheTitleAndLoadsItsLines)
{
    addPattern(QStringLiteral("忆江南"), QStringLiteral("●○○-⊙●●○△-"), QStringLiteral("江南好，-风景旧曾谙。-"));
    addPattern(QStringLiteral("无分行"), QStringLiteral("○○●●"));
    editor->load();
    EXPECT_EQ(editor->bookName(), QStringLiteral("常用词谱"));
    EXPECT_EQ(editor->listRow(0), QStringLiteral("忆江南"));
    EXPECT_EQ(editor->listRow(2), QString());

    editor->choose(0);
    EXPECT_EQ(editor->listRow(0), QStringLiteral("●忆江南"));
    EXPECT_EQ(editor->titleAt(0), QStringLiteral("●忆江南"));
    EXPECT_EQ(editor->title(), QStringLiteral("忆江南"));
    EXPECT_FALSE(editor->id().isEmpty());
    EXPECT_EQ(editor->lineCount(), 2);
    EXPECT_EQ((QStringList {editor->patternBox(0), editor->patternBox(1), editor->patternBox(2)}),
              (QStringList {"●○○", "⊙●●○△", ""}));
    EXPECT_EQ(editor->exampleBox(1), QStringLiteral("风景旧曾谙。"));

    // A new choice moves the mark; a pattern without "-" is one line.
    editor->choose(1);
    EXPECT_EQ(editor->listRow(0), QStringLiteral("忆江南"));
    EXPECT_EQ(editor->titleAt(0), QStringLiteral("忆江南"));
    EXPECT_EQ(editor->listRow(1), QStringLiteral("●无分行"));
    EXPECT_EQ(editor->patternBox(0), QStringLiteral("○○●●"));
    EXPECT_EQ(editor->lineCount(), 0);

    // An empty row chooses nothing but still carries the mark.
    editor->choose(5);
    EXPECT_EQ(editor->listRow(5), QStringLiteral("●"));
    EXPECT_EQ(editor->id(), QString());
    EXPECT_EQ(editor->title(), QString());
    EXPECT_EQ(editor->patternBox(0), QString());
}

TEST_F(EditorTest, PagesByNineteenWhilePageStartIsBelowCount)
{
    addNumbered(40);
    editor->load();
    editor->nextPage();
    EXPECT_EQ(editor->pageStart(), 19);
    EXPECT_EQ(editor->listRow(0), QStringLiteral("调19"));
    editor->nextPage();
    EXPECT_EQ(editor->pageStart(), 38);
    EXPECT_EQ(editor->listRow(1), QStringLiteral("调39"));
    EXPECT_EQ(editor->listRow(2), QString());
    editor->nextPage();  // 38 < 40: one more, empty page
    EXPECT_EQ(editor->pageStart(), 57);
    EXPECT_EQ(editor->listRow(0), QString());
    editor->nextPage();  // stops
    EXPECT_EQ(editor->pageStart(), 57);

    editor->previousPage();
    editor->choose(3);  // position 41: past the last title
    EXPECT_EQ(editor->title(), QString());
    editor->previousPage();
    editor->choose(3);  // the clicked row counts from the page shown
    EXPECT_EQ(editor->title(), QStringLiteral("调22"));
    for (int i = 0; i < 5; ++i)
        editor->previousPage();
    EXPECT_EQ(editor->pageStart(), 0);
}

TEST_F(EditorTest, PaletteAppendsToTheCurrentRowBehindTheScroll)
{
    editor->load();
    editor->appendSymbol(QStringLiteral("○"));  // row 0 before any row was clicked
    editor->appendSymbol(QStringLiteral("▲"));
    EXPECT_EQ(editor->patternLine(0), QStringLiteral("○▲"));

    editor->setCurrentRow(2);
    editor->setPatternBox(2, QStringLiteral("●"));
    editor->appendSymbol(QStringLiteral("⊙"));
    EXPECT_EQ(editor->patternBox(2), QStringLiteral("●⊙"));

    editor->scrollDown();  // lineCount 0: the rows move up by one line
    EXPECT_EQ(editor->scrollTop(), 1);
    editor->appendSymbol(QStringLiteral("△"));
    EXPECT_EQ(editor->patternLine(3), QStringLiteral("△"));
    EXPECT_EQ(editor->patternBox(1), QStringLiteral("●⊙"));
}

TEST_F(EditorTest, ScrollBlocksMoveTheThumbByTheirOwnSteps)
{
    addPattern(QStringLiteral("十行"), numberedLines(QStringLiteral("句"), 10));
    editor->load();
    editor->choose(0);
    ASSERT_EQ(editor->lineCount(), 10);

    const struct {
        bool down;
        double thumb;
        int scrollTop;
    } steps[] = {
        {true, 2532, 1},  {true, 3384, 2},  {true, 4236, 3},  {true, 5088, 4},  {true, 5940, 5},  {true, 6792, 6},
        {true, 6820, 6},  // past 6820: held there, the rows stay
        {false, 6320, 5}, {false, 5820, 4}, {false, 5320, 3}, {false, 4820, 2}, {false, 4320, 1}, {false, 3820, 0},
        {false, 3320, 0}, {false, 2820, 0}, {false, 2320, 0}, {false, 1820, 0}, {false, 1680, 0},
    };
    for (const auto& step : steps) {
        step.down ? editor->scrollDown() : editor->scrollUp();
        EXPECT_DOUBLE_EQ(editor->thumbTop(), step.thumb);
        EXPECT_EQ(editor->scrollTop(), step.scrollTop) << step.thumb;
    }
    EXPECT_EQ(editor->patternBox(0), QStringLiteral("句0"));
}

TEST_F(EditorTest, ScrollingWithoutLinesLeavesTheThumb)
{
    addPattern(QStringLiteral("一行"), QStringLiteral("○○●●"));
    editor->load();
    editor->choose(0);
    editor->scrollDown();
    editor->scrollDown();
    EXPECT_EQ(editor->scrollTop(), 2);
    editor->scrollUp();
    editor->scrollUp();
    editor->scrollUp();
    EXPECT_EQ(editor->scrollTop(), 0);
    EXPECT_DOUBLE_EQ(editor->thumbTop(), 1680);

    editor->pressThumb(90);
    editor->moveThumb(900);  // no lines: the thumb does not follow
    EXPECT_DOUBLE_EQ(editor->thumbTop(), 1680);
}

TEST_F(EditorTest, DraggedThumbSetsTheScrollFromItsTop)
{
    addPattern(QStringLiteral("三十八行"), numberedLines(QStringLiteral("句"), 38));
    editor->load();
    editor->choose(0);
    ASSERT_EQ(editor->lineCount(), 38);

    editor->moveThumb(500);  // not pressed yet
    EXPECT_DOUBLE_EQ(editor->thumbTop(), 1680);
    editor->pressThumb(90);
    editor->moveThumb(90 + 442);  // 442 twips down: Int(442 × 2 / 221)
    EXPECT_DOUBLE_EQ(editor->thumbTop(), 2122);
    EXPECT_EQ(editor->scrollTop(), 4);
    EXPECT_EQ(editor->patternBox(0), QStringLiteral("句4"));
    editor->moveThumb(90 + 100000);  // held at the bottom of the track
    EXPECT_DOUBLE_EQ(editor->thumbTop(), 6880);
    EXPECT_EQ(editor->scrollTop(), 47);
    editor->moveThumb(90 - 100000);
    EXPECT_DOUBLE_EQ(editor->thumbTop(), 1680);
    EXPECT_EQ(editor->scrollTop(), 0);
    editor->releaseThumb();
    editor->moveThumb(1000);
    EXPECT_DOUBLE_EQ(editor->thumbTop(), 1680);
}

TEST_F(EditorTest, ModifyKeepsEveryLineOfALongPattern)
{
    addPattern(QStringLiteral("长调"), numberedLines(QStringLiteral("句"), 25),
               numberedLines(QStringLiteral("例"), 25));
    addPattern(QStringLiteral("短调"), QStringLiteral("○○-●●-△-"));
    editor->load();
    editor->choose(0);
    editor->scrollDown();
    editor->setPatternBox(0, QStringLiteral("改"));  // line 1
    editor->setTitle(QStringLiteral("  长调新  "));
    const auto outcome = editor->modify();
    EXPECT_TRUE(outcome.stored);
    EXPECT_EQ(outcome.message, QStringLiteral("修改存储完毕!"));

    QString expected = numberedLines(QStringLiteral("句"), 25);
    expected.replace(QStringLiteral("句1-"), QStringLiteral("改-"));
    EXPECT_EQ(stored(QStringLiteral("长调新"), QStringLiteral("格律")), expected);
    EXPECT_EQ(stored(QStringLiteral("长调新"), QStringLiteral("正文")), numberedLines(QStringLiteral("例"), 25));
    EXPECT_EQ(editor->listRow(0), QStringLiteral("长调新"));

    // A short pattern still fills nineteen lines.
    editor->choose(1);
    ASSERT_TRUE(editor->modify().stored);
    EXPECT_EQ(stored(QStringLiteral("短调"), QStringLiteral("格律")), QStringLiteral("○○-●●-△") + QString(17, u'-'));
}

TEST_F(EditorTest, ModifyWithoutAPatternSaysNothingWasStored)
{
    addPattern(QStringLiteral("忆江南"), QStringLiteral("●○○-"));
    editor->load();
    editor->setTitle(QStringLiteral("别名"));
    auto outcome = editor->modify();
    EXPECT_FALSE(outcome.stored);
    EXPECT_NE(outcome.message, QStringLiteral("修改存储完毕!"));
    EXPECT_EQ(stored(QStringLiteral("忆江南"), QStringLiteral("格律")), QStringLiteral("●○○-"));

    // The chosen row was deleted meanwhile.
    editor->choose(0);
    ASSERT_TRUE(store->exec(QStringLiteral("delete from 常用词谱")));
    outcome = editor->modify();
    EXPECT_FALSE(outcome.stored);
    EXPECT_EQ(rows(), 0);
}

TEST_F(EditorTest, AddStoresANewRowThatTheListShows)
{
    addPattern(QStringLiteral("忆江南"), QStringLiteral("●○○-"));
    editor->load();
    editor->choose(0);
    editor->setTitle(QStringLiteral("望江南"));
    editor->setPatternBox(1, QStringLiteral("○●"));
    const auto outcome = editor->add();
    EXPECT_TRUE(outcome.stored);
    EXPECT_EQ(outcome.message, QStringLiteral("存储完毕!"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(stored(QStringLiteral("望江南"), QStringLiteral("格律")), QStringLiteral("●○○-○●") + QString(18, u'-'));
    EXPECT_EQ(editor->listRow(1), QStringLiteral("望江南"));
    EXPECT_EQ(editor->listRow(0), QStringLiteral("忆江南"));  // the reload drops the mark
    EXPECT_EQ(editor->title(), QString());
    EXPECT_EQ(editor->id(), QString());
    EXPECT_EQ(editor->patternBox(0), QString());
}

TEST_F(EditorTest, AddWithoutATitleStoresNothingAndKeepsTheBoxes)
{
    editor->load();
    editor->setPatternBox(0, QStringLiteral("○○"));
    editor->setTitle(QStringLiteral("   "));
    const auto outcome = editor->add();
    EXPECT_FALSE(outcome.stored);
    EXPECT_NE(outcome.message, QStringLiteral("存储完毕!"));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(editor->patternBox(0), QStringLiteral("○○"));
}

TEST_F(EditorTest, ARefusingStoreIsReportedAndTheFormKept)
{
    addPattern(QStringLiteral("忆江南"), QStringLiteral("●○○-"));
    editor->load();
    editor->choose(0);
    editor->setPatternBox(0, QStringLiteral("○○"));
    ASSERT_TRUE(store->exec(QStringLiteral("drop table 常用词谱")));

    for (const auto& outcome : {editor->modify(), editor->add()}) {
        EXPECT_FALSE(outcome.stored);
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("常用词谱"))) << outcome.message.toStdString();
    }
    EXPECT_EQ(editor->title(), QStringLiteral("忆江南"));
    EXPECT_EQ(editor->patternBox(0), QStringLiteral("○○"));
}

TEST_F(EditorTest, RemoveNeedsAChosenPatternAndAYes)
{
    addPattern(QStringLiteral("甲"), QStringLiteral("○-"));
    addPattern(QStringLiteral("乙"), QStringLiteral("●-"));
    editor->load();
    EXPECT_FALSE(editor->canRemove());

    editor->choose(0);
    editor->showTitleInLabel2();
    EXPECT_EQ(editor->label2Caption(), QStringLiteral("甲"));
    ASSERT_TRUE(editor->canRemove());
    editor->remove(false);  // No: nothing deleted, the form is emptied
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(editor->label2Caption(), QString());
    EXPECT_EQ(editor->title(), QString());
    EXPECT_FALSE(editor->canRemove());

    editor->choose(0);
    editor->remove(true);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(editor->listRow(0), QStringLiteral("乙"));
    EXPECT_EQ(editor->listRow(1), QString());
    EXPECT_EQ(editor->patternBox(0), QString());
    EXPECT_FALSE(editor->canRemove());
}

TEST_F(EditorTest, RefreshReloadsButKeepsThePageStart)
{
    addNumbered(30);
    editor->load();
    editor->nextPage();
    editor->choose(0);
    addPattern(QStringLiteral("新调"));
    editor->refresh();
    EXPECT_EQ(editor->count(), 31);
    EXPECT_EQ(editor->listRow(0), QStringLiteral("调0"));
    EXPECT_EQ(editor->title(), QString());
    EXPECT_EQ(editor->id(), QString());
    EXPECT_EQ(editor->patternBox(0), QString());
    editor->nextPage();  // continues from the page shown before
    EXPECT_EQ(editor->pageStart(), 38);
}

TEST_F(EditorTest, ClearEmptiesTheFormButKeepsTheList)
{
    addPattern(QStringLiteral("十行"), numberedLines(QStringLiteral("句"), 10));
    editor->load();
    editor->choose(0);
    editor->scrollDown();
    editor->clear();
    EXPECT_EQ(editor->listRow(0), QStringLiteral("●十行"));
    EXPECT_DOUBLE_EQ(editor->thumbTop(), 1680);
    EXPECT_EQ(editor->patternLine(0), QString());
    EXPECT_EQ(editor->title(), QString());
    EXPECT_FALSE(editor->canRemove());
}

}  // namespace
