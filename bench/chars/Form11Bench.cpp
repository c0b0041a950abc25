// A keystroke in the character-table window as the writer feels it: the
// search, the dictionary box and the 294 grid cells, over the real 平水韵.
#include "DatabaseBuilder.h"
#include "chars/Form11.h"
#include "shell/Dialogs.h"
#include "store/CharacterStore.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

using quillora::chars::Form11;
using quillora::store::CharacterStore;

namespace {

struct Window {
    QTemporaryDir dir;
    std::unique_ptr<CharacterStore> store;
    quillora::shell::Dialogs dialogs;
    std::unique_ptr<Form11> form;
};

Window* window()
{
    static std::unique_ptr<Window> w;
    if (!w) {
        auto made = std::make_unique<Window>();
        const QString file = made->dir.filePath(QStringLiteral("lyrkabm.dll"));
        QString error;
        if (!quillora::tools::buildDatabase(QStringLiteral(QUILLORA_DATA_DIR), file, QStringLiteral("bench"), &error))
            return nullptr;
        made->store = std::make_unique<CharacterStore>(file, QStringLiteral("bench"));
        if (!made->store->connect())
            return nullptr;
        made->form = std::make_unique<Form11>(*made->store, made->dialogs);
        made->form->show();
        made->form->Image2_Click(Form11::NewRhymes);  // 平水韵, the larger book
        w = std::move(made);
    }
    return w.get();
}

// Alternates between two texts so that every iteration is a change of Text6 (or Text7).
void Keystroke(benchmark::State& state, const char* box, const QString& first, const QString& second)
{
    Window* w = window();
    if (!w) {
        state.SkipWithError("cannot build the database from data/");
        return;
    }
    auto* edit = w->form->findChild<QLineEdit*>(QString::fromLatin1(box));
    bool flip = false;
    for (auto _ : state) {
        edit->setText(flip ? second : first);
        flip = !flip;
    }
}
BENCHMARK_CAPTURE(Keystroke, Text6_one_character, "Text6", QStringLiteral("行"), QStringLiteral("东"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, Text6_emptied_and_typed, "Text6", QString(), QStringLiteral("行"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, Text7_c_then_ch, "Text7", QStringLiteral("c"), QStringLiteral("ch"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, Text7_cleared_and_c, "Text7", QString(), QStringLiteral("c"))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
