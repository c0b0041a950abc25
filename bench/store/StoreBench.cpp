#include "store/CharacterStore.h"
#include "text/PinyinInitials.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using quillora::store::Access;
using quillora::store::CharacterStore;

namespace {

// Open and walk a rhyme table of 10,001 rows, as every judgement does.
void OpenAndWalkRhymeTable(benchmark::State& state)
{
    QTemporaryDir dir;
    CharacterStore store(dir.filePath(QStringLiteral("bench.dll")), QStringLiteral("bench"));
    if (!store.create()) {
        state.SkipWithError("cannot create the database");
        return;
    }
    {
        CharacterStore::Transaction t(store);
        for (int i = 0; i < 10001; ++i) {
            store.exec(QStringLiteral("insert into 平水韵 (汉字, 韵调, 平仄, 拼音) values (?, ?, ?, ?)"),
                       {QString(QChar(0x4E00 + i % 20000)), QString::number(i % 108 + 1), QString::number(i % 3),
                        QStringLiteral("dong1")});
        }
        t.commit();
    }
    for (auto _ : state) {
        store.Open(QStringLiteral("select *from 平水韵"), Access::Read);
        const int n = store.RecordCount();
        qsizetype total = 0;
        for (int i = 0; i < n; ++i) {
            total += store.text(QStringLiteral("汉字")).size() + store.text(QStringLiteral("韵调")).size() +
                     store.text(QStringLiteral("平仄")).size();
            store.movenext();
        }
        store.Close();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 10001);
}
BENCHMARK(OpenAndWalkRhymeTable)->Unit(benchmark::kMillisecond);

void PinyinInitialsOfALongText(benchmark::State& state)
{
    const QString verse = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。鳌鏖Li白\r\n");
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += verse;
    quillora::text::PinyinInitials(verse);  // builds the code table once, outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(quillora::text::PinyinInitials(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(PinyinInitialsOfALongText)->Unit(benchmark::kMicrosecond);

}  // namespace
