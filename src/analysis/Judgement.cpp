#include "Judgement.h"

#include "Metre.h"
#include "ToneTable.h"
#include "store/CharacterStore.h"
#include "text/PlainText.h"

namespace quillora::analysis {

namespace {

const QString kRhymeHeader = QStringLiteral(" 判断韵脚");
const QString kToneLegend = QStringLiteral("○：平韵  ●：仄韵    ※：平仄两读");
const QString kPatternLegend = QStringLiteral("★：正确  ¤：错误  ※：平仄两读具体分析");
const QString kRhymeOnlyLegend = QStringLiteral("判断押韵");

const QString kWrongTone = QStringLiteral(" *存在平仄错误！");
const QString kWrongCharacterCount = QStringLiteral(" *存在字数错误!");
const QString kWrongLineCount = QStringLiteral(" *存在行数错误!");
const QString kBothReadings = QStringLiteral(" *有平仄两用字，请具体分析!");
const QString kRhymeChange = QStringLiteral(" *存在换韵情况,请分析!");

}  // namespace

Judgement judge(const ComposeBoxes& before, const ToneSource& source, JudgementDetail* detail)
{
    Judgement result;
    result.boxes = before;
    ComposeBoxes& b = result.boxes;
    b.Text2 = text::toCrLf(b.Text2);
    b.Text5 = text::toCrLf(b.Text5);
    b.Text6 = text::toCrLf(b.Text6);
    JudgementDetail scratch;
    JudgementDetail& d = detail ? *detail : scratch;
    d = JudgementDetail {};

    b.Text13 = kRhymeHeader;
    b.Text12.clear();
    b.Label4.clear();

    bool rhymeChanged = false;
    d.book = rhymeBookFromName(b.Command2);
    // A box naming no book skips the columns: what follows then works on the
    // tone column as it stood.
    if (d.book) {
        b.Text2 = text::trimBlanks(b.Text2);
        b.Text5 = text::trimBlanks(b.Text5);
        const ToneLookup* table = source(*d.book);
        if (!table)
            return result;

        b.Label2 = kToneLegend;
        b.Text8.clear();
        const Text poem = toText(b.Text2);
        b.Text6 = toQString(toneColumn(poem, *table));

        b.Label3 = kRhymeOnlyLegend;
        RhymeLines rhymes = JudgeRhymes(toText(b.Text5), poem, *table);
        b.Text12 = rhymes.lines;
        rhymeChanged = rhymes.rhymeChanged;
        d.groupColumn = std::move(rhymes.groups);
        d.feet = std::move(rhymes.feet);
    }
    b.Text8.clear();

    bool bothReadings = false;
    if (!b.Text4.isEmpty() && !b.Label1_1.isEmpty()) {
        b.Label3 = kPatternLegend;
        const PatternColumn column = patternColumn(toText(b.Text5), toText(b.Text6));
        b.Text8 = toQString(column.marks);
        if (column.wrongTone) {
            b.Label4 = kWrongTone;
            d.messages << kWrongTone;
        }
        bothReadings = column.bothReadings;
    }
    if (b.Label2.isEmpty() || b.Label1_1.isEmpty())
        b.Label3.clear();

    const Text poem = toText(b.Text2);
    const Text pattern = toText(b.Text5);
    if (characterCount(poem) != characterCount(pattern))
        d.messages << kWrongCharacterCount;
    if (lineCount(poem) != lineCount(pattern))
        d.messages << kWrongLineCount;
    if (bothReadings)
        d.messages << kBothReadings;
    if (rhymeChanged)
        d.messages << kRhymeChange;
    const Text repeated = repeatedCharacters(poem);
    if (!repeated.empty())
        d.messages << QStringLiteral("有重复文字：(") + toQString(repeated) + QStringLiteral(")") +
                          QStringLiteral("请酌定。");
    // Label4 held at most the wrong-tone message, which comes first.
    b.Label4 = d.messages.join(QString());

    result.showFrame4 = true;
    return result;
}

struct Judge::Cached {
    ToneTable table;
    quint64 generation = 0;
    qlonglong dataVersion = -1;
};

Judge::Judge(store::CharacterStore& store) : store_(store) { }

Judge::~Judge() = default;

Judgement Judge::run(const ComposeBoxes& before)
{
    return run(before, nullptr);
}

Judgement Judge::run(const ComposeBoxes& before, JudgementDetail* detail)
{
    return judge(
        before, [this](RhymeBook book) -> const ToneLookup* { return table(book); }, detail);
}

const ToneTable* Judge::table(RhymeBook book)
{
    // The store counts the changes made through it; data_version moves when
    // another connection has written to the file.
    qlonglong dataVersion = -1;
    if (store_.Open(QStringLiteral("PRAGMA data_version"))) {
        dataVersion = store_.field(QStringLiteral("data_version")).toLongLong();
        store_.Close();
    }
    auto& cached = cache_[static_cast<std::size_t>(book)];
    if (cached && dataVersion >= 0 && cached->generation == store_.generation() && cached->dataVersion == dataVersion)
        return &cached->table;

    cached.reset();
    auto fresh = std::make_unique<Cached>();
    if (!fresh->table.LoadToneTable(store_, book))
        return nullptr;
    fresh->generation = store_.generation();
    fresh->dataVersion = dataVersion;
    cached = std::move(fresh);
    return &cached->table;
}

}  // namespace quillora::analysis
