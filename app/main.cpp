// Quillora: opens the database beside the program and shows the composing window.
#include "Windows.h"

#include "compose/Form1.h"
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "store/CharacterStore.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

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
    quillora::app::registerWindows(navigator, store, searchModes);

    // The writer's choices kept between runs (the active rhyme book).
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillora"), QStringLiteral("Quillora"));
    quillora::compose::Form1 form1(store, navigator, &settings);
    form1.show();
    return app.exec();
}
