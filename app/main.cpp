// Quillora: opens the database beside the program and shows the first window.
#include "store/CharacterStore.h"

#include <QApplication>
#include <QLabel>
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

    QLabel window(QStringLiteral("Quillora"));
    window.setWindowTitle(QStringLiteral("Quillora"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(480, 320);
    window.show();
    return app.exec();
}
