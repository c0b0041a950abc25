#include "Fixture.h"

#include "analysis/Judgement.h"
#include "analysis/Rules.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillora::analysis {
namespace {

using testing::Rows;

// Rows of a book from groups and their characters; in 平水韵 a group up to 31
// is level, and a character under two groups has two readings.
struct Group {
    int number;
    const char* characters;
    const char* tone = nullptr;  // the stored code; by the group when not given
};

ToneTable table(RhymeBook book, std::initializer_list<Group> groups)
{
    Rows rows;
    for (const Group& g : groups) {
        const QString tone = g.tone ? QString::fromUtf8(g.tone) : QString::fromUtf8(g.number <= 31 ? "0" : "1");
        for (const char32_t c : QString::fromUtf8(g.characters).toUcs4())
            rows.push_back({QString::fromUcs4(&c, 1), QString::number(g.number), tone});
    }
    return ToneTable(book, rows);
}

// Every character of the poems below, by its 平水韵 group.
const ToneTable& pingshui()
{
    static const ToneTable t = table(RhymeBook::Pingshuiyun,
                                     {
                                         // rhyme feet
                                         {1, "东风中红空功"},
                                         {2, "冬峰钟松"},
                                         {11, "哀回来台杯"},
                                         {14, "原昏喧浑猿繁"},
                                         {16, "间还山"},
                                         {22, "斜家花车沙"},
                                         {23, "阳长霜王芳常黄"},
                                         {27, "秋流舟留头游"},
                                         {28, "深心金簪今林"},
                                         // other level characters
                                         {2, "烽重"},
                                         {4, "时辞随悲儿"},
                                         {6, "归飞"},
                                         {7, "书渔于"},
                                         {8, "驱无枫"},
                                         {12, "春人新"},
                                         {13, "云君孙"},
                                         {15, "寒难看艰"},
                                         {17, "天年边烟前连泉千莲"},
                                         {18, "朝萧"},
                                         {20, "高搔"},
                                         {21, "河过"},
                                         {24, "城惊更明生停轻清声"},
                                         {26, "登胜陵"},
                                         {29, "三"},
                                         // oblique: 入, 上, 去; 更 过 看 胜 重 also read level above
                                         {92, "不适夕国月白一日石竹叶急落木作客百独浊歇欲"},
                                         {100, "雪别节"},
                                         {50, "晚古限好只是近在草感鸟火抵短雨后女动下自可彩里两已远有滚酒老倒潦苦水马"},
                                         {68, "向意破溅泪恨万气照浣帝岸住径处坐爱二啸渚尽病鬓去树上看过更胜重"},
                                     });
    return t;
}

std::vector<std::string> notes(const std::vector<RuleNote>& list)
{
    std::vector<std::string> out;
    for (const RuleNote& n : list)
        out.push_back(std::to_string(n.line) + "." + std::to_string(n.pos) + " " + n.kind.toStdString());
    return out;
}

RulesVerdict rules(const char* poem, const ToneTable& book = pingshui(), const QString& tune = QString())
{
    return judgeByRules(toText(QString::fromUtf8(poem)), tune, {}, RulesBooks {&book, nullptr});
}

using Notes = std::vector<std::string>;

struct Case {
    const char* name;
    const char* poem;
    const char* form;
    Notes faults;
    Notes licensed;
};

class RulesCases : public ::testing::TestWithParam<Case> { };

TEST_P(RulesCases, FormFaultsAndLicences)
{
    const Case& c = GetParam();
    const RulesVerdict v = rules(c.poem);
    EXPECT_EQ(v.form.toStdString(), c.form);
    EXPECT_EQ(notes(v.faults), c.faults);
    EXPECT_EQ(notes(v.licensed), c.licensed);
    EXPECT_EQ(v.ok, c.faults.empty());
}

// Classics pass in the right form with the licences they use.
INSTANTIATE_TEST_SUITE_P(
    Classics, RulesCases,
    ::testing::Values(
        Case {"登乐游原",
              "向晚意不适，驱车登古原。夕阳无限好，只是近黄昏。",
              "五绝仄起首句不入韵",
              {},
              {"1.3 对句相救", "1.4 对句相救", "2.3 对句相救"}},
        Case {"春望",
              "国破山河在，城春草木深。感时花溅泪，恨别鸟惊心。烽火连三月，家书抵万金。白头搔更短，浑欲不胜簪。",
              "五律仄起首句不入韵",
              {},
              {"7.4 两读", "8.4 两读"}},
        Case {"山居秋暝",
              "空山新雨后，天气晚来秋。明月松间照，清泉石上流。竹喧归浣女，莲动下渔舟。随意春芳歇，王孙自可留。",
              "五律平起首句不入韵",
              {},
              {}},
        Case {"早发白帝城",
              "朝辞白帝彩云间，千里江陵一日还。两岸猿声啼不住，轻舟已过万重山。",
              "七绝平起首句入韵",
              {},
              {"4.4 两读", "4.6 两读"}},
        Case {"山行", "远上寒山石径斜，白云生处有人家。停车坐爱枫林晚，霜叶红于二月花。", "七绝仄起首句入韵", {}, {}},
        Case {"登高",
              "风急天高猿啸哀，渚清沙白鸟飞回。无边落木萧萧下，不尽长江滚滚来。万里悲秋常作客，百年多病独登台。"
              "艰难苦恨繁霜鬓，潦倒新停浊酒杯。",
              "七律仄起首句入韵",
              {},
              {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });

// A plain 五律 (仄起, first line unrhymed) with one line or one foot changed at a time.
constexpr const char* kPlain =
    "月雪天山水，春花马草风。天山春水月，雪木马花中。草树年人去，花年日月红。人年天树草，木日远春东。";

INSTANTIATE_TEST_SUITE_P(
    MadeUp, RulesCases,
    ::testing::Values(
        Case {"plain", kPlain, "五律仄起首句不入韵", {}, {}},
        Case {"孤平", "月雪天山水，月花马草风。天山春水月，雪木马花中。", "五绝仄起首句不入韵", {"2.1 孤平"}, {}},
        Case {"本句自救",
              "月雪天山水，月花天草风。天山春水月，雪木马花中。",
              "五绝仄起首句不入韵",
              {},
              {"2.1 本句自救", "2.3 本句自救"}},
        Case {"三平尾", "月雪天山水，春花马草风。天山春水月，雪木天花中。", "五绝仄起首句不入韵", {"4.3 三平尾"}, {}},
        Case {
            "拗而不救", "月雪天木水，春花马草风。天山春水月，雪木马花中。", "五绝仄起首句不入韵", {"1.4 拗而不救"}, {}},
        Case {"对句相救",
              "月雪天木水，春花天草风。天山春水月，雪木马花中。",
              "五绝仄起首句不入韵",
              {},
              {"1.4 对句相救", "2.3 对句相救"}},
        Case {"小拗", "月雪马山水，春花马草风。天山春水月，雪木马花中。", "五绝仄起首句不入韵", {}, {"1.3 小拗"}},
        Case {"特拗",
              "月雪天山水，春花马草风。天山马春月，雪木马花中。",
              "五绝仄起首句不入韵",
              {},
              {"3.3 特拗", "3.4 特拗"}},
        Case {"特拗 with the first position oblique",
              "月雪天山水，春花马草风。月山马春月，雪木马花中。",
              "五绝仄起首句不入韵",
              {"3.4 拗而不救"},
              {}},
        Case {"三仄尾", "月雪天山水，春花马草风。天山马水月，雪木马花中。", "五绝仄起首句不入韵", {}, {"3.3 三仄尾"}},
        Case {"出句末字平",
              "月雪天山水，春花马草风。天山春水天，雪木马花中。",
              "五绝仄起首句不入韵",
              {"3.5 出句末字平"},
              {}},
        Case {"失对", "月雪天山水，雪木马花风。草树年人去，花年日月中。", "五绝仄起首句不入韵", {"2.2 失对"}, {}},
        Case {"失粘", "月雪天山水，春花马草风。草树年人去，花年日月中。", "五绝仄起首句不入韵", {"3.2 失粘"}, {}},
        Case {"一个字失粘", "月雪天山水，春花马草风。天树春水月，雪木马花中。", "五绝仄起首句不入韵", {"3.2 失粘"}, {}},
        Case {"平仄", "月雪天山水，春花马草风。天山春水月，雪木马木中。", "五绝仄起首句不入韵", {"4.4 平仄"}, {}},
        Case {"出韵", "月雪天山水，春花马草风。天山春水月，雪木马花阳。", "五绝仄起首句不入韵", {"4.5 出韵"}, {}},
        Case {"重韵", "月雪天山水，春花马草风。天山春水月，雪木马花风。", "五绝仄起首句不入韵", {"4.5 重韵"}, {}},
        Case {"首句借邻韵",
              "雪木马花冬，春花马草风。天山春水月，雪日远春中。",
              "五绝仄起首句入韵",
              {},
              {"1.5 首句借邻韵"}},
        Case {"a far first foot",
              "雪木马花阳，春花马草风。天山春水月，雪日远春中。",
              "五绝仄起首句入韵",
              {"1.5 出韵"},
              {}},
        Case {"两读", "月雪天山水，春花马草风。天山春看月，雪木马花中。", "五绝仄起首句不入韵", {}, {"3.4 两读"}},
        Case {"字数", "月雪天山水，春花马草风雨。天山春水月，雪木马花中。", "五绝仄起首句不入韵", {"2.0 字数"}, {}},
        Case {"句数", "月雪天山水，春花马草风。天山春水月。", "", {"0.0 句数"}, {}},
        Case {"排律",
              "月雪天山水，春花马草风。天山春水月，雪木马花中。草树年人去，花年日月红。人年天树草，木日远春东。"
              "月雪天山水，春花马草功。",
              "五言排律仄起首句不入韵",
              {},
              {}},
        Case {"仄韵", "天山春水雪，月日花天别。草树马人年，花年春木节。", "五绝仄韵平起首句入韵", {}, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });

// The faults no licence excuses: in a poem with no licence, a flipped second
// position or a foot moved to a far group never passes, in five and seven characters.
TEST(Rules, OneToneFlippedAtTheSecondPositionNeverPasses)
{
    const ToneTable& book = pingshui();
    const QString seven = QStringLiteral("远上寒山石径斜，白云生处有人家。停车坐爱枫林晚，霜叶红于二月花。");
    for (const QString& poem : {QString::fromUtf8(kPlain), seven}) {
        const std::vector<Text> lines = verseLines(toText(poem), true);
        ASSERT_TRUE(rules(poem.toUtf8().constData()).ok) << poem.toStdString();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::vector<Text> changed = lines;
            const bool level = book.readingsOf(changed[i][1]).front().group <= 31;
            changed[i][1] = level ? U'木' : U'天';
            const auto form = findForm(changed, book);
            ASSERT_TRUE(form);
            EXPECT_FALSE(judgeRegulated(changed, *form, book).ok) << poem.toStdString() << " line " << i + 1;
        }
        for (std::size_t i = 1; i < lines.size(); i += 2) {
            std::vector<Text> changed = lines;
            changed[i].back() = U'阳';
            const auto form = findForm(changed, book);
            ASSERT_TRUE(form);
            EXPECT_FALSE(judgeRegulated(changed, *form, book).ok) << poem.toStdString() << " foot " << i + 1;
        }
    }
}

TEST(Rules, RhymeIsReadInContext)
{
    // 逢 is listed in 东, 冬 and 江: among feet in 冬 it counts in 冬.
    const ToneTable book =
        table(RhymeBook::Pingshuiyun, {{1, "逢"}, {2, "逢峰钟松"}, {3, "逢"}, {17, "天山春花"}, {92, "月雪木马草树"}});
    const RulesVerdict v = rules("月雪天山水，春花马草峰。天山春雪月，雪木马花逢。", book);
    EXPECT_TRUE(v.faults.empty()) << notes(v.faults).front();
}

TEST(Rules, AFirstFootWithTwoReadingsBreaksATie)
{
    // 回乡偶书: 衰 is only in 支, 来 in 灰, and 回 is read in 灰 or in 队.
    // The first line rhymes, and 衰 is the foot out of the group.
    const ToneTable book = table(RhymeBook::Pingshuiyun, {{11, "回来"},
                                                          {4, "衰离儿"},
                                                          {23, "乡相"},
                                                          {28, "音"},
                                                          {7, "无"},
                                                          {20, "毛"},
                                                          {22, "家"},
                                                          {1, "童"},
                                                          {2, "从"},
                                                          {21, "何"},
                                                          {73, "回"},
                                                          {50, "少小老改"},
                                                          {68, "大鬓见笑问处"},
                                                          {92, "不识客"}});
    const RulesVerdict v = rules("少小离家老大回，乡音无改鬓毛衰。儿童相见不相识，笑问客从何处来。", book);
    EXPECT_EQ(v.form.toStdString(), "七绝仄起首句入韵");
    EXPECT_EQ(notes(v.faults), Notes {"2.7 出韵"});
}

TEST(Rules, NeighboursOnlyInPingshui)
{
    // 中华新韵 has its own groups and no neighbours to borrow from.
    const ToneTable xinyun =
        table(RhymeBook::ZhonghuaXinyun,
              {{1, "冬", "0"}, {2, "风中", "0"}, {3, "花春天山", "0"}, {4, "雪木马草月水日远", "1"}});
    const RulesVerdict v = rules("雪木马花冬，春花马草风。天山春水月，雪日远春中。", xinyun);
    EXPECT_EQ(notes(v.faults), Notes {"1.5 出韵"});
}

TEST(Rules, FormsHaveTheirNamesAndPatterns)
{
    for (const int lines : {4, 8, 12}) {
        for (const int size : {5, 7}) {
            for (const bool start : {true, false}) {
                for (const bool first : {true, false}) {
                    for (const bool level : {true, false}) {
                        const RegulatedForm form {size, lines, start, first, level};
                        EXPECT_EQ(RegulatedForm::fromName(form.name(), lines), form) << form.name().toStdString();
                        EXPECT_EQ(form.inPatternBook(), level && lines != 12);
                    }
                }
            }
        }
    }
    // The rows of 常用词谱 follow from the rules.
    const RegulatedForm qilv {7, 8, true, false, true};
    EXPECT_EQ(qilv.name(), QStringLiteral("七律平起首句不入韵"));
    EXPECT_EQ(toQString(qilv.patternLine(0)) + toQString(qilv.patternLine(1)) + toQString(qilv.patternLine(2)),
              QStringLiteral("◎○⊙●○○●⊙●○○●●△⊙●◎○○●●"));
    const RegulatedForm wujue {5, 4, true, true, true};
    EXPECT_EQ(toQString(wujue.patternLine(0)) + toQString(wujue.patternLine(1)), QStringLiteral("○○●●△⊙●●○△"));
}

TEST(Rules, VerseLinesDropPunctuationAndAnnotations)
{
    const std::vector<Text> lines =
        verseLines(U"\uFEFF白日依山尽，黄河入海流。\r\n欲穷千里目（韵）；\n更上一□楼…", true);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], U"黄河入海流");
    EXPECT_EQ(lines[2], U"欲穷千里目");
    EXPECT_EQ(lines[3], U"更上一□楼");
    // A ci keeps its text lines whole.
    EXPECT_EQ(verseLines(U"春花秋月，何时了\r\n", false), std::vector<Text> {U"春花秋月何时了"});
}

TEST(Rules, UnknownCharactersAreNotFaults)
{
    const RulesVerdict v = rules("月雪□山水，春花马草风。天山春水月，雪木马花中。");
    EXPECT_TRUE(v.ok);
}

// Ci rhyme by 词林正韵 部 within each run of one kind of rhyme symbol.
TEST(Rules, CiRhymeBySections)
{
    const ToneTable book = table(RhymeBook::Pingshuiyun,
                                 {{1, "东风"}, {2, "冬"}, {23, "阳"}, {17, "天"}, {32, "董"}, {61, "送"}, {92, "木"}});
    const std::vector<Text> pattern = {U"○△", U"○△", U"●▲", U"●▲", U"○△"};
    const RulesBooks books {&book, nullptr};
    // 东 and 冬 share 第一部; 董 (上) and 送 (去) rhyme together; the change to ▲ is the tune's.
    const RulesVerdict v = judgeCi({U"天东", U"天冬", U"木董", U"木送", U"天风"}, pattern, books);
    EXPECT_EQ(notes(v.faults), Notes {});
    // 阳 (第二部) inside the level run is out of rhyme.
    EXPECT_EQ(notes(judgeCi({U"天东", U"天阳", U"木董", U"木送", U"天风"}, pattern, books).faults), Notes {"2.2 出韵"});
    // With a 词林正韵 table its 部 decide.
    const ToneTable cilin = table(RhymeBook::Cilin, {{1, "东", "0"}, {2, "冬", "0"}, {1, "风", "0"}});
    EXPECT_EQ(notes(judgeCi({U"天东", U"天冬", U"木董", U"木送", U"天风"}, pattern, RulesBooks {&book, &cilin}).faults),
              Notes {"2.2 出韵"});
    // Neighbouring 部 that Song ci rhyme together (灰 split between 第三部 and
    // 第五部, -n with -ng) are a licence; a far 部 stays a fault.
    const ToneTable split =
        table(RhymeBook::Cilin,
              {{3, "杯回", "0"}, {5, "来", "0"}, {6, "人", "0"}, {11, "声", "0"}, {2, "阳", "0"}, {12, "天", "0"}});
    const RulesVerdict near = judgeCi({U"天杯", U"天回", U"天来"}, {U"○△", U"○△", U"○△"}, RulesBooks {&split, &split});
    EXPECT_EQ(notes(near.faults), Notes {});
    EXPECT_EQ(notes(near.licensed), Notes {"3.2 邻部通押"});
    EXPECT_EQ(notes(judgeCi({U"天人", U"天人", U"天声"}, {U"○△", U"○△", U"○△"}, RulesBooks {&split, &split}).licensed),
              Notes {"3.2 邻部通押"});
    EXPECT_EQ(notes(judgeCi({U"天杯", U"天回", U"天阳"}, {U"○△", U"○△", U"○△"}, RulesBooks {&split, &split}).faults),
              Notes {"3.2 出韵"});
    // A 律句 of a ci may rescue itself as regulated verse does (仄仄仄平平仄平
    // for 仄仄平平仄仄平); without the level fifth it stays a fault.
    const RulesVerdict rescued = judgeCi({U"木木木天天木天"}, {U"⊙●○○●●△"}, books);
    EXPECT_EQ(notes(rescued.faults), Notes {});
    EXPECT_EQ(notes(rescued.licensed), (Notes {"1.3 本句自救", "1.5 本句自救"}));
    EXPECT_EQ(notes(judgeCi({U"木木木天木木天"}, {U"⊙●○○●●△"}, books).faults), Notes {"1.3 平仄"});
    // Counts and tones against the pattern.
    EXPECT_EQ(notes(judgeCi({U"木东", U"天冬天", U"木董"}, pattern, books).faults),
              (Notes {"0.0 句数", "1.1 平仄", "2.0 字数"}));
}

TEST(Rules, VerdictInPlainWords)
{
    const RulesVerdict v = rules("月雪天木水，春花天草风。天山春水月，雪木马花阳。");
    const QStringList words = verdictLines(v);
    ASSERT_EQ(words.size(), 4);
    EXPECT_EQ(words[0], QStringLiteral("不合律（五绝仄起首句不入韵）"));
    EXPECT_TRUE(words[1].startsWith(QStringLiteral("第4句第5字 出韵："))) << words[1].toStdString();
    EXPECT_TRUE(words[2].startsWith(QStringLiteral("第1句第4字 可用对句相救："))) << words[2].toStdString();
}

// The bundled 平水韵.
class BundledBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString file = QStringLiteral(QUILLORA_BUNDLED_DB);
        if (!QFileInfo(file).isFile())
            GTEST_SKIP() << "no bundled database at " << file.toStdString();
        store_ = std::make_unique<store::CharacterStore>(file, store::databasePassword());
        ASSERT_TRUE(store_->connect());
        judge_ = std::make_unique<Judge>(*store_);
        book_ = judge_->table(RhymeBook::Pingshuiyun);
        ASSERT_NE(book_, nullptr);
    }
    std::unique_ptr<store::CharacterStore> store_;
    std::unique_ptr<Judge> judge_;
    const ToneTable* book_ = nullptr;
};

