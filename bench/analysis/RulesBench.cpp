// The rules at batch speed: eight-line regulated poems of the library judged
// as `quillora-check --batch` judges lines asking for "rules": true and
// "tune": "auto", against the 平水韵 and 常用词谱 of the data folder; and the
// rules alone on a table in memory.
#include "CheckTool.h"
#include "analysis/Judgement.h"
#include "analysis/Rules.h"
#include "analysis/ToneTable.h"
#include "store/CharacterStore.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quillora;

constexpr int kBatch = 10000;

QList<QStringList> tsvRows(const QString& name)
{
    QFile file(QStringLiteral(QUILLORA_DATA_DIR "/") + name);
    file.open(QIODevice::ReadOnly);
    QList<QStringList> rows;
    file.readLine();  // the column names
    while (!file.atEnd())
        rows << QString::fromUtf8(file.readLine()).chopped(1).split(u'\t');
    return rows;
}

struct Bench {
    QTemporaryDir dir;
    QString db = dir.filePath(QStringLiteral("bench.db"));
    QStringList poems;  // eight lines of five or seven characters each
    QByteArray batch;   // kBatch JSON lines over the poems

    Bench()
    {
        // Made and closed here: the tool opens the file itself.
        auto store = std::make_unique<store::CharacterStore>(db, store::databasePassword());
        store->create();
        store::CharacterStore::Transaction transaction(*store);
        for (const QStringList& row : tsvRows(QStringLiteral("平水韵.tsv")))
            store->exec(QStringLiteral("INSERT INTO 平水韵 (汉字, 韵调, 平仄) VALUES (?, ?, ?)"),
                        {row.value(0), row.value(1), row.value(2)});
        const QList<QStringList> tunes = tsvRows(QStringLiteral("常用词谱.tsv"));
        for (int i = 0; i < 16 && i < tunes.size(); ++i)
            store->exec(QStringLiteral("INSERT INTO 常用词谱 (篇名, 格律, 正文) VALUES (?, ?, ?)"),
                        {tunes[i].value(0), tunes[i].value(1), tunes[i].value(2)});
        transaction.commit();

        const QList<QStringList> library = tsvRows(QStringLiteral("诗词库.tsv"));
        for (int i = 0; i < 799 && i < library.size(); ++i) {
            const QString poem = library[i].value(2).replace(QStringLiteral("\\r\\n"), QStringLiteral("\n"));
            const auto lines = analysis::verseLines(analysis::toText(poem), true);
            if (lines.size() == 8 && (lines[0].size() == 5 || lines[0].size() == 7))
                poems << poem;
        }
        for (int i = 0; i < kBatch; ++i) {
            QJsonObject line {{"poem", poems[i % poems.size()]},
                              {"book", "平水韵"},
                              {"tune", "auto"},
                              {"title", "题"},
                              {"rules", true}};
            batch += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
        }
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

// The whole batch in one process: opening the database and loading the
// book, then for every line the parsing, the plain judgement, the form found
// and picked, the rules, and the JSON written.
void BatchWithRules(benchmark::State& state)
{
    const QString db = bench().db;
    for (auto _ : state) {
        QBuffer in, out, err;
        in.setData(bench().batch);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(tools::check::run({QStringLiteral("--batch")}, in, out, err, db));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// The rules alone: the form found and the poem judged, the table in memory.
void RulesInMemory(benchmark::State& state)
{
    store::CharacterStore store(bench().db, store::databasePassword());
    store.connect();
    analysis::ToneTable table;
    table.LoadToneTable(store, analysis::RhymeBook::Pingshuiyun);
    std::vector<analysis::Text> poems;
    for (const QString& p : bench().poems)
        poems.push_back(analysis::toText(p));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            analysis::judgeByRules(poems[i++ % poems.size()], QString(), {}, analysis::RulesBooks {&table, nullptr}));
    }
    state.SetItemsProcessed(state.iterations());
}

// What a batch costs before its first poem: the database opened and the book loaded.
void BatchOfOne(benchmark::State& state)
{
    const QByteArray one = bench().batch.left(bench().batch.indexOf('\n') + 1);
    for (auto _ : state) {
        QBuffer in, out, err;
        in.setData(one);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(tools::check::run({QStringLiteral("--batch")}, in, out, err, bench().db));
    }
}

BENCHMARK(BatchWithRules)->Unit(benchmark::kMillisecond);
BENCHMARK(BatchOfOne)->Unit(benchmark::kMillisecond);
BENCHMARK(RulesInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
