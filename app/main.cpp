// Quillora: opens the database beside the program and shows the first window.
#include "store/CharacterStore.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillora"));

    quillora::store::CharacterStore store(quillora::store::defaultDatabasePath(),
                                          quillora::store::databasePassword());
    if (!store.connect()) {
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