TEST_F(BundledBook, ClassicsPass)
{
    // 不 is read in 入声 although the book also lists it in 尤.
    RulesVerdict v = rules("向晚意不适，驱车登古原。夕阳无限好，只是近黄昏。", *book_);
    EXPECT_TRUE(v.ok);
    EXPECT_EQ(v.form, QStringLiteral("五绝仄起首句不入韵"));
    EXPECT_EQ(v.book, QStringLiteral("常用词谱"));
    EXPECT_EQ(notes(v.licensed), (Notes {"1.3 对句相救", "1.4 对句相救", "2.3 对句相救"}));
    v = rules("空山新雨后，天气晚来秋。明月松间照，清泉石上流。竹喧归浣女，莲动下渔舟。随意春芳歇，王孙自可留。",
              *book_);
    EXPECT_TRUE(v.ok) << (v.faults.empty() ? std::string() : notes(v.faults).front());
    EXPECT_EQ(v.form, QStringLiteral("五律平起首句不入韵"));
    v = rules("风急天高猿啸哀，渚清沙白鸟飞回。无边落木萧萧下，不尽长江滚滚来。万里悲秋常作客，百年多病独登台。"
              "艰难苦恨繁霜鬓，潦倒新停浊酒杯。",
              *book_);
    EXPECT_TRUE(v.ok) << (v.faults.empty() ? std::string() : notes(v.faults).front());
}

