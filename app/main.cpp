// Quillora: opens the database beside the program and shows the composing window.
#include "chars/Form11.h"
#include "compose/Form1.h"
#include "knowledge/Form4.h"
#include "library/Form5.h"
#include "patterns/Form2.h"
#include "patterns/Form6.h"
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "shell/placeholders/Placeholder.h"
#include "store/CharacterStore.h"
#include "works/Form3.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillora"));

    quillora::store::CharacterStore store(quillora::store::defaultDatabasePath(),
                                          quillora::store::databasePassword());
    if (!store.connect()) {
        // Scripted runs (the start-up tests) read the message instead of a dialog.
        if (qEnvironmentVariableIsSet("QUILLORA_NONINTERACTIVE"))
            std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
        else
            QMessageBox::critical(nullptr, QStringLiteral("Quillora"), store.lastError());
        return 1;
    }

    // AuthorSearchMode and WorkSearchMode: the library's, switched off by either letter keyboard.
    quillora::shell::LibrarySearchModes searchModes;
    quillora::shell::Navigator navigator;
    quillora::shell::placeholders::registerPlaceholders(navigator);
    navigator.setFactory(quillora::shell::WindowId::Form3, [&store](quillora::shell::Navigator& nav) {
        return new quillora::works::Form3(store, &nav);
    });
    navigator.setFactory(quillora::shell::WindowId::Form4, [&store](quillora::shell::Navigator& nav) {
        return new quillora::knowledge::Form4(store, &nav);
    });
    navigator.setFactory(quillora::shell::WindowId::Form2, [&store](quillora::shell::Navigator& nav) {
        return new quillora::patterns::Form2(store, nav);
    });
    navigator.setFactory(quillora::shell::WindowId::Form6, [&store](quillora::shell::Navigator& nav) {
        return new quillora::patterns::Form6(store, nav);
    });

    navigator.setFactory(quillora::shell::WindowId::Form5, [&store, &searchModes](quillora::shell::Navigator& nav) {
        return new quillora::library::Form5(store, searchModes, &nav);
    });
    navigator.setFactory(quillora::shell::WindowId::Form11, [&store, &searchModes](quillora::shell::Navigator& nav) {
        return new quillora::chars::Form11(store, &nav, &searchModes);
    });

    quillora::compose::Form1 form1(store, navigator);
    form1.show();
    return app.exec();
}
