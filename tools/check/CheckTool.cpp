#include "CheckTool.h"

#include "analysis/TuneVerdict.h"

#include "QuilloraVersion.h"

#include "analysis/Metre.h"
#include "analysis/RhymeBook.h"
#include "analysis/ToneTable.h"
#include "store/CharacterStore.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <sys/stat.h>

namespace quillora::tools::check {

using analysis::ComposeBoxes;
using analysis::Judgement;
using analysis::JudgementDetail;
using analysis::PatternPick;

namespace {

void write(QIODevice& device, const QString& text)
{
    device.write(text.toUtf8());
}

QString jsonString(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

// A lone CR (old Mac files) breaks a line as CR LF does.
QString withLineBreaks(QString text)
{
    for (qsizetype i = text.indexOf(u'\r'); i >= 0; i = text.indexOf(u'\r', i + 1)) {
        if (i + 1 >= text.size() || text[i + 1] != u'\n')
            text[i] = u'\n';
    }
    return text;
}

bool nothingToJudge(const QString& poem)
{
    return poem.trimmed().isEmpty();
}

const QString kNothingToJudge = QStringLiteral("没有可判断的诗句");

QString tooLongMessage()
{
    return QStringLiteral("the poem is longer than %1 KB: not judged").arg(kMaxPoemBytes / 1024);
}

QString unknownBookMessage(const QString& book)
{
    return QStringLiteral("unknown rhyme book '%1' (use 中华新韵, 平水韵, 词林正韵 or 中华通韵)").arg(book);
}

QString unknownPatternBookMessage(const QString& book)
{
    return QStringLiteral("unknown pattern book '%1' (use %2)")
        .arg(book, analysis::kPatternBooks.join(QStringLiteral(", ")));
}

const QString kAutoTune = QStringLiteral("auto");

// Looks tunes up once per pattern book and name.
class TuneBook {
public:
    explicit TuneBook(store::CharacterStore& store) : store_(store) { }

    // False with a message when the tune is unknown or cannot be read;
    // *databaseFailed tells the two apart. `book` is a pattern-book table.
    bool pick(const QString& book, const QString& name, std::optional<PatternPick>& pick, QString* error,
              bool* databaseFailed)
    {
        *databaseFailed = false;
        if (name.isEmpty()) {
            pick.reset();
            return true;
        }
        const QString key = book + u'\n' + name;
        auto it = picks_.constFind(key);
        if (it == picks_.constEnd()) {
            bool failed = false;
            const auto found = findTune(store_, book, name, &failed);
            if (failed) {
                *databaseFailed = true;
                *error = QStringLiteral("cannot read %1: ").arg(book) + store_.lastError();
                return false;
            }
            it = picks_.insert(key, found);
        }
        if (!*it) {
            *error = QStringLiteral("unknown tune '%1': no %2 row has this 篇名").arg(name, book);
            return false;
        }
        pick = *it;
        return true;
    }

    // Every form of every tune, for the verdict on a ci.
    const QVector<analysis::TuneForm>& forms() { return forms_.forms(store_); }

private:
    store::CharacterStore& store_;
    QHash<QString, std::optional<PatternPick>> picks_;
    analysis::TuneFormCache forms_;
};

// One poem judged as asked: the tune looked up or found, the judgement, and
// the rules verdict when it was asked for.
struct Checked {
    Judgement judgement;
    JudgementDetail detail;
    std::optional<QString> foundTune;  // set when the tune was "auto"
    std::optional<analysis::RulesVerdict> rules;
};

// False with a message when the poem cannot be judged; *databaseFailed tells
// a store failure from a bad request.
bool check(const QString& poem, const QString& bookName, const QString& patternBook, const QString& tune,
           const QString& title, bool withRules, analysis::Judge& judge, TuneBook& tunes, store::CharacterStore& store,
           Checked& out, QString* error, bool* databaseFailed)
{
    *databaseFailed = false;
    const analysis::RhymeBook book = *analysis::rhymeBookFromName(bookName);
    const auto bookFailed = [&] {
        *databaseFailed = true;
        *error = QStringLiteral("cannot read the rhyme book %1 (not a Quillora database?): %2")
                     .arg(bookName, store.lastError());
        return false;
    };
    // The book is fetched once: each fetch asks the store whether it changed.
    const analysis::ToneTable* table = judge.table(book);
    if (!table)
        return bookFailed();
    std::optional<PatternPick> pick;
    QString tuneName = tune;
    std::vector<analysis::Text> lines;
    std::optional<analysis::RegulatedForm> form;
    if (tune == kAutoTune) {
        lines = analysis::verseLines(analysis::toText(poem), true);
        form = analysis::findForm(lines, *table);
        tuneName = form ? form->name() : QString();
        out.foundTune = tuneName;
        if (form && form->inPatternBook() &&
            !tunes.pick(analysis::kCommonPatternBook, tuneName, pick, error, databaseFailed) && *databaseFailed)
            return false;
        if (form && !pick) {
            // A form without a row of its own: the pattern the rules make.
            QString patternText;
            for (const analysis::Text& line : form->pattern())
                patternText += analysis::toQString(line) + QStringLiteral("\r\n");
            pick = PatternPick {tuneName, patternText + QStringLiteral("\r\n"), QString()};
        }
    } else if (!tunes.pick(patternBook, tune, pick, error, databaseFailed)) {
        return false;
    }
    out.judgement = analysis::judge(
        composeBoxes(poem, bookName, pick, title),
        [table](analysis::RhymeBook) -> const analysis::ToneLookup* { return table; }, &out.detail);
    if (!out.judgement.showFrame4)
        return bookFailed();
    if (withRules) {
        // 词林正韵 only for a ci: regulated verse rhymes by the active book alone.
        const bool regulated =
            tuneName.isEmpty() || tuneName == kAutoTune || analysis::RegulatedForm::fromName(tuneName).has_value();
        const analysis::RulesBooks books {table, regulated ? nullptr : judge.table(analysis::RhymeBook::Cilin)};
        if (form)
            out.rules = analysis::judgeRegulated(lines, *form, *table);
        else if (regulated)
            out.rules = analysis::judgeByRules(analysis::toText(poem), tuneName,
                                               pick ? analysis::toText(pick->Text5) : analysis::Text(), books);
        else
            out.rules = analysis::judgeByBestForm(analysis::toText(poem), tuneName, patternBook,
                                                  pick ? analysis::toText(pick->Text5) : analysis::Text(),
                                                  tunes.forms(), books);
    }
    return true;
}

// One answer line; *databaseFailed says whether the store could not be read.
QString batchLine(const QByteArray& line, const Options& defaults, analysis::Judge& judge, TuneBook& tunes,
                  store::CharacterStore& store, bool* databaseFailed)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return jsonError(QStringLiteral("not JSON: ") + parseError.errorString());
    if (!document.isObject())
        return jsonError(QStringLiteral("not a JSON object"));
    const QJsonObject object = document.object();

    QString values[5];
    const char* const keys[5] = {"poem", "book", "tune", "title", "pattern_book"};
    const QString fallbacks[5] = {QString(), defaults.book, defaults.tune.value_or(QString()),
                                  defaults.title.value_or(QString()), defaults.patternBook};
    for (int i = 0; i < 5; ++i) {
        const QJsonValue value = object.value(QLatin1String(keys[i]));
        if (value.isUndefined() && i > 0) {
            values[i] = fallbacks[i];
        } else if (!value.isString()) {
            return jsonError(QStringLiteral("\"%1\" must be a string").arg(QLatin1String(keys[i])));
        } else {
            values[i] = value.toString();
        }
    }
    bool withRules = defaults.rules;
    const QJsonValue rules = object.value(QLatin1String("rules"));
    if (!rules.isUndefined()) {
        if (!rules.isBool())
            return jsonError(QStringLiteral("\"rules\" must be true or false"));
        withRules = rules.toBool();
    }
    if (values[0].size() > kMaxPoemBytes / 3 && values[0].toUtf8().size() > kMaxPoemBytes)
        return jsonError(tooLongMessage());
    values[0] = withLineBreaks(values[0]);
    if (nothingToJudge(values[0]))
        return jsonError(kNothingToJudge);
    const QString& book = values[1];
    if (!analysis::rhymeBookFromName(book))
        return jsonError(unknownBookMessage(book));
    if (!store::isPatternBookTable(values[4]))
        return jsonError(unknownPatternBookMessage(values[4]));
    Checked checked;
    QString error;
    if (!check(values[0], book, values[4], values[2], values[3], withRules, judge, tunes, store, checked, &error,
               databaseFailed))
        return jsonError(error);
    return jsonResult(checked.judgement, checked.foundTune, checked.rules);
}

// One row of the report.
struct Row {
    QString cells[6];  // number, poem line, tone marks, pattern, pattern marks, rhyme foot
};

QString padded(const QString& text, int textWidth, int width)
{
    return text + QString(std::max(0, width - textWidth), u' ');
}

QString lineAt(const std::vector<analysis::Text>& lines, std::size_t i)
{
    return i < lines.size() ? analysis::toQString(lines[i]) : QString();
}

// The lines of a box without the empty lines that close it.
std::vector<analysis::Text> boxLines(const QString& box, bool appendBreak)
{
    auto lines = analysis::SplitLines(analysis::toText(box), appendBreak);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace

std::optional<Options> parseArguments(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption book(QStringLiteral("book"), QString(), QStringLiteral("BOOK"));
    const QCommandLineOption tune(QStringLiteral("tune"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption patternBook(QStringLiteral("pattern-book"), QString(), QStringLiteral("TABLE"));
    const QCommandLineOption title(QStringLiteral("title"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption rules(QStringLiteral("rules"));
    const QCommandLineOption batch(QStringLiteral("batch"));
    const QCommandLineOption help(QStringList {QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({db, book, tune, patternBook, title, json, rules, batch, help, version});
    parser.addPositionalArgument(QStringLiteral("FILE"), QString());
    if (!parser.parse(QStringList {QStringLiteral("quillora-check")} + arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    Options options;
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    options.json = parser.isSet(json);
    options.rules = parser.isSet(rules);
    options.batch = parser.isSet(batch);
    for (const auto* option : {&db, &book, &tune, &patternBook, &title}) {
        if (parser.values(*option).size() > 1) {
            *error = QStringLiteral("--%1 given more than once").arg(option->names().first());
            return std::nullopt;
        }
    }
    options.db = parser.value(db);
    if (parser.isSet(book))
        options.book = parser.value(book);
    if (parser.isSet(tune))
        options.tune = parser.value(tune);
    if (parser.isSet(patternBook))
        options.patternBook = parser.value(patternBook);
    if (parser.isSet(title))
        options.title = parser.value(title);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        *error = QStringLiteral("more than one FILE: ") + files.join(u' ');
        return std::nullopt;
    }
    if (parser.isSet(db) && options.db.isEmpty()) {
        *error = QStringLiteral("--db needs a file name");
        return std::nullopt;
    }
    options.file = files.value(0);
    return options;
}

QString helpText()
{
    return QStringLiteral("Usage: quillora-check [OPTIONS] [FILE]\n"
                          "       quillora-check --batch [OPTIONS] [FILE]\n"
                          "\n"
                          "Judges a poem as the composing window's 判断 does: the tone of every\n"
                          "character, every position against the tune's pattern, the rhyme feet, and\n"
                          "the same messages. The poem is read as UTF-8 from FILE, or from standard\n"
                          "input when FILE is missing or \"-\"; one verse line per text line. A final\n"
                          "line break of the file is not part of the poem.\n"
                          "\n"
                          "Options:\n"
                          "  --book BOOK           the rhyme book: 中华新韵, 平水韵, 词林正韵 or 中华通韵\n"
                          "                        (default 中华新韵)\n"
                          "  --tune NAME           the pattern whose 篇名 is NAME (the first such row of\n"
                          "                        the pattern book), as picking it in the pattern\n"
                          "                        browser does. --tune auto finds the regulated form\n"
                          "                        (五绝, 七律, 排律 …) from a poem of 4, 8 or 10 and\n"
                          "                        more lines of five or seven characters; with --json\n"
                          "                        the result then carries \"tune\": the form found (\"\"\n"
                          "                        for none)\n"
                          "  --pattern-book TABLE  the pattern book --tune is taken from: 常用词谱,\n"
                          "                        白香词谱 or 钦定词谱 (default 常用词谱)\n"
                          "  --title TEXT          the title (default: FILE's name without its suffix).\n"
                          "                        Positions are judged against the pattern only when\n"
                          "                        both a title and a tune are given; with a tune alone\n"
                          "                        only the rhyme is judged\n"
                          "  --rules               add the verdict of the rules of regulated verse (对,\n"
                          "                        粘, 孤平, 三平尾, 拗救, 首句借邻韵 …) in the form the\n"
                          "                        tune names or, without a tune, the form found; for\n"
                          "                        a ci tune, of its pattern and the rhyme by 词林正韵 部;\n"
                          "                        with --json as \"rules\": {\"form\", \"book\", \"ok\",\n"
                          "                        \"faults\": [{\"line\", \"pos\", \"kind\", \"text\"}],\n"
                          "                        \"licensed\": [...]} (line and pos from 1, 0 for a\n"
                          "                        whole line or the whole poem)\n"
                          "  --db FILE             the database (default: lyrkabm.dll beside this tool,\n"
                          "                        else the writer's copy in ~/.local/share/quillora,\n"
                          "                        else the installed one)\n"
                          "  --version             the version of this tool\n"
                          "  --json                print one JSON object: \"tones\" (the tone marks),\n"
                          "                        \"marks\" (right and wrong against the pattern),\n"
                          "                        \"feet\" (the rhyme feet), \"feet_heading\",\n"
                          "                        \"tone_legend\", \"mark_legend\", \"summary\" (the\n"
                          "                        messages; CR LF line breaks kept) and \"panel\"\n"
                          "                        (whether the message panel opens)\n"
                          "  --batch               read one JSON object per line, each with \"poem\",\n"
                          "                        \"book\", \"tune\", \"pattern_book\" and \"title\" (an\n"
                          "                        empty tune: no pattern; \"auto\": the form found; a\n"
                          "                        missing key takes the option's value) and \"rules\"\n"
                          "                        (true or false), and\n"
                          "                        write one JSON result per line, in order; a line that\n"
                          "                        cannot be judged gets {\"error\": ...} and the batch\n"
                          "                        goes on\n"
                          "  -h, --help            show this text\n"
                          "\n"
                          "Marks:  ○ 平  ● 仄  ※ 平仄两读  空 not in the rhyme book\n"
                          "        ★ right  ¤ wrong  ※ both readings: judge for yourself\n"
                          "Pattern symbols:  ○ 平  ● 仄  ⊙ 仄可平  ◎ 平可仄  △ 平韵  ▲ 仄韵\n"
                          "\n"
                          "Exit status: 0 when the poem was judged (whatever the judgement says:\n"
                          "faults found in a poem are no failure), 1 when the database cannot be\n"
                          "opened or read (with --batch the answers are still written), 2 for a bad\n"
                          "argument, an unreadable FILE, an unknown tune, book or pattern book, a\n"
                          "poem longer than 256 KB, or empty input (\"没有可判断的诗句\"), 3 when\n"
                          "--batch could not judge some lines (they got {\"error\": ...}).\n"
                          "\n"
                          "The database key: QUILLORA_DB_KEY, else the first line of\n"
                          "~/.config/quillora/db.key, else the built-in default. This tool never asks\n"
                          "for a key and does not read the system keyring: a writer who set a key of\n"
                          "their own in Quillora gives it in one of these two places.\n"
                          "\n"
                          "Examples:\n"
                          "  quillora-check --book 平水韵 春晓.txt\n"
                          "  quillora-check --tune 浣溪沙 --title 春日 --json < draft.txt\n"
                          "  quillora-check --book 平水韵 --tune auto --rules 登乐游原.txt\n");
}

std::optional<PatternPick> findTune(store::CharacterStore& store, const QString& book, const QString& name,
                                    bool* failed)
{
    *failed = false;
    if (!store::isPatternBookTable(book) ||
        !store.Open(QStringLiteral("select *from ") + book + QStringLiteral(" where 篇名=?"), name)) {
        *failed = true;
        return std::nullopt;
    }
    std::optional<PatternPick> pick;
    if (store.RecordCount() > 0)
        pick = analysis::pickPattern(store.text(QStringLiteral("篇名")), store.text(QStringLiteral("格律")),
                                     store.text(QStringLiteral("正文")), book);
    store.Close();
    return pick;
}

std::optional<PatternPick> findTune(store::CharacterStore& store, const QString& name, bool* failed)
{
    return findTune(store, analysis::kCommonPatternBook, name, failed);
}

ComposeBoxes composeBoxes(const QString& poem, const QString& book, const std::optional<PatternPick>& pick,
                          const QString& title)
{
    ComposeBoxes boxes;
    boxes.Command2 = book;
    boxes.Text2 = poem;
    boxes.Text4 = title;
    if (pick) {
        boxes.Text5 = pick->Text5;
        boxes.Label1_1 = pick->Label1_1;
    }
    return boxes;
}

QString jsonRules(const analysis::RulesVerdict& verdict)
{
    // Written piece by piece: a batch writes one of these per poem.
    QString out;
    out.reserve(96 + 64 * static_cast<qsizetype>(verdict.faults.size() + verdict.licensed.size()));
    const auto notes = [&out](const std::vector<analysis::RuleNote>& list) {
        out += u'[';
        for (const analysis::RuleNote& n : list) {
            if (out.back() != u'[')
                out += u',';
            out += QStringLiteral("{\"line\":") + QString::number(n.line) + QStringLiteral(",\"pos\":") +
                   QString::number(n.pos) + QStringLiteral(",\"kind\":") + jsonString(n.kind) +
                   QStringLiteral(",\"text\":") + jsonString(n.text) + u'}';
        }
        out += u']';
    };
    out += QStringLiteral("{\"form\":") + jsonString(verdict.form) + QStringLiteral(",\"book\":") +
           jsonString(verdict.book) + QStringLiteral(",\"ok\":") +
           (verdict.ok ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(",\"faults\":");
    notes(verdict.faults);
    out += QStringLiteral(",\"licensed\":");
    notes(verdict.licensed);
    out += u'}';
    return out;
}

QString jsonResult(const Judgement& judgement, const std::optional<QString>& foundTune,
                   const std::optional<analysis::RulesVerdict>& rules)
{
    const ComposeBoxes& b = judgement.boxes;
    const std::pair<const char*, const QString*> boxes[] = {
        {"tones", &b.Text6},        {"marks", &b.Text8},        {"feet", &b.Text12},    {"feet_heading", &b.Text13},
        {"tone_legend", &b.Label2}, {"mark_legend", &b.Label3}, {"summary", &b.Label4},
    };
    QString out = QStringLiteral("{");
    qsizetype size = 256;
    for (const auto& box : boxes)
        size += box.second->size() + box.second->size() / 4 + 16;
    out.reserve(size);
    for (const auto& [key, value] : boxes)
        out += u'"' + QLatin1String(key) + QStringLiteral("\":") + jsonString(*value) + u',';
    out += QStringLiteral("\"panel\":") + (judgement.showFrame4 ? QStringLiteral("true") : QStringLiteral("false"));
    if (foundTune)
        out += QStringLiteral(",\"tune\":") + jsonString(*foundTune);
    if (rules)
        out += QStringLiteral(",\"rules\":") + jsonRules(*rules);
    out += QStringLiteral("}\n");
    return out;
}

QString jsonError(const QString& message)
{
    return QStringLiteral("{\"error\":") + jsonString(message) + QStringLiteral("}\n");
}

QString printable(const QString& text)
{
    const auto control = [](char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); };
    if (std::none_of(text.begin(), text.end(), [&](QChar c) { return control(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (control(c.unicode()))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

std::optional<QString> poemFromInput(const QByteArray& bytes, QString* error)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder.decode(bytes.sliced(2));
        if (decoder.hasError()) {
            *error = QStringLiteral("the input is not valid UTF-16");
            return std::nullopt;
        }
    } else {
        text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    }
    text = withLineBreaks(text);
    // A file's final line break ends the file, not the poem.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

int displayWidth(const QString& text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        const bool wide =
            (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
            (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
            (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
            (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

QString report(const Judgement& judgement, const JudgementDetail& detail,
               const std::optional<analysis::RulesVerdict>& rules)
{
    const ComposeBoxes& b = judgement.boxes;
    QString out;

    QStringList heading;
    if (!b.Text4.isEmpty())
        heading << QStringLiteral("《") + printable(b.Text4) + QStringLiteral("》");
    heading << b.Command2;
    if (!b.Label1_1.isEmpty())
        heading << QStringLiteral("词牌 ") + b.Label1_1;
    out += heading.join(QStringLiteral(" · ")) + QStringLiteral("\n\n");

    const auto poem = boxLines(b.Text2, true);
    const auto tones = analysis::SplitLines(analysis::toText(b.Text6), false);
    const auto pattern = boxLines(b.Text5, false);
    const auto marks = analysis::SplitLines(analysis::toText(b.Text8), false);
    const bool withPattern = !b.Label1_1.isEmpty();
    const bool withMarks = !b.Text8.isEmpty();

    std::vector<Row> rows;
    Row header;
    header.cells[1] = QStringLiteral("诗句");
    header.cells[2] = QStringLiteral("平仄");
    header.cells[3] = QStringLiteral("格律");
    header.cells[4] = QStringLiteral("判断");
    header.cells[5] = QStringLiteral("韵脚");
    rows.push_back(header);

    const std::size_t n = std::max(poem.size(), withPattern ? pattern.size() : 0);
    for (std::size_t i = 0; i < n; ++i) {
        Row row;
        row.cells[0] = QString::number(i + 1);
        row.cells[1] = lineAt(poem, i);
        row.cells[2] = lineAt(tones, i);
        row.cells[3] = lineAt(pattern, i);
        row.cells[4] = lineAt(marks, i);
        rows.push_back(row);
    }
    // The rhyme feet as the rhyme judgement sees them.
    for (const analysis::RhymeFoot& foot : detail.feet) {
        if (foot.line >= n)
            continue;
        QString cell = analysis::toQString(analysis::TextView(&foot.symbol, 1)) + u' ' +
                       (foot.group.isEmpty() ? QStringLiteral("—") : foot.group);
        if (foot.changed)
            cell += QStringLiteral(" 换韵");
        rows[foot.line + 1].cells[5] = cell;
    }

    // A column is as wide as its widest cell up to a cap, so one long line
    // cannot pad every other row to its width.
    const bool shown[6] = {true, true, true, withPattern, withMarks, withPattern};
    int widths[6] = {};
    std::vector<std::array<int, 6>> cellWidths(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 6; ++c) {
            rows[r].cells[c] = printable(rows[r].cells[c]);
            cellWidths[r][c] = displayWidth(rows[r].cells[c]);
            widths[c] = std::max(widths[c], std::min(cellWidths[r][c], kMaxColumnWidth));
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        QString line = QString(std::max(0, widths[0] - cellWidths[r][0]) + 2, u' ') + row.cells[0];
        for (int c = 1; c < 6; ++c) {
            if (shown[c])
                line += QStringLiteral("  ") + padded(row.cells[c], cellWidths[r][c], widths[c]);
        }
        while (line.endsWith(u' '))
            line.chop(1);
        out += line + u'\n';
    }

    out += QStringLiteral("\n  ○ 平  ● 仄  ※ 平仄两读  空 韵书未收\n");
    if (withMarks)
        out += QStringLiteral("  ★ 正确  ¤ 错误  ※ 平仄两读，请具体分析\n");
    if (!withPattern)
        out += QStringLiteral("  没有词牌：字数、行数是与空的格律相比（用 --tune 选一个词牌）\n");
    if (withPattern && b.Text4.isEmpty())
        out += QStringLiteral("  没有标题：只判断押韵（用 --title 给出标题，即逐字对照格律）\n");
    out += u'\n';
    if (detail.messages.isEmpty()) {
        out += QStringLiteral("  没有发现问题。\n");
    } else {
        for (QString message : detail.messages) {
            if (message.startsWith(QStringLiteral(" *")))
                message.remove(0, 2);
            out += QStringLiteral("  · ") + printable(message) + u'\n';
        }
    }
    if (rules) {
        out += QStringLiteral("\n  格律规则：\n");
        for (const QString& line : analysis::verdictLines(*rules))
            out += QStringLiteral("  · ") + printable(line) + u'\n';
    }
    return out;
}

int run(const QStringList& arguments, QIODevice& in, QIODevice& out, QIODevice& err, const QString& defaultDb)
{
    QString error;
    const std::optional<Options> parsed = parseArguments(arguments, &error);
    if (!parsed) {
        write(err, QStringLiteral("quillora-check: %1\nTry 'quillora-check --help'.\n").arg(error));
        return kBadArgument;
    }
    const Options& options = *parsed;
    if (options.help) {
        write(out, helpText());
        return kOk;
    }
    if (options.version) {
        write(out, QStringLiteral("quillora-check " QUILLORA_VERSION "\n"));
        return kOk;
    }
    if (!analysis::rhymeBookFromName(options.book)) {
        write(err, QStringLiteral("quillora-check: %1\n").arg(unknownBookMessage(options.book)));
        return kBadArgument;
    }
    if (!store::isPatternBookTable(options.patternBook)) {
        write(err, QStringLiteral("quillora-check: %1\n").arg(unknownPatternBookMessage(options.patternBook)));
        return kBadArgument;
    }

    // A single poem is read no further than its limit.
    const qsizetype limit = options.batch ? -1 : kMaxPoemBytes + 1;
    const auto readAll = [limit](QIODevice& device) {
        if (limit < 0)
            return device.readAll();
        QByteArray bytes;
        while (bytes.size() < limit) {
            const QByteArray part = device.read(limit - bytes.size());
            if (part.isEmpty())
                break;
            bytes += part;
        }
        return bytes;
    };
    QByteArray input;
    const bool fromFile = !options.file.isEmpty() && options.file != QStringLiteral("-");
    if (fromFile) {
        QFile file(options.file);
        if (!file.open(QIODevice::ReadOnly)) {
            write(err, QStringLiteral("quillora-check: cannot read %1: %2\n").arg(options.file, file.errorString()));
            return kBadArgument;
        }
        input = readAll(file);
    } else {
        input = readAll(in);
    }
    if (limit >= 0 && input.size() >= limit) {
        write(err, QStringLiteral("quillora-check: %1\n").arg(tooLongMessage()));
        return kBadArgument;
    }
    std::optional<QString> poem;
    if (!options.batch) {
        poem = poemFromInput(input, &error);
        if (!poem) {
            write(err, QStringLiteral("quillora-check: %1\n").arg(error));
            return kBadArgument;
        }
    }
    if (options.batch && input.startsWith("\xEF\xBB\xBF"))
        input.remove(0, 3);
    if (options.batch ? input.trimmed().isEmpty() : nothingToJudge(*poem)) {
        write(err, QStringLiteral("quillora-check: %1\n").arg(kNothingToJudge));
        return kBadArgument;
    }

    const QString dbPath = options.db.isEmpty() ? defaultDb : options.db;
    const auto cannotOpen = [&](const QString& reason) {
        write(err, QStringLiteral("quillora-check: cannot open the database %1: %2\n").arg(dbPath, reason));
        return kDatabaseFailed;
    };
    struct stat info { };
    if (::stat(QFile::encodeName(dbPath).constData(), &info) != 0)
        return cannotOpen(QStringLiteral("no such file"));
    if (!S_ISREG(info.st_mode))
        return cannotOpen(QStringLiteral("not a file"));
    if (info.st_size == 0)
        return cannotOpen(QStringLiteral("not a database (the file is empty)"));
    store::CharacterStore store(dbPath, store::databasePassword());
    if (!store.connect()) {
        return cannotOpen(store.lastError() +
                          QStringLiteral(" (not a database, or another key: give the key in QUILLORA_DB_KEY or in "
                                         "~/.config/quillora/db.key)"));
    }
    analysis::Judge judge(store);
    TuneBook tunes(store);

    if (options.batch) {
        QList<QByteArray> lines = input.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        bool anyDatabaseFailed = false;
        bool anyError = false;
        for (QByteArray& line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            bool databaseFailed = false;
            const QString answer = batchLine(line, options, judge, tunes, store, &databaseFailed);
            anyDatabaseFailed = anyDatabaseFailed || databaseFailed;
            anyError = anyError || answer.startsWith(QStringLiteral("{\"error\":"));
            write(out, answer);
        }
        return anyDatabaseFailed ? kDatabaseFailed : anyError ? kSomeLinesFailed : kOk;
    }

    const QString title =
        options.title ? *options.title : (fromFile ? QFileInfo(options.file).completeBaseName() : QString());
    Checked checked;
    bool databaseFailed = false;
    if (!check(*poem, options.book, options.patternBook, options.tune.value_or(QString()), title, options.rules, judge,
               tunes, store, checked, &error, &databaseFailed)) {
        write(err, QStringLiteral("quillora-check: %1\n").arg(error));
        return databaseFailed ? kDatabaseFailed : kBadArgument;
    }
    write(out, options.json ? jsonResult(checked.judgement, checked.foundTune, checked.rules)
                            : report(checked.judgement, checked.detail, checked.rules));
    return kOk;
}

}  // namespace quillora::tools::check