// The sixteen regulated rows of the bundled 常用词谱 are the patterns the rules make.
TEST_F(BundledBook, PatternBookRowsFollowTheRules)
{
    for (const int lines : {4, 8}) {
        for (const int size : {5, 7}) {
            for (const bool start : {true, false}) {
                for (const bool first : {true, false}) {
                    const RegulatedForm form {size, lines, start, first, true};
                    ASSERT_TRUE(store_->Open(QStringLiteral("select *from 常用词谱 where 篇名=?"), form.name()));
                    ASSERT_GT(store_->RecordCount(), 0) << form.name().toStdString();
                    const QString stored = store_->text(QStringLiteral("格律"));
                    store_->Close();
                    QString made;
                    for (const Text& line : form.pattern())
                        made += toQString(line) + u'-';
                    EXPECT_EQ(made, stored) << form.name().toStdString();
                }
            }
        }
    }
}

TEST_F(BundledBook, AFlippedToneFails)
{
    const RulesVerdict v =
        rules("空山新雨后，天气晚来秋。明月松间照，清泉石上流。竹喧归浣女，莲动下渔舟。随意春芳歇，王孙自可留。",
              *book_, QStringLiteral("五律平起首句不入韵"));
    EXPECT_TRUE(v.ok);
    EXPECT_FALSE(
        rules("空山新雨后，天气晚来秋。明月松间照，清泉石上流。竹喧归浣女，莲花下渔舟。随意春芳歇，王孙自可留。",
              *book_)
            .ok);
}

}  // namespace
}  // namespace quillora::analysis
