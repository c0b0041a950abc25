#include "store/CharacterStore.h"
#include "works/WorksTransfer.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

using quillora::store::CharacterStore;
using namespace quillora::works;

namespace {

constexpr int kWorks = 10000;

// A 七律 of eight lines and its pattern, as a saved work stores them.
const QString kBody = QStringLiteral("昔人已乘黄鹤去|此地空余黄鹤楼|黄鹤一去不复返|白云千载空悠悠|晴川历历汉阳树|"
                                     "芳草萋萋鹦鹉洲|日暮乡关何处是|烟波江上使人愁||");
const QString kPattern = QStringLiteral("⊙●⊙○○●●-⊙○⊙●●○△-⊙○⊙●○○●-⊙●○○●●△-");

bool fill(CharacterStore& store, int n)
{
    CharacterStore::Transaction t(store);
    for (int i = 0; i < n; ++i) {
        if (!store.exec(QStringLiteral("insert into 作品 (篇名, 正文, 格律, 词牌名, 词谱名) values (?, ?, ?, ?, ?)"),
                        {QStringLiteral("黄鹤楼%1").arg(i), kBody, kPattern, QStringLiteral("七律"),
                         QStringLiteral("常用词谱")}))
            return false;
    }
    return t.commit();
}

void ExportTenThousandWorks(benchmark::State& state)
{
    QTemporaryDir dir;
    CharacterStore store(dir.filePath(QStringLiteral("bench.dll")), QStringLiteral("bench"));
    if (!store.create() || !fill(store, kWorks)) {
        state.SkipWithError("cannot fill the database");
        return;
    }
    const QString path = dir.filePath(QStringLiteral("works.sj"));
    for (auto _ : state) {
        const ExportResult result = exportWorks(store, path);
        if (!result.ok || result.written != kWorks)
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * kWorks);
}
BENCHMARK(ExportTenThousandWorks)->Unit(benchmark::kMillisecond);

void ImportTenThousandWorks(benchmark::State& state)
{
    QTemporaryDir dir;
    CharacterStore store(dir.filePath(QStringLiteral("bench.dll")), QStringLiteral("bench"));
    const QString path = dir.filePath(QStringLiteral("works.sj"));
    if (!store.create() || !fill(store, kWorks) || !exportWorks(store, path).ok ||
        !store.exec(QStringLiteral("delete from 作品"))) {
        state.SkipWithError("cannot prepare the file");
        return;
    }
    for (auto _ : state) {
        const ImportResult result = importWorks(store, path, [](int, int) { return true; });
        if (result.status != ImportResult::Status::Done || result.imported != kWorks)
            state.SkipWithError("import failed");
        state.PauseTiming();
        store.exec(QStringLiteral("delete from 作品"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWorks);
}
BENCHMARK(ImportTenThousandWorks)->Unit(benchmark::kMillisecond);

// The file format alone, without the database.
void EncodeAndDecodeTenThousandRecords(benchmark::State& state)
{
    QList<WorkRecord> works;
    for (int i = 0; i < kWorks; ++i)
        works.append({QStringLiteral("黄鹤楼%1").arg(i),
                      kBody,
                      {},
                      {},
                      kPattern,
                      QStringLiteral("七律"),
                      QStringLiteral("常用词谱")});
    for (auto _ : state) {
        const QByteArray bytes = encodeRecords(works);
        benchmark::DoNotOptimize(decodeRecords(bytes).works.size());
    }
    state.SetItemsProcessed(state.iterations() * kWorks);
}
BENCHMARK(EncodeAndDecodeTenThousandRecords)->Unit(benchmark::kMillisecond);

}  // namespace
