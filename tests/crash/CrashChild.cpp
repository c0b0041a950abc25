// The child the crash test kills: imports or exports a .sj file, as the
// works window does, and exits 0 when done.
#include "store/CharacterStore.h"
#include "works/WorksTransfer.h"

#include <QCoreApplication>

#include <cstring>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    quillora::store::CharacterStore store(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (!store.connect())
        return 3;
    const QString file = QString::fromLocal8Bit(argv[4]);
    if (std::strcmp(argv[1], "import") == 0)
        return quillora::works::importWorks(store, file).status == quillora::works::ImportResult::Status::Done ? 0 : 4;
    if (std::strcmp(argv[1], "export") == 0)
        return quillora::works::exportWorks(store, file).ok ? 0 : 4;
    return 2;
}
