// A whole judgement against a book of 10,700 rows: with the load from the
// store, with the table already in memory, and the plain way (a scan of the
// table per character) as the reference.
#include "analysis/Judgement.h"
#include "analysis/ToneTable.h"
#include "store/CharacterStore.h"

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace quillora;
using analysis::ComposeBoxes;

constexpr int kBookRows = 10700;

// Characters 0x4E00 … with one reading each, and every fourth of the first
// ones with a second reading, so that "last row wins" has work to do.
struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<store::CharacterStore> store;
    QStringList characters;

    Bench()
    {
        store = std::make_unique<store::CharacterStore>(dir.filePath(QStringLiteral("bench.db")),
                                                        QStringLiteral("bench-key"));
        store->create();
        std::mt19937 random(7);
        const int distinct = kBookRows * 4 / 5;
        for (int i = 0; i < distinct; ++i)
            characters << QString(QChar(0x4E00 + i));
        store::CharacterStore::Transaction transaction(*store);
        for (int row = 0; row < kBookRows; ++row) {
            const QString& c = characters[row < distinct ? row : (row - distinct) * 4];
            store->exec(QStringLiteral("INSERT INTO 平水韵 (汉字, 韵调, 平仄, 拼音) VALUES (?, ?, ?, ?)"),
                        {c, QString::number(1 + random() % 108), QString::number(random() % 3),
                         QStringLiteral("pin%1").arg(random() % 5)});
        }
        transaction.commit();
    }

    // A poem of seven-character lines from the book, with a matching pattern.
    ComposeBoxes boxes(int lines) const
    {
        std::mt19937 random(lines);
        QStringList poem, pattern;
        const QString symbols = QStringLiteral("○●⊙◎");
        for (int i = 0; i < lines; ++i) {
            QString line, p;
            for (int k = 0; k < 7; ++k) {
                line += characters[random() % characters.size()];
                p += k == 6 ? QChar(u'△') : symbols[random() % symbols.size()];
            }
            poem << line + (i % 2 ? QStringLiteral("。") : QStringLiteral("，"));
            pattern << p;
        }
        ComposeBoxes b;
        b.Command2 = QStringLiteral("平水韵");
        b.Text2 = poem.join(QStringLiteral("\r\n"));
        b.Text5 = pattern.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n");
        b.Text4 = QStringLiteral("题");
        b.Label1_1 = QStringLiteral("词牌");
        return b;
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

void JudgeWithLoad(benchmark::State& state)
{
    const ComposeBoxes boxes = bench().boxes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        analysis::Judge judge(*bench().store);  // nothing cached: the table comes from the store
        benchmark::DoNotOptimize(judge.run(boxes));
    }
}

void JudgeInMemory(benchmark::State& state)
{
    const ComposeBoxes boxes = bench().boxes(static_cast<int>(state.range(0)));
    analysis::Judge judge(*bench().store);
    judge.run(boxes);
    for (auto _ : state)
        benchmark::DoNotOptimize(judge.run(boxes));
}

// The plain way: every judgement reads the table and scans it per character.
void JudgeByScanWithLoad(benchmark::State& state)
{
    const ComposeBoxes boxes = bench().boxes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<analysis::ToneRow> rows;
        analysis::readToneRows(*bench().store, analysis::RhymeBook::Pingshuiyun, rows);
        const analysis::ScanningToneTable table(analysis::RhymeBook::Pingshuiyun, std::move(rows));
        benchmark::DoNotOptimize(
            analysis::judge(boxes, [&](analysis::RhymeBook) -> const analysis::ToneLookup* { return &table; }));
    }
}

void JudgeByScanInMemory(benchmark::State& state)
{
    const ComposeBoxes boxes = bench().boxes(static_cast<int>(state.range(0)));
    std::vector<analysis::ToneRow> rows;
    analysis::readToneRows(*bench().store, analysis::RhymeBook::Pingshuiyun, rows);
    const analysis::ScanningToneTable table(analysis::RhymeBook::Pingshuiyun, std::move(rows));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            analysis::judge(boxes, [&](analysis::RhymeBook) -> const analysis::ToneLookup* { return &table; }));
}

// The store's part of the load: the statement and its rows, nothing else.
void StoreReadsTheBook(benchmark::State& state)
{
    for (auto _ : state) {
        bench().store->Open(QStringLiteral("select *from 平水韵"));
        benchmark::DoNotOptimize(bench().store->RecordCount());
        bench().store->Close();
    }
}

BENCHMARK(StoreReadsTheBook)->Unit(benchmark::kMillisecond);
BENCHMARK(JudgeWithLoad)->Arg(4)->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(JudgeInMemory)->Arg(4)->Arg(8)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(JudgeByScanWithLoad)->Arg(4)->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(JudgeByScanInMemory)->Arg(4)->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
