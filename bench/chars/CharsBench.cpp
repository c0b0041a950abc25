// The search-and-fill path of the character-table window over the real rhyme
// books: every keystroke in a search box reloads the list and the grid.
#include "DatabaseBuilder.h"
#include "chars/CharacterTables.h"
#include "store/CharacterStore.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using quillora::chars::CharacterTables;
using quillora::chars::kGridCells;
using quillora::store::CharacterStore;

namespace {

const QString kKey = QStringLiteral("bench");

// One database built from data/ for the whole run.
CharacterStore* realStore()
{
    static QTemporaryDir dir;
    static std::unique_ptr<CharacterStore> store;
    if (!store) {
        const QString file = dir.filePath(QStringLiteral("lyrkabm.dll"));
        QString error;
        if (!quillora::tools::buildDatabase(QStringLiteral(QUILLORA_DATA_DIR), file, kKey, &error))
            return nullptr;
        store = std::make_unique<CharacterStore>(file, kKey);
        if (!store->connect())
            store.reset();
    }
    return store.get();
}

// What the grid shows after a search: the 294 captions of page 1.
qsizetype fillGrid(const CharacterTables& tables)
{
    qsizetype total = 0;
    for (int k = 0; k < kGridCells; ++k)
        total += tables.list().cell(k).size();
    return total;
}

// A keystroke in Text6: list the book's rows containing the text, then the
// first dictionary entry containing it.
void CharacterSearch(benchmark::State& state, const QString& typed)
{
    CharacterStore* store = realStore();
    if (!store) {
        state.SkipWithError("cannot build the database from data/");
        return;
    }
    CharacterTables tables(*store);
    tables.open();
    tables.switchBook(quillora::analysis::RhymeBook::Pingshuiyun);  // the larger book
    for (auto _ : state) {
        tables.searchCharacter(typed);
        auto entry = tables.dictionaryEntryContaining(typed);
        benchmark::DoNotOptimize(entry);
        benchmark::DoNotOptimize(fillGrid(tables));
    }
    state.counters["rows"] = tables.list().count();
}
BENCHMARK_CAPTURE(CharacterSearch, one_character, QStringLiteral("行"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CharacterSearch, emptied_box, QString())->Unit(benchmark::kMillisecond);

// The dictionary half of a keystroke alone.
void DictionaryLookup(benchmark::State& state, const QString& typed)
{
    CharacterStore* store = realStore();
    if (!store) {
        state.SkipWithError("cannot build the database from data/");
        return;
    }
    CharacterTables tables(*store);
    for (auto _ : state) {
        auto entry = tables.dictionaryEntryContaining(typed);
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK_CAPTURE(DictionaryLookup, one_character, QStringLiteral("行"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DictionaryLookup, emptied_box, QString())->Unit(benchmark::kMillisecond);

// A key of the letter keyboard: list the book's rows whose pinyin contains the text.
void PinyinSearch(benchmark::State& state, const QString& typed)
{
    CharacterStore* store = realStore();
    if (!store) {
        state.SkipWithError("cannot build the database from data/");
        return;
    }
    CharacterTables tables(*store);
    tables.open();
    tables.switchBook(quillora::analysis::RhymeBook::Pingshuiyun);
    for (auto _ : state) {
        tables.searchPinyin(typed);
        benchmark::DoNotOptimize(fillGrid(tables));
    }
    state.counters["rows"] = tables.list().count();
}
BENCHMARK_CAPTURE(PinyinSearch, c, QStringLiteral("c"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PinyinSearch, ch, QStringLiteral("ch"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PinyinSearch, cleared, QString())->Unit(benchmark::kMillisecond);

}  // namespace
