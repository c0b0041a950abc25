#include "library/Library.h"
#include "store/CharacterStore.h"
#include "text/PinyinInitials.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

using quillora::library::Library;
using quillora::store::CharacterStore;
using quillora::text::PinyinInitials;

namespace {

struct Database {
    QTemporaryDir dir;
    std::unique_ptr<CharacterStore> store;
    int poems = 0;
};

bool insertPoem(CharacterStore& store, const QString& title, const QString& author, const QString& text,
                const QString& year)
{
    return store.exec(
        QStringLiteral("insert into 诗词库 (标题, 作者, 正文, 年代, 拼音, 作者拼音) values (?, ?, ?, ?, ?, ?)"),
        {title, author, text, year, PinyinInitials(title).left(8) + u' ', PinyinInitials(author) + u' '});
}

bool insertAuthor(CharacterStore& store, const QString& name)
{
    return store.exec(QStringLiteral("insert into 作者 (姓名, 拼音) values (?, ?)"),
                      {name, PinyinInitials(name) + u' '});
}

// The bundled library, from the data files the program's database is built from.
Database* bundled()
{
    static Database* db = [] {
        auto* d = new Database;
        d->store = std::make_unique<CharacterStore>(d->dir.filePath(QStringLiteral("lyrkabm.dll")),
                                                    QStringLiteral("%q9!z*&m=+w~k^p@r"));
        if (!d->store->create())
            return d;
        CharacterStore::Transaction t(*d->store);
        QFile poems(QStringLiteral(QUILLORA_DATA_DIR "/诗词库.tsv"));
        if (poems.open(QIODevice::ReadOnly)) {
            poems.readLine();  // heading
            while (!poems.atEnd()) {
                const QStringList f = QString::fromUtf8(poems.readLine()).chopped(1).split(u'\t');
                if (f.size() >= 4 &&
                    insertPoem(*d->store, f[0], f[1],
                               QString(f[2]).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n")), f[3]))
                    ++d->poems;
            }
        }
        QFile authors(QStringLiteral(QUILLORA_DATA_DIR "/作者.tsv"));
        if (authors.open(QIODevice::ReadOnly)) {
            authors.readLine();
            while (!authors.atEnd())
                insertAuthor(*d->store, QString::fromUtf8(authors.readLine()).trimmed());
        }
        t.commit();
        return d;
    }();
    return db;
}

// A whole corpus: 300,000 poems by 20,000 authors, titles and names drawn from common characters.
Database* corpus()
{
    static Database* db = [] {
        auto* d = new Database;
        d->store = std::make_unique<CharacterStore>(d->dir.filePath(QStringLiteral("lyrkabm.dll")),
                                                    QStringLiteral("%q9!z*&m=+w~k^p@r"));
        if (!d->store->create())
            return d;
        const QString common = QStringLiteral(
            "春江花月夜山水风云雨雪秋冬夏日月星辰天地人心思君不见黄河之水来奔流到海复回高堂明镜悲白发朝如青丝暮成"
            "长安一片万户捣衣声吹尽总是玉关情何时平胡虏良人罢远征床前光疑地上霜举头望低故乡李杜王孟韩柳苏辛陆");
        QRandomGenerator random(20240601);
        const auto pick = [&](int length) {
            QString s;
            for (int i = 0; i < length; ++i)
                s += common[random.bounded(static_cast<int>(common.size()))];
            return s;
        };
        CharacterStore::Transaction t(*d->store);
        QStringList names;
        for (int i = 0; i < 20000; ++i) {
            names << pick(2 + random.bounded(2));
            insertAuthor(*d->store, names.back());
        }
        for (int i = 0; i < 300000; ++i) {
            QString text;
            for (int line = 0; line < 4; ++line)
                text += pick(7) + QStringLiteral("，\r\n");
            if (insertPoem(*d->store, pick(2 + random.bounded(7)), names[random.bounded(20000)], text,
                           QString::number(600 + random.bounded(700))))
                ++d->poems;
        }
        t.commit();
        return d;
    }();
    return db;
}

// One keystroke in the search box with both search modes on: the authors list
// and the works list are both filled again.
void searchKeystroke(benchmark::State& state, Database* db)
{
    if (!db->poems) {
        state.SkipWithError("no library");
        return;
    }
    Library library(*db->store);
    library.reload();
    const char* typed[] = {"l", "lb", "c", "cj", "cjh", ""};
    const QString text = QString::fromLatin1(typed[state.range(0)]);
    for (auto _ : state) {
        library.search(text, true, true);
        benchmark::DoNotOptimize(library.workCount());
    }
    state.counters["poems"] = db->poems;
    state.counters["works found"] = library.workCount();
    state.counters["authors found"] = library.authorCount();
    state.SetLabel(text.isEmpty() ? "(empty)" : text.toStdString());
}

// The first keystroke after a change the library did not make itself: the
// index is taken again.
void searchAfterChange(benchmark::State& state, Database* db)
{
    if (!db->poems) {
        state.SkipWithError("no library");
        return;
    }
    Library library(*db->store);
    for (auto _ : state) {
        state.PauseTiming();
        db->store->exec(QStringLiteral("update 作者 set 拼音 = 拼音 where id = 1"));  // any change
        state.ResumeTiming();
        library.search(QStringLiteral("lb"), true, true);
    }
    state.counters["poems"] = db->poems;
}

// The library's own writes: 0 changes a poem, 1 adds one, 2 deletes one.
enum Write { kChange, kAdd, kDelete };
const char* const kWriteNames[] = {"change", "add", "delete"};

bool write(Library& library, int kind, int round)
{
    switch (kind) {
    case kChange:
        library.loadWorksByInitials(QStringLiteral("LB"));
        library.selectWork(round % 19);
        library.boxes().title = round % 2 ? QStringLiteral("春江花月") : QStringLiteral("李白望月");
        return library.changeWork();
    case kAdd:
        library.boxes() = {QStringLiteral("静夜思"), QStringLiteral("李白"), QStringLiteral("床前明月光"), true};
        return library.addWork();
    default:
        library.loadWorksByInitials(QStringLiteral("C"));
        library.selectWork(round % 19);
        return library.deleteWork();
    }
}

// The first keystroke after the library's own write: the index has taken the
// poem written in place and need not be read again.
void searchAfterWrite(benchmark::State& state, Database* db)
{
    if (!db->poems) {
        state.SkipWithError("no library");
        return;
    }
    Library library(*db->store);
    library.reload();
    const int kind = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!write(library, kind, round++))
            state.SkipWithError("the write failed");
        state.ResumeTiming();
        library.search(QStringLiteral("lb"), true, true);
    }
    state.counters["poems"] = db->poems;
    state.SetLabel(kWriteNames[kind]);
}

// The write itself, with the poem put in the index.
void writeInPlace(benchmark::State& state, Database* db)
{
    if (!db->poems) {
        state.SkipWithError("no library");
        return;
    }
    Library library(*db->store);
    library.reload();
    const int kind = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        if (!write(library, kind, round++))
            state.SkipWithError("the write failed");
    }
    state.SetLabel(kWriteNames[kind]);
}

void BundledLibrarySearch(benchmark::State& state)
{
    searchKeystroke(state, bundled());
}
void CorpusSearch(benchmark::State& state)
{
    searchKeystroke(state, corpus());
}
void BundledLibrarySearchAfterChange(benchmark::State& state)
{
    searchAfterChange(state, bundled());
}
void CorpusSearchAfterChange(benchmark::State& state)
{
    searchAfterChange(state, corpus());
}
void CorpusSearchAfterWrite(benchmark::State& state)
{
    searchAfterWrite(state, corpus());
}
void CorpusWrite(benchmark::State& state)
{
    writeInPlace(state, corpus());
}

BENCHMARK(BundledLibrarySearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BundledLibrarySearchAfterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(CorpusSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(CorpusSearchAfterChange)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CorpusSearchAfterWrite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CorpusWrite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
