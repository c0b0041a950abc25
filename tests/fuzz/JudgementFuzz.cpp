// libFuzzer: any bytes judged as a poem as quillora-check judges it, with the
// first byte choosing the book, the tune, the title and the rules. The JSON
// answer must parse with every key; the text report must be UTF-8 with no
// control character but the line break.
#include "CheckTool.h"

#include "analysis/RhymeBook.h"
#include "analysis/ToneTable.h"
#include "store/CharacterStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace quillora;

namespace {

// A small database: a few readings in every book, a ci tune and a regulated form.
QString database()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("fuzz.dll"));
        store::CharacterStore store(path, store::databasePassword());
        if (!store.create())
            std::abort();
        const char* readings[][3] = {{"春", "12", "0"}, {"风", "1", "0"},  {"东", "1", "0"},  {"冬", "2", "0"},
                                     {"雨", "38", "1"}, {"月", "97", "1"}, {"天", "17", "0"}, {"山", "16", "0"},
                                     {"水", "35", "1"}, {"花", "22", "0"}, {"中", "1", "0"},  {"行", "3", "2"}};
        for (const char* book : {"中华新韵", "平水韵", "词林正韵", "中华通韵"}) {
            for (const auto& r : readings)
                store.exec(
                    QStringLiteral("INSERT INTO %1 (汉字, 韵调, 平仄) VALUES (?, ?, ?)").arg(QString::fromUtf8(book)),
                    {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
        }
        store.exec(QStringLiteral("INSERT INTO 常用词谱 (篇名, 格律, 正文) VALUES (?, ?, ?)"),
                   {QStringLiteral("小令"), QStringLiteral("○△-●○▲-⊙◎△-"), QStringLiteral("例-")});
        store.exec(QStringLiteral("INSERT INTO 常用词谱 (篇名, 格律, 正文) VALUES (?, ?, ?)"),
                   {QStringLiteral("五绝仄起首句不入韵"), QStringLiteral("⊙●○○●-○○●●△-◎○○●●-⊙●●○△-"), QString()});
        return path;
    }();
    return file;
}

// The store and its judge, opened once: opening costs the key derivation.
struct Judging {
    store::CharacterStore store {database(), store::databasePassword()};
    std::unique_ptr<analysis::Judge> judge;
    std::optional<analysis::PatternPick> tune;
    Judging()
    {
        if (!store.connect())
            std::abort();
        judge = std::make_unique<analysis::Judge>(store);
        bool failed = false;
        tune = tools::check::findTune(store, QStringLiteral("小令"), &failed);
        if (failed || !tune)
            std::abort();
    }
};

Judging& judging()
{
    static Judging j;
    return j;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    judging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    QString error;
    const std::optional<QString> poem = tools::check::poemFromInput(
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)), &error);
    if (!poem)
        return 0;
    const char* books[] = {"中华新韵", "平水韵", "词林正韵", "中华通韵"};
    const QString book = QString::fromUtf8(books[choice & 3]);
    Judging& j = judging();
    const std::optional<analysis::PatternPick> pick = (choice & 4) ? j.tune : std::nullopt;
    const QString title = (choice & 16) ? QStringLiteral("题") : QString();

    analysis::JudgementDetail detail;
    const analysis::Judgement judgement = analysis::judge(
        tools::check::composeBoxes(*poem, book, pick, title),
        [&j](analysis::RhymeBook b) -> const analysis::ToneLookup* { return j.judge->table(b); }, &detail);
    std::optional<analysis::RulesVerdict> rules;
    if (choice & 32) {
        const analysis::ToneTable* table = j.judge->table(*analysis::rhymeBookFromName(book));
        const analysis::RulesBooks rulesBooks {table, j.judge->table(analysis::RhymeBook::Cilin)};
        rules = analysis::judgeByRules(analysis::toText(*poem), pick ? pick->Label1_1 : QString(),
                                       pick ? analysis::toText(pick->Text5) : analysis::Text(), rulesBooks);
    }

    const QString json = tools::check::jsonResult(judgement, std::nullopt, rules);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        std::abort();
    for (const char* key :
         {"tones", "marks", "feet", "feet_heading", "tone_legend", "mark_legend", "summary", "panel"}) {
        if (!document.object().contains(QLatin1String(key)))
            std::abort();
    }
    if (rules && !document.object().value(QLatin1String("rules")).isObject())
        std::abort();

    const QByteArray report = tools::check::report(judgement, detail, rules).toUtf8();
    if (QString::fromUtf8(report).toUtf8() != report)
        std::abort();
    for (const char c : report) {
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f)
            std::abort();
    }
    return 0;
}
